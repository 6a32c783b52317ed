#pragma once
// Account passwords as stored in userer.pass: an Argon2id hash of the password's bytes in
// the programs' text form (GB18030, whose bytes are GBK's for every character GBK has).
// Rows written before hashing hold the password itself (in UTF-8); they still match, and
// sign-in replaces them with a hash.
//
// While the programs knew GBK alone, each character GBK lacks reached a password as "?":
// a password set then ("a?b", plain or hashed) opened for every text whose GBK-only form
// it is ("a?b", "a😀b", "a😎b"). Such a password keeps doing so, also once its plain row
// has been hashed. A password set now opens for itself alone: one that holds "?" is stored
// with a mark of ours before its hash, which keeps the GBK-only spellings out.

#include <string>
#include <string_view>

// The stored form of a password set now (registration, password change): it matches this
// GBK text alone. ASCII; empty when hashing failed.
std::string hash_password(std::string_view gbk_password);

// The hash that takes the place of a plain password which the earlier programs stored
// (UTF-8, as stored): it matches every text that the plain row matched. ASCII; empty when
// hashing failed.
std::string hash_of_plain_password(std::string_view stored_plain);

// True when the stored value is a hash (of either form) rather than a plain legacy password.
bool is_password_hash(std::string_view stored);

// Whether the typed GBK password matches the stored value (hash or plain legacy text). The
// one check of sign-in, password change and the member client alike.
bool password_matches(std::string_view stored, std::string_view gbk_password);
