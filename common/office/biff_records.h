#pragma once
// Reading the records of a BIFF stream (an .xls workbook's "Workbook" or "Book" stream)
// that is held in memory, for a file of any origin: every length is checked against the
// bytes that are there, and what does not fit throws workbook_damaged with the reason.

#include "office/gb18030_appender.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

class workbook_damaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::uint16_t continue_record = 0x003C;

// The data of one record, read little-endian at byte offsets, each read checked.
class record_bytes {
public:
    explicit record_bytes(std::string_view data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    std::uint8_t u8(std::size_t at) const {
        need(at, 1);
        return static_cast<std::uint8_t>(data_[at]);
    }
    std::uint16_t u16(std::size_t at) const {
        need(at, 2);
        return static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        need(at, 4);
        return static_cast<std::uint32_t>(byte(at)) | static_cast<std::uint32_t>(byte(at + 1)) << 8 |
               static_cast<std::uint32_t>(byte(at + 2)) << 16 | static_cast<std::uint32_t>(byte(at + 3)) << 24;
    }
    double f64(std::size_t at) const {
        need(at, 8);
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | byte(at + static_cast<std::size_t>(i));
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string_view bytes(std::size_t at, std::size_t count) const {
        need(at, count);
        return data_.substr(at, count);
    }

private:
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(data_[at]); }
    void need(std::size_t at, std::size_t count) const {
        if (at > data_.size() || count > data_.size() - at)
            throw workbook_damaged("a record is shorter than its content");
    }

    std::string_view data_;
};

struct biff_record {
    std::uint16_t number = 0;
    std::string_view data;
};

// The records of a stream, one after the other from a position.
class biff_record_reader {
public:
    explicit biff_record_reader(std::string_view stream) : stream_(stream) {}

    void seek(std::size_t position) {
        if (position > stream_.size())
            throw workbook_damaged("a sheet starts past the end of the workbook");
        position_ = position;
    }
    // False at the end of the stream; a header or data cut off by the end is damage.
    bool next(biff_record& record) {
        if (position_ == stream_.size())
            return false;
        const record_bytes header(stream_.substr(position_));
        if (header.size() < 4)
            throw workbook_damaged("the workbook ends inside a record");
        const std::uint16_t length = header.u16(2);
        if (length > header.size() - 4)
            throw workbook_damaged("a record runs past the end of the workbook");
        record.number = header.u16(0);
        record.data = stream_.substr(position_ + 4, length);
        position_ += 4u + length;
        return true;
    }
    // Takes the next record when it is a CONTINUE record.
    bool next_continue(std::string_view& data) {
        if (stream_.size() - position_ < 4 || record_bytes(stream_.substr(position_)).u16(0) != continue_record)
            return false;
        biff_record record;
        next(record);
        data = record.data;
        return true;
    }

private:
    std::string_view stream_;
    std::size_t position_ = 0;
};

// A record's data and the CONTINUE records after it, read as one run of bytes, except for
// the characters of a BIFF8 text: where they go on in a CONTINUE record, it starts with an
// option byte again, which says whether they go on as 8-bit or UTF-16 characters. (The
// byte strings of BIFF5/7 have no option byte: they simply go on, read with `bytes`.)
class continued_record {
public:
    continued_record(biff_record_reader& records, std::string_view first, std::size_t at = 0)
        : records_(records), piece_(first), at_(at) {
        if (at_ > piece_.size())
            throw workbook_damaged("a record is shorter than its content");
    }

    // True when nothing is left, in this piece nor in a CONTINUE record after it.
    bool at_end() {
        while (at_ == piece_.size())
            if (!next_piece())
                return true;
        return false;
    }
    std::uint8_t u8() {
        if (at_end())
            throw workbook_damaged("a text runs past the end of its record");
        return static_cast<std::uint8_t>(piece_[at_++]);
    }
    std::uint16_t u16() {
        const unsigned low = u8();
        return static_cast<std::uint16_t>(low | u8() << 8);
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }
    void skip(std::uint64_t count) {
        while (count > 0) {
            if (at_end())
                throw workbook_damaged("a text runs past the end of its record");
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, piece_.size() - at_));
            at_ += step;
            count -= step;
        }
    }

    // `count` bytes appended to `out`, wherever the records split them.
    void bytes(std::size_t count, std::string& out) {
        while (count > 0) {
            if (at_end())
                throw workbook_damaged("a text runs past the end of its record");
            const std::size_t step = std::min(count, piece_.size() - at_);
            out.append(piece_.substr(at_, step));
            at_ += step;
            count -= step;
        }
    }

    // `count` characters, 8-bit or UTF-16 as `wide` says, handed to `sink(bytes, n, wide)`.
    template <typename Sink>
    void characters(std::size_t count, bool wide, Sink&& sink) {
        while (count > 0) {
            if (at_ == piece_.size()) {
                if (!next_piece())
                    throw workbook_damaged("a text runs past the end of its record");
                if (piece_.empty())
                    continue;
                wide = static_cast<std::uint8_t>(piece_[at_++]) & 0x01;
            }
            const std::size_t unit = wide ? 2 : 1;
            const std::size_t available = (piece_.size() - at_) / unit;
            if (available == 0) {
                at_ = piece_.size();  // half a character: passed over
                continue;
            }
            const std::size_t n = std::min(available, count);
            sink(reinterpret_cast<const unsigned char*>(piece_.data() + at_), n, wide);
            at_ += n * unit;
            count -= n;
        }
    }
    // The characters appended to `out` in the programs' encoding.
    void text_characters(std::size_t count, bool wide, gb18030_appender& text, std::string& out) {
        characters(count, wide, [&](const unsigned char* bytes, std::size_t n, bool is_wide) {
            if (is_wide)
                text.utf16le(bytes, n, out);
            else
                text.latin1(bytes, n, out);
        });
        text.finish(out);
    }
    void wide_characters(std::size_t count, bool wide, std::u16string& out) {
        characters(count, wide, [&](const unsigned char* bytes, std::size_t n, bool is_wide) {
            for (std::size_t i = 0; i < n; ++i)
                out.push_back(is_wide ? static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8) : bytes[i]);
        });
    }

private:
    bool next_piece() {
        std::string_view data;
        if (!records_.next_continue(data))
            return false;
        piece_ = data;
        at_ = 0;
        return true;
    }

    biff_record_reader& records_;
    std::string_view piece_;
    std::size_t at_ = 0;
};
