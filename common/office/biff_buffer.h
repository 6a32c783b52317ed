#pragma once
// Bytes of a BIFF8 stream under construction: little-endian values and records (a 2-byte
// record number, a 2-byte length, then at most 8,224 bytes of data).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t biff_max_record_data = 8224;

class biff_buffer {
public:
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void append(std::string_view data) { bytes_.append(data); }

    // The header of a record whose data length is known beforehand.
    void record_header(std::uint16_t number, std::uint16_t length) {
        u16(number);
        u16(length);
    }
    // Starts a record; its length is set by end_record.
    void begin_record(std::uint16_t number) {
        u16(number);
        record_start_ = bytes_.size();
        u16(0);
    }
    void end_record() { patch_u16(record_start_, static_cast<std::uint16_t>(bytes_.size() - record_start_ - 2)); }
    // Data bytes of the open record so far.
    std::size_t record_data_size() const { return bytes_.size() - record_start_ - 2; }

    void patch_u16(std::size_t position, std::uint16_t value) {
        bytes_[position] = static_cast<char>(value);
        bytes_[position + 1] = static_cast<char>(value >> 8);
    }
    void patch_u32(std::size_t position, std::uint32_t value) {
        patch_u16(position, static_cast<std::uint16_t>(value));
        patch_u16(position + 2, static_cast<std::uint16_t>(value >> 16));
    }

    std::size_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

private:
    std::string bytes_;
    std::size_t record_start_ = 0;
};
