#pragma once
// The shared string table (SST) of a BIFF8 workbook, written while the cells are
// gathered: each distinct text is stored once and the cells name it by its index.
//
// A record holds at most 8,224 bytes, so a long table goes on in CONTINUE records. A
// string's 3-byte header never splits; its characters may, and the part in the next
// record starts again with the option byte. A UTF-16 character never splits. EXTSST then
// gives the stream position of every n-th string.

#include "office/biff_buffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A cell text as BIFF8 stores it: 8-bit characters (code points up to U+00FF) when every
// character fits, UTF-16LE otherwise (a character beyond U+FFFF as its surrogate pair).
struct cell_characters {
    bool wide = false;
    std::size_t count = 0;  // UTF-16 units
    std::string bytes;
};

// The characters of a text in the programs' encoding (GB18030, see code_page_text.h);
// false when it has more UTF-16 units than a cell holds.
bool encode_cell_text(std::string_view text, cell_characters& out);

class shared_string_table {
public:
    // Starts the SST record at the end of `out`, which must outlive the table.
    explicit shared_string_table(biff_buffer& out);

    // The index of the text, which is stored when new; none when it is longer than a
    // cell holds. The text must stay alive, unchanged, until finish().
    std::optional<std::uint32_t> add(std::string_view text);

    // Ends the SST with its counts and appends EXTSST.
    void finish();

private:
    std::size_t find_slot(std::string_view text) const;
    void grow();
    void store(const cell_characters& characters);
    void continue_record();

    biff_buffer& out_;
    std::size_t counts_position_;
    std::uint32_t references_ = 0;
    std::vector<std::string_view> texts_;
    std::vector<std::uint32_t> slots_;  // open addressing; 0 empty, else index + 1
    // Stream position and in-record offset (header included) of every 8th string.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> marks_;
    cell_characters scratch_;
};
