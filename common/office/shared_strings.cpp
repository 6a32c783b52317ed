/*
 * Builds BIFF8 cell texts and the SST that holds them. encode_cell_text turns a text into the
 * 8-bit or UTF-16LE form a record stores. shared_string_table writes each new text into the open
 * SST record as soon as add() first sees it, and finds repeats through an open-addressing hash
 * over string views. finish() patches the two counts reserved at the start and appends EXTSST from
 * the positions noted at every 8th string.
 */
#include "office/shared_strings.h"

#include "office/code_page_text.h"
#include "office/sheet_rows.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::uint16_t sst_record = 0x00FC;
constexpr std::uint16_t continue_record_number = 0x003C;
constexpr std::uint16_t extsst_record = 0x00FF;
constexpr std::size_t mark_every = 8;  // EXTSST buckets are multiples of this
constexpr std::size_t max_buckets = 128;

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

bool encode_cell_text(std::string_view text, cell_characters& out) {
    out.bytes.clear();
    if (is_ascii(text)) {
        out.wide = false;
        out.count = text.size();
        out.bytes.assign(text);
        return out.count <= max_cell_characters;
    }
    const std::u16string wide = utf16_of_gb18030(text);
    out.count = wide.size();
    if (out.count > max_cell_characters)
        return false;
    // One character above U+00FF makes the whole text wide: with U+4E2D each character takes 2
    // bytes (0x2D, then 0x4E), while a text whose highest character is U+00E9 stays 8-bit.
    out.wide = std::any_of(wide.begin(), wide.end(), [](char16_t c) { return c > 0xFF; });
    out.bytes.reserve(out.count * (out.wide ? 2 : 1));
    for (char16_t c : wide) {
        out.bytes.push_back(static_cast<char>(c & 0xFF));
        if (out.wide)
            out.bytes.push_back(static_cast<char>(c >> 8));
    }
    return true;
}

// 1,024 slots, a power of two, so that find_slot can mask the hash instead of dividing.
shared_string_table::shared_string_table(biff_buffer& out) : out_(out), slots_(1024, 0) {
    out_.begin_record(sst_record);
    counts_position_ = out_.size();
    out_.u32(0);  // references, set by finish()
    out_.u32(0);  // distinct strings
}

std::optional<std::uint32_t> shared_string_table::add(std::string_view text) {
    const std::size_t slot = find_slot(text);
    std::uint32_t index;
    if (slots_[slot] != 0) {
        index = slots_[slot] - 1;
    } else {
        if (!encode_cell_text(text, scratch_))
            return std::nullopt;
        index = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back(text);
        slots_[slot] = index + 1;
        store(scratch_);
        // Doubling once more than half the slots are used keeps empty slots for probing to stop
        // at.
        if (texts_.size() * 2 > slots_.size())
            grow();
    }
    // Every successful add counts toward the SST's reference total, repeats included; a rejected
    // text counts nothing.
    ++references_;
    return index;
}

// The slot that holds the text, or the empty slot where it belongs.
std::size_t shared_string_table::find_slot(std::string_view text) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(text)&mask;
    while (slots_[slot] != 0 && texts_[slots_[slot] - 1] != text)
        slot = (slot + 1) & mask;
    return slot;
}

void shared_string_table::grow() {
    slots_.assign(slots_.size() * 2, 0);
    for (std::uint32_t index = 0; index < texts_.size(); ++index)
        slots_[find_slot(texts_[index])] = index + 1;
}

void shared_string_table::continue_record() {
    out_.end_record();
    out_.begin_record(continue_record_number);
}

void shared_string_table::store(const cell_characters& characters) {
    const std::size_t unit = characters.wide ? 2 : 1;
    // The header stays whole and takes at least the first character with it.
    const std::size_t first_part = 3 + (characters.count > 0 ? unit : 0);
    // E.g. with 8,221 bytes already in the record, an 8-bit string needs 4 more, which exceed the
    // 8,224-byte limit, so it starts a CONTINUE.
    if (out_.record_data_size() + first_part > biff_max_record_data)
        continue_record();
    const std::size_t index = texts_.size() - 1;
    // The mark is taken before the header is written, so it points at the string's header; the +4
    // counts the record header.
    if (index % mark_every == 0)
        marks_.emplace_back(static_cast<std::uint32_t>(out_.size()),
                            static_cast<std::uint16_t>(out_.record_data_size() + 4));
    out_.u16(static_cast<std::uint16_t>(characters.count));
    out_.u8(characters.wide ? 1 : 0);

    std::string_view rest = characters.bytes;
    while (!rest.empty()) {
        std::size_t room = biff_max_record_data - out_.record_data_size();
        // Rounding down to whole units keeps each UTF-16 character in one record: 3 bytes of room
        // hold only one wide character.
        room -= room % unit;
        if (room == 0) {
            continue_record();
            out_.u8(characters.wide ? 1 : 0);
            continue;
        }
        const std::size_t part = std::min(room, rest.size());
        out_.append(rest.substr(0, part));
        rest.remove_prefix(part);
    }
}

void shared_string_table::finish() {
    out_.end_record();
    out_.patch_u32(counts_position_, references_);
    out_.patch_u32(counts_position_ + 4, static_cast<std::uint32_t>(texts_.size()));

    // Buckets of a multiple of 8 strings, at most 128 of them.
    const std::size_t count = texts_.size();
    std::size_t per_bucket = mark_every;
    // E.g. 2,000 strings would need 250 buckets of 8, too many, so buckets grow to 16 strings and
    // give 125.
    while ((count + per_bucket - 1) / per_bucket > max_buckets)
        per_bucket += mark_every;
    const std::size_t buckets = (count + per_bucket - 1) / per_bucket;
    out_.record_header(extsst_record, static_cast<std::uint16_t>(2 + 8 * buckets));
    out_.u16(static_cast<std::uint16_t>(per_bucket));
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        // Bucket b starts at string b × per_bucket, a multiple of 8, whose mark is entry b ×
        // per_bucket / 8.
        const auto& mark = marks_[bucket * per_bucket / mark_every];
        out_.u32(mark.first);
        out_.u16(mark.second);
        out_.u16(0);
    }
}
