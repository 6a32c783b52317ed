#include "office/chunked_texts.h"

#include <algorithm>

namespace {

// The first pieces grow from 4 KB, so that a small sheet takes little.
constexpr std::size_t first_piece_bytes = 4 << 10;

}  // namespace

std::size_t chunked_texts::append(std::string_view text) {
    make_room(text.size());
    const std::size_t start = end();
    pieces_.back().append(text);
    return start;
}

std::string& chunked_texts::open(std::size_t expected) {
    make_room(expected);
    return pieces_.back();
}

void chunked_texts::make_room(std::size_t bytes) {
    if (!pieces_.empty()) {
        std::string& last = pieces_.back();
        if (last.empty()) {
            last.reserve(bytes);
            return;
        }
        if (last.size() + bytes <= std::min(last.capacity(), piece_span))
            return;
        // The piece is done: room it cannot use goes, unless that is little.
        if (last.capacity() - last.size() > last.capacity() / 8)
            last.shrink_to_fit();
    }
    const std::size_t grown = first_piece_bytes << std::min<std::size_t>(pieces_.size(), 6);
    pieces_.emplace_back().reserve(std::max(bytes, std::min(grown, piece_span)));
}
