#pragma once
// Account passwords as stored in userer.pass: an Argon2id hash of the password's bytes in
// the programs' text form (GB18030, whose bytes are GBK's for every character GBK has).
// Rows written before hashing hold the password itself (in UTF-8); they still match, and
// sign-in replaces them with a hash. A password set while the programs knew GBK alone was
// stored with "?" for each character GBK lacks, and still matches in that form.

#include <string>
#include <string_view>

// The Argon2id hash text of a GBK password (ASCII); empty when hashing failed.
std::string hash_password(std::string_view gbk_password);

// True when the stored value is a hash rather than a plain legacy password.
bool is_password_hash(std::string_view stored);

// Whether the typed GBK password matches the stored value (hash or plain legacy text).
bool password_matches(std::string_view stored, std::string_view gbk_password);
