/*
 * Scans the workbook globals of a BIFF8 stream for the two SST conditions the header describes,
 * without decoding any text. shared_string_trouble walks the records up to the first EOF and skips
 * each record that is not the SST or a CONTINUE directly after it. It feeds each table record to
 * one string_walk, which keeps its place inside the current string across records. The limits are
 * checked after each record, so the scan stops at the first problem.
 */
#include "office/shared_string_check.h"

#include "office/gsf_library.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint16_t sst_record = 0x00FC;
constexpr std::uint16_t continue_record = 0x003C;
constexpr std::uint16_t end_of_file_record = 0x000A;
constexpr std::uint32_t freexl_max_strings = 1024 * 1024;

std::uint16_t u16_at(const guint8* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t u32_at(const guint8* p) {
    return u16_at(p) | static_cast<std::uint32_t>(u16_at(p + 2)) << 16;
}

// Owns one GObject reference.
template <typename T>
class gobject_ref {
public:
    explicit gobject_ref(T* object) : object_(object) {}
    ~gobject_ref() {
        if (object_)
            g_object_unref(object_);
    }
    gobject_ref(const gobject_ref&) = delete;
    gobject_ref& operator=(const gobject_ref&) = delete;
    T* get() const { return object_; }

private:
    T* object_;
};

// Follows the strings of SST and its CONTINUE records, one record at a time.
class string_walk {
public:
    std::uint32_t unique() const { return unique_; }
    bool runs_over_two_boundaries() const { return too_long_; }

    void feed(const guint8* data, std::size_t size, bool first) {
        std::size_t at = 0;
        if (first) {
            if (size < 8)
                return;
            // The SST's first 8 bytes hold the reference count and, at offset 4, the distinct
            // count; an SST shorter than that is ignored.
            unique_ = strings_left_ = u32_at(data + 4);
            at = 8;
        } else if (in_string_) {
            // Each record boundary a string continues across counts once, and the second sets the
            // flag. E.g. a 12,000-character 8-bit string begun near the SST's end fills one whole
            // CONTINUE and goes on into the next.
            if (++crossings_ > 1)
                too_long_ = true;
            // The option byte is read only while characters remain; a string continuing only in
            // its formatting runs or phonetic data resumes without it.
            if (chars_left_ > 0 && at < size)
                wide_ = data[at++] & 1;  // the option byte starts the rest of the characters
        }
        while (true) {
            if (in_string_) {
                const std::size_t unit = wide_ ? 2 : 1;
                // Takes as many characters as the record still holds, and returns to wait for the
                // next record if any remain.
                const std::size_t chars = std::min(chars_left_, (size - at) / unit);
                at += chars * unit;
                chars_left_ -= chars;
                if (chars_left_ > 0)
                    return;
                const std::size_t extra = std::min(extra_left_, size - at);
                at += extra;
                extra_left_ -= extra;
                if (extra_left_ > 0)
                    return;
                in_string_ = false;
                --strings_left_;
            }
            // With fewer than 3 bytes left, no string header fits in this record, and the walk
            // waits for the next one.
            if (strings_left_ == 0 || at + 3 > size)
                return;
            chars_left_ = u16_at(data + at);
            const guint8 options = data[at + 2];
            at += 3;
            wide_ = options & 1;
            extra_left_ = 0;
            if (options & 0x08) {  // rich text: formatting runs after the characters
                if (at + 2 > size)
                    return;
                // Each formatting run takes 4 bytes, so 3 runs add 12 bytes to skip after the
                // characters.
                extra_left_ += 4u * u16_at(data + at);
                at += 2;
            }
            if (options & 0x04) {  // phonetic data after the runs
                if (at + 4 > size)
                    return;
                extra_left_ += u32_at(data + at);
                at += 4;
            }
            in_string_ = true;
            crossings_ = 0;
        }
    }

private:
    std::uint32_t unique_ = 0;
    std::uint32_t strings_left_ = 0;
    bool in_string_ = false;
    std::size_t chars_left_ = 0;
    std::size_t extra_left_ = 0;
    bool wide_ = false;
    int crossings_ = 0;
    bool too_long_ = false;
};

}  // namespace

std::string shared_string_trouble(const std::string& path) {
    init_gsf_library();
    gobject_ref<GsfInput> file(gsf_input_stdio_new(path.c_str(), nullptr));
    if (!file.get())
        return "";
    gobject_ref<GsfInfile> container(gsf_infile_msole_new(file.get(), nullptr));
    if (!container.get())
        return "";
    gobject_ref<GsfInput> stream(gsf_infile_child_by_name(container.get(), "Workbook"));
    if (!stream.get())
        return "";  // an Excel 95 workbook keeps no shared strings

    string_walk walk;
    bool in_table = false;
    // The table lies in the workbook globals, which end with the first EOF record.
    while (gsf_input_remaining(stream.get()) >= 4) {
        const guint8* header = gsf_input_read(stream.get(), 4, nullptr);
        if (!header)
            break;
        const std::uint16_t number = u16_at(header);
        const std::uint16_t length = u16_at(header + 2);
        if (number == end_of_file_record)
            break;
        // A CONTINUE counts only while it directly follows the SST or another table CONTINUE; any
        // other record in between ends the table.
        const bool table_record = number == sst_record || (in_table && number == continue_record);
        in_table = table_record;
        if (!table_record) {
            if (gsf_input_seek(stream.get(), length, G_SEEK_CUR))  // true on failure
                break;
            continue;
        }
        // A zero-length record is fed the header pointer with size 0, since feed then reads
        // nothing from it.
        const guint8* data = length ? gsf_input_read(stream.get(), length, nullptr) : header;
        if (!data)
            break;
        walk.feed(data, length, number == sst_record);
        if (walk.unique() > freexl_max_strings)
            return "the workbook holds more than 1048576 different texts";
        if (walk.runs_over_two_boundaries())
            return "a cell holds too long a text to be read (over 4000 characters)";
    }
    return "";
}
