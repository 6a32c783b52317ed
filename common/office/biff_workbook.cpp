/*
 * Reads a BIFF8 or BIFF5 workbook stream in two passes over one record reader and fills
 * `sheet_cells` with the text of each cell of the first worksheet. read_globals walks the globals
 * substream up to its EOF and collects the code page, the date system, FORMAT texts, each XF's
 * format, the offset of the first worksheet and the shared strings. read_first_sheet then seeks to
 * that offset and turns each cell record into text at a 1-based column and row. The globals must
 * be read first, because cells look up `xf_dates_` and `shared_`. A formula with a text result
 * leaves `pending_text_` set until its STRING record arrives.
 */
#include "office/biff_workbook.h"

#include "office/biff_records.h"
#include "office/cell_value_text.h"
#include "office/code_page_text.h"
#include "office/gb18030_appender.h"
#include "office/number_formats.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

namespace record {
// Record numbers as they appear in each record's header; read_globals, read_first_sheet and
// read_cell switch on them.
constexpr std::uint16_t bof = 0x0809;
constexpr std::uint16_t eof = 0x000A;
constexpr std::uint16_t filepass = 0x002F;
constexpr std::uint16_t codepage = 0x0042;
constexpr std::uint16_t datemode = 0x0022;
constexpr std::uint16_t format = 0x041E;
constexpr std::uint16_t xf = 0x00E0;
constexpr std::uint16_t boundsheet = 0x0085;
constexpr std::uint16_t sst = 0x00FC;
constexpr std::uint16_t labelsst = 0x00FD;
constexpr std::uint16_t label = 0x0204;
constexpr std::uint16_t rstring = 0x00D6;
constexpr std::uint16_t number = 0x0203;
constexpr std::uint16_t rk = 0x027E;
constexpr std::uint16_t mulrk = 0x00BD;
constexpr std::uint16_t blank = 0x0201;
constexpr std::uint16_t mulblank = 0x00BE;
constexpr std::uint16_t boolerr = 0x0205;
constexpr std::uint16_t formula = 0x0006;
constexpr std::uint16_t string = 0x0207;
constexpr std::uint16_t shrfmla = 0x04BC;
constexpr std::uint16_t array = 0x0221;
constexpr std::uint16_t table = 0x0236;
}  // namespace record

// Values of a BOF record's version field, at offset 0; read_globals accepts only these two.
constexpr std::uint16_t biff8_version = 0x0600;
constexpr std::uint16_t biff5_version = 0x0500;
// Values of a BOF record's substream type, at offset 2.
constexpr std::uint16_t globals_substream = 0x0005;
constexpr std::uint16_t worksheet_substream = 0x0010;
// The sheet-type byte of a BOUNDSHEET record, at offset 5.
constexpr std::uint8_t worksheet_sheet_type = 0x00;

// A number stored as RK: 30 bits of an integer or of a double's high half, maybe / 100.
double rk_value(std::uint32_t rk) {
    // Bit 0 divides by 100, and bit 1 chooses between an integer and a double; the upper 30 bits
    // carry the value.
    double value;
    if (rk & 0x02) {
        // Shifting the signed value keeps the sign: rk 0x0A gives 2, and rk 0x0B gives 2 / 100 =
        // 0.02.
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The 30 bits, with the two flag bits cleared, become the high half of a double whose low
        // half is zero: rk 0x3FF00000 gives the bits of 1.0.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

// One reading of one workbook stream into `cells`.
class workbook_parser {
public:
    // Until a CODEPAGE record is seen, texts are converted by a default-constructed
    // `code_page_text`.
    workbook_parser(std::string_view stream, sheet_cells& cells)
        : stream_(stream), records_(stream), cells_(cells), code_page_(std::make_unique<code_page_text>()) {}

    // drop_overwritten runs last, once every cell record has been added.
    void read() {
        read_globals();
        read_first_sheet();
        cells_.drop_overwritten();
    }

private:
    // Anything that is not BIFF8 here is BIFF5, because read_globals rejects every other version.
    bool biff8() const { return version_ == biff8_version; }

    void read_globals() {
        // The stream must open with a BOF whose version is known and whose substream is the
        // globals; otherwise nothing after it can be trusted to mean what read_globals expects.
        biff_record r;
        if (!records_.next(r) || r.number != record::bof)
            throw workbook_damaged("the workbook does not start with a BOF record");
        const record_bytes bof(r.data);
        version_ = bof.u16(0);
        if (version_ != biff8_version && version_ != biff5_version)
            throw workbook_damaged("unknown workbook version");
        if (bof.u16(2) != globals_substream)
            throw workbook_damaged("the workbook does not start with its globals");

        // One entry per XF record, in record order, so that the position in the vector is the XF
        // index that cell records name.
        std::vector<std::uint16_t> xf_formats;
        // How each format a FORMAT record gives shows dates (the last one for a number).
        std::unordered_map<std::uint16_t, date_format> formats;
        bool code_page_read = false;
        bool shared_strings_read = false;
        while (true) {
            // Running out of records before the globals' EOF is damage, not an empty workbook.
            if (!records_.next(r))
                throw workbook_damaged("the workbook globals have no end");
            const record_bytes data(r.data);
            switch (r.number) {
            case record::eof:
                // Formats are resolved at EOF, once every FORMAT record is known, so an XF may
                // name a format whose record comes after it.
                resolve_formats(xf_formats, formats);
                return;
            case record::filepass:
                // A FILEPASS record means the rest of the stream is encrypted, so reading stops
                // here.
                throw workbook_protected();
            case record::codepage:
                // A workbook has one; further ones would each cost a converter.
                if (!code_page_read)
                    code_page_ = std::make_unique<code_page_text>(data.u16(0));
                code_page_read = true;
                break;
            case record::datemode:
                // A value of 1 selects the 1904 date system; any other value keeps the 1900
                // system.
                date_1904_ = data.u16(0) == 1;
                break;
            case record::format:
                // The format's number is at offset 0 and its text starts at offset 2.
                formats[data.u16(0)] = date_format_of_text(format_text(r.data));
                break;
            case record::xf:
                // Offset 2 of an XF record holds the number of its format.
                xf_formats.push_back(data.u16(2));
                break;
            case record::boundsheet:
                // Only the first BOUNDSHEET of worksheet type is kept; its u32 at offset 0 is
                // where that sheet's BOF lies in the stream.
                if (!sheet_offset_ && data.u8(5) == worksheet_sheet_type)
                    sheet_offset_ = data.u32(0);
                break;
            case record::sst:
                // SST is read only in BIFF8, and only the first one.
                if (biff8() && !shared_strings_read) {
                    read_shared_strings(r.data);
                    shared_strings_read = true;
                }
                break;
            default:
                break;
            }
        }
    }

    // In BIFF8 the text starts at offset 2 and may run into CONTINUE records: a count, an options
    // byte whose bit 0 chooses two-byte characters, then any extras. In BIFF5 a length byte at
    // offset 2 is followed by that many code-page bytes from offset 3.
    std::u16string format_text(std::string_view data) {
        std::u16string text;
        if (biff8()) {
            continued_record characters(records_, data, 2);
            const std::uint16_t count = characters.u16();
            const std::uint8_t options = characters.u8();
            skip_text_extras(characters, options);
            characters.wide_characters(count, options & 0x01, text);
        } else {
            const record_bytes bytes(data);
            text = code_page_->wide(bytes.bytes(3, bytes.u8(2)));
        }
        return text;
    }

    // The run count and phonetic size that may stand between a text's header and its
    // characters; what they count follows the characters.
    static std::uint64_t skip_text_extras(continued_record& text, std::uint8_t options) {
        // Bit 3 adds 4 bytes per rich-text run and bit 2 adds a u32 size. For example, options
        // 0x0C with 3 runs and a size of 10 gives 12 + 10 = 22 bytes to skip after the characters.
        std::uint64_t after = 0;
        if (options & 0x08)
            after += 4u * text.u16();
        if (options & 0x04)
            after += text.u32();
        return after;
    }

    void resolve_formats(const std::vector<std::uint16_t>& xf_formats,
                         const std::unordered_map<std::uint16_t, date_format>& formats) {
        // `xf_dates_` runs parallel to `xf_formats`, so an XF index from a cell record indexes it
        // directly.
        xf_dates_.reserve(xf_formats.size());
        for (std::uint16_t format : xf_formats) {  // a FORMAT record stands over a built-in format
            const auto own = formats.find(format);
            xf_dates_.push_back(own != formats.end() ? own->second : built_in_date_format(format));
        }
    }

    // SST: counts, then the strings, running on in CONTINUE records. A table that ends
    // before the count it announced keeps the strings it has.
    void read_shared_strings(std::string_view data) {
        // The announced count is the u32 at offset 4, and the strings begin at offset 8.
        const record_bytes counts(data);
        const std::uint32_t announced = counts.u32(4);
        continued_record strings(records_, data, 8);
        // Each string takes at least 3 bytes (count and options), so the stream's size / 3 caps
        // the reserve that a false count could ask for.
        shared_.reserve(std::min<std::size_t>(announced, stream_.size() / 3));
        for (std::uint32_t i = 0; i < announced && !strings.at_end(); ++i) {
            const std::uint16_t count = strings.u16();
            const std::uint8_t options = strings.u8();
            const std::uint64_t after = skip_text_extras(strings, options);
            // The buffer is reserved for the largest possible result, text_characters converts
            // into it, and finish_text hands back the reference that LABELSST cells share.
            cells_.start_text(most_text_bytes(count));
            strings.text_characters(count, options & 0x01, characters_, cells_.text_buffer());
            shared_.push_back(cells_.finish_text());
            strings.skip(after);
        }
    }

    void read_first_sheet() {
        // A workbook whose globals list no worksheet has nothing to read.
        if (!sheet_offset_)
            throw workbook_damaged("the workbook has no worksheet");
        // The offset comes from BOUNDSHEET, so the record found there must be a worksheet's BOF.
        records_.seek(*sheet_offset_);
        biff_record r;
        if (!records_.next(r) || r.number != record::bof)
            throw workbook_damaged("the first sheet does not start where the workbook says");
        if (record_bytes(r.data).u16(2) != worksheet_substream)
            throw workbook_damaged("the first sheet is not a worksheet");

        int depth = 1;  // charts inside the sheet come as substreams of their own
        while (true) {
            if (!records_.next(r))
                throw workbook_damaged("the sheet has no end");
            // While a formula's text is pending, each record at depth 1 must be STRING, SHRFMLA,
            // ARRAY or TABLE. This check runs before the depth is updated, so a BOF or EOF in that
            // state also throws.
            if (pending_text_ && depth == 1 && !takes_formula_text(r))
                throw workbook_damaged("a formula's text result is missing");
            if (r.number == record::bof) {
                ++depth;
            } else if (r.number == record::eof) {
                if (--depth == 0)
                    return;
            } else if (depth == 1) {
                // Only records at depth 1 are cells; records of nested substreams are passed over.
                read_cell(r);
            }
        }
    }

    // What may follow a formula whose result is text: the STRING record with the text,
    // and before it the shared formula, array or table the formula belongs to.
    bool takes_formula_text(const biff_record& r) {
        if (r.number == record::string) {
            // The position is copied before the reset, and the STRING record's text starts at
            // offset 0.
            const std::pair<int, int> cell = *pending_text_;
            pending_text_.reset();
            add(cell.first, cell.second, read_text(r.data, 0));
            return true;
        }
        // These records pass through and leave `pending_text_` set for the STRING that follows.
        return r.number == record::shrfmla || r.number == record::array || r.number == record::table;
    }

    void read_cell(const biff_record& r) {
        const record_bytes data(r.data);
        switch (r.number) {
        case record::labelsst: {
            // In cell records the row is at offset 0, the column at offset 2 and the XF at offset
            // 4; LABELSST keeps its SST index at offset 6.
            const std::uint32_t index = data.u32(6);
            if (index >= shared_.size())
                throw workbook_damaged("a cell names a shared text that does not exist");
            // The same shared text reference is added to each cell that names it; no copy of the
            // text is stored.
            add(column_of(data), data.u16(0), shared_[index]);
            break;
        }
        case record::label:
        case record::rstring:
            // LABEL and RSTRING both keep their text at offset 6, read the same way.
            add(column_of(data), data.u16(0), read_text(r.data, 6));
            break;
        case record::number:
            add_number(column_of(data), data.u16(0), data.u16(4), data.f64(6));
            break;
        case record::rk:
            add_number(column_of(data), data.u16(0), data.u16(4), rk_value(data.u32(6)));
            break;
        case record::mulrk: {
            // Each 6-byte entry holds an XF and an RK, starting at offset 4, and the cells lie in
            // consecutive columns from the first one.
            const std::size_t count = cells_in_run(data, 6);
            for (std::size_t i = 0; i < count; ++i)
                add_number(column_of(data) + static_cast<int>(i), data.u16(0), data.u16(4 + 6 * i),
                           rk_value(data.u32(6 + 6 * i)));
            break;
        }
        case record::blank:
            // Blanks go straight to `cells_`, so their 0-based positions get the +1 here that
            // add() would otherwise apply.
            cells_.add_blank(column_of(data) + 1, data.u16(0) + 1);
            break;
        case record::mulblank: {
            const std::size_t count = cells_in_run(data, 2);
            for (std::size_t i = 0; i < count; ++i)
                cells_.add_blank(column_of(data) + static_cast<int>(i) + 1, data.u16(0) + 1);
            break;
        }
        case record::boolerr:
            // Offset 6 holds the value and offset 7 is the flag: nonzero means an error code, zero
            // means a boolean.
            add_value_text(column_of(data), data.u16(0), data.u8(6), data.u8(7) != 0);
            break;
        case record::formula:
            read_formula(data);
            break;
        default:
            break;
        }
    }

    // The cells of MULRK or MULBLANK: row, first column, one entry of `entry_size` bytes
    // per cell, last column.
    static std::size_t cells_in_run(const record_bytes& data, std::size_t entry_size) {
        // The record holds 6 fixed bytes plus whole entries. For example, a MULBLANK of 12 bytes
        // holds (12 - 6) / 2 = 3 cells, and with a first column of 3 its trailing column must read
        // 5.
        if (data.size() < 6 + entry_size || (data.size() - 6) % entry_size != 0)
            throw workbook_damaged("a row of cells has a wrong length");
        const std::size_t count = (data.size() - 6) / entry_size;
        const std::size_t first = data.u16(2);
        if (data.u16(data.size() - 2) != first + count - 1)
            throw workbook_damaged("a row of cells does not end where it says");
        if (first + count > static_cast<std::size_t>(max_sheet_columns))
            throw workbook_damaged("a cell lies outside the sheet");
        return count;
    }

    void read_formula(const record_bytes& data) {
        const int column = column_of(data);
        const int row = data.u16(0);
        // When bytes 12–13 are not 0xFFFF, the 8 bytes at offset 6 are a numeric result; otherwise
        // byte 6 gives the type of the result and byte 8 its value.
        if (data.u16(12) != 0xFFFF) {
            add_number(column, row, data.u16(4), data.f64(6));
            return;
        }
        switch (data.u8(6)) {
        case 0:
            pending_text_ = std::pair(column, row);  // the text comes in the STRING record
            break;
        case 1:
            add_value_text(column, row, data.u8(8), false);
            break;
        case 2:
            add_value_text(column, row, data.u8(8), true);
            break;
        case 3:
            // An empty text result still takes its place, as a cell holding an empty text
            // reference.
            add(column, row, sheet_cells::text_ref{});
            break;
        default:
            throw workbook_damaged("a formula has a result of unknown type");
        }
    }

    // A text at `at`, running on in CONTINUE records, stored: BIFF8 a count, options and
    // characters; BIFF5 a length and bytes in the workbook's code page, converted once all
    // are there (a record may end inside a two-byte character).
    sheet_cells::text_ref read_text(std::string_view data, std::size_t at) {
        // Both branches reserve 4 bytes per character or byte before converting into the cells'
        // text buffer.
        continued_record text(records_, data, at);
        if (biff8()) {
            const std::uint16_t count = text.u16();
            const std::uint8_t options = text.u8();
            skip_text_extras(text, options);
            cells_.start_text(most_text_bytes(count));
            text.text_characters(count, options & 0x01, characters_, cells_.text_buffer());
        } else {
            const std::uint16_t length = text.u16();
            code_page_bytes_.clear();
            text.bytes(length, code_page_bytes_);
            cells_.start_text(most_text_bytes(length));
            code_page_->append(code_page_bytes_, cells_.text_buffer());
        }
        return cells_.finish_text();
    }

    // What a text of `count` characters (or bytes of a code page) takes at most in the
    // programs' encoding: 4 bytes each.
    static std::size_t most_text_bytes(std::size_t count) { return 4 * count; }

    static int column_of(const record_bytes& data) {
        // Every cell record passes through here, so no column at or past `max_sheet_columns`
        // reaches `cells_`.
        const std::uint16_t column = data.u16(2);
        if (column >= max_sheet_columns)
            throw workbook_damaged("a cell lies outside the sheet");
        return column;
    }

    void add_number(int column, int row, std::uint16_t xf, double value) {
        // A date is used only when the XF index is known and its format shows a date. When
        // date_cell_text returns none, for example for -1, the number text "-1" is stored instead.
        if (xf < xf_dates_.size() && xf_dates_[xf].kind != date_kind::none)
            if (const auto date = date_cell_text(value, xf_dates_[xf], date_1904_)) {
                add(column, row, cells_.store(*date));
                return;
            }
        add(column, row, cells_.store(number_cell_text(value, number_text_)));
    }

    void add_value_text(int column, int row, std::uint8_t value, bool error) {
        add(column, row, cells_.store(error ? error_cell_text(value) : boolean_cell_text(value != 0)));
    }

    // `column` and `row` from 0, as the records count them.
    void add(int column, int row, sheet_cells::text_ref text) { cells_.add(column + 1, row + 1, text); }

    std::string_view stream_;
    // Shared by both passes; read_first_sheet moves it by seek to the worksheet's offset.
    biff_record_reader records_;
    sheet_cells& cells_;
    std::unique_ptr<code_page_text> code_page_;
    // Kept across texts and handed to each text_characters call.
    gb18030_appender characters_;
    std::string code_page_bytes_;  // a BIFF5 text gathered from its records
    number_text_buffer number_text_;
    std::uint16_t version_ = 0;
    bool date_1904_ = false;
    std::vector<date_format> xf_dates_;
    // Indexed by position in the SST, as LABELSST cells name them.
    std::vector<sheet_cells::text_ref> shared_;
    std::optional<std::uint32_t> sheet_offset_;
    // The 0-based column and row of a formula whose text result is still to come in a STRING
    // record.
    std::optional<std::pair<int, int>> pending_text_;
};

}  // namespace

// Each call builds its own parser, so no state carries over from one stream to the next.
void read_first_worksheet(std::string_view stream, sheet_cells& cells) {
    workbook_parser(stream, cells).read();
}
