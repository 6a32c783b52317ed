/*
 * Turns the stored text into the server address in two stages. base64_decode gives bytes, which
 * are cut at their first zero byte. decode_character_pairs then maps each pair of characters to
 * one byte through their positions in an alphabet and cuts that result at its first zero byte as
 * well.
 */
#include "db/server_address.h"

#include <cstdint>

namespace {

constexpr std::string_view base64_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Spaces go first, then each CR directly followed by LF. A lone CR or LF stays in, and later ends
// its group as a character outside the alphabet.
std::string without_spaces_and_crlf(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != ' ')
            kept.push_back(c);
    std::string result;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == '\r' && i + 1 < kept.size() && kept[i + 1] == '\n') {
            ++i;
            continue;
        }
        result.push_back(kept[i]);
    }
    return result;
}

std::string up_to_first_zero(std::string text) {
    auto zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

}  // namespace

std::string base64_decode(std::string_view stored) {
    const std::string text = without_spaces_and_crlf(stored);
    // A trailing partial group counts as a whole one, so 10 characters make 3 groups.
    const std::size_t groups = text.size() / 4 + (text.size() % 4 ? 1 : 0);
    std::string bytes;
    bytes.reserve(groups * 3);
    // Set again for every group, so after the loop it tells only how the last group ended. A
    // character outside the alphabet, such as '=', ends a group at its position; 5 means all four
    // were read.
    std::size_t last_group_end = 5;  // position (1..4) of the character that ended it
    for (std::size_t g = 0; g < groups; ++g) {
        std::uint32_t value[4] = {0, 0, 0, 0};
        last_group_end = 5;
        for (std::size_t k = 0; k < 4; ++k) {
            std::size_t at = g * 4 + k;
            std::size_t found = at < text.size() ? base64_alphabet.find(text[at]) : std::string_view::npos;
            if (found == std::string_view::npos) {
                last_group_end = k + 1;
                break;
            }
            value[k] = static_cast<std::uint32_t>(found);
        }
        // Four 6-bit values make three bytes; values not read stay 0.
        bytes.push_back(static_cast<char>((value[0] * 4 | value[1] / 16) & 0xFF));
        bytes.push_back(static_cast<char>((value[1] * 16 | value[2] / 4) & 0xFF));
        bytes.push_back(static_cast<char>((value[2] * 64 | value[3]) & 0xFF));
    }
    // Only the last group is shortened. A group ended at position 4 ("xyz=") cuts 1 byte and keeps
    // 2; one ended at position 3 ("xy==") cuts 2 and keeps 1.
    if (groups > 0 && last_group_end <= 4) {
        std::size_t cut = std::min<std::size_t>(5 - last_group_end, bytes.size());
        bytes.resize(bytes.size() - cut);
    }
    return bytes;
}

std::string decode_character_pairs(std::string_view text, std::string_view alphabet) {
    const std::size_t length = alphabet.size();
    std::string bytes;
    // An odd character left at the end is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        // A character missing from the alphabet counts as position -1, as a failed
        // search would give.
        auto position = [&](char c) {
            std::size_t found = alphabet.find(c);
            return found == std::string_view::npos ? -1L : static_cast<long>(found);
        };
        long a = position(text[i]);
        long b = position(text[i + 1]);
        // For example, with a = 3, b = 17 and an alphabet of 62: 17/8 = 2, 2*62 + 3 = 127, and 127
        // XOR (17%8 = 1) gives 126.
        long byte = ((b / 8) * static_cast<long>(length) + a) & 0xFF;
        bytes.push_back(static_cast<char>(byte ^ (b % 8)));
    }
    return up_to_first_zero(std::move(bytes));
}

std::string decode_server_address(std::string_view stored) {
    return decode_character_pairs(up_to_first_zero(base64_decode(stored)));
}
