#pragma once
// The database server's address, kept in the program in enciphered form and decoded at
// start-up (unless connection.ini names a host).

#include <string>
#include <string_view>

// Base64 of a text of character pairs that decode_character_pairs turns into the address.
inline constexpr std::string_view stored_server_address = "KD1NUSgqOFhWPSYqKSohJTtoXj5DUUV9UXYA";
// 62 distinct printable characters: a pair's positions in it give one byte of the address.
inline constexpr std::string_view decoding_alphabet = "PhD]ufQ%p^:Em<o54C@z}j1v09ZcB_W$O>=s*rYXb!2lK,+L;8&.MSqUGnV()|";

std::string base64_decode(std::string_view text);
std::string decode_character_pairs(std::string_view text, std::string_view alphabet = decoding_alphabet);
std::string decode_server_address(std::string_view stored = stored_server_address);
