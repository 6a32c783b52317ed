#pragma once
// Texts stored one after another, each named by where it starts, in pieces of up to
// 256 KB: a single buffer that doubles copies all it holds, and while it does it takes three
// times its texts, more than a reader of many short texts may take (a number that a file
// gives in 6 bytes reads as up to 22). A text never spans two pieces, so each one reads as
// one string_view, and where it starts says in which piece it lies.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class chunked_texts {
public:
    // Past every text stored, and an open one so far (the next text may start further on,
    // in a new piece).
    std::size_t end() const {
        return pieces_.empty() ? 0 : ((pieces_.size() - 1) << piece_bits) + pieces_.back().size();
    }

    // The `length` bytes at `start`, where a text was stored (or a part of one); valid until
    // the next text is added.
    std::string_view view(std::size_t start, std::size_t length) const {
        if (length == 0)
            return {};
        return std::string_view(pieces_[start >> piece_bits]).substr(start & (piece_span - 1), length);
    }

    // Stores a text; where it starts.
    std::size_t append(std::string_view text);

    // For a text that comes piece by piece: the buffer to append it to, with room for
    // `expected` bytes (more only cost a copy). The text starts at end() after the call and
    // ends at end() once it is complete; nothing else is added meanwhile.
    std::string& open(std::size_t expected);

    void clear() { pieces_.clear(); }

private:
    static constexpr unsigned piece_bits = 18;
    static constexpr std::size_t piece_span = std::size_t{1} << piece_bits;

    // A new piece unless the last one has `bytes` of room.
    void make_room(std::size_t bytes);

    // Piece i holds texts that start from i × 256 KB on, within that span; the last one
    // may run past it (a long text), and then is the last in its piece.
    std::vector<std::string> pieces_;
};
