#pragma once
// A data.ini that a read takes in whole but that no write may add to: its content padded
// with a comment up to the most a read takes in.

#include "settings/settings_file_read.h"

#include <fstream>
#include <iterator>
#include <string>

inline std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pads the file at `path` so; its bytes now.
inline std::string fill_settings_file_up(const std::string& path) {
    std::string bytes = file_bytes(path);
    bytes += "; ";
    bytes += std::string(max_settings_file_bytes - bytes.size() - 2, 'x') + "\r\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return bytes;
}
