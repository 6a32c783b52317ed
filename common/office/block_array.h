#pragma once
// A sequence of plain values held in blocks of 2^block_bits: growing never copies what it
// holds, nor holds it twice while it grows (as a vector that doubles does), and a value is
// found by a shift and a mask.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T, unsigned block_bits>
class block_array {
public:
    block_array() = default;
    block_array(block_array&& other) noexcept { *this = std::move(other); }
    block_array& operator=(block_array&& other) noexcept {
        blocks_ = std::exchange(other.blocks_, {});
        size_ = std::exchange(other.size_, 0);
        free_ = std::exchange(other.free_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t index) { return blocks_[index >> block_bits][index & mask]; }
    const T& operator[](std::size_t index) const { return blocks_[index >> block_bits][index & mask]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(const T& value) {
        if (free_ == end_) {
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(block_size));
            free_ = blocks_.back().get();
            end_ = free_ + block_size;
        }
        *free_++ = value;
        ++size_;
    }
    // Keeps the first `count` values (no more than there are), and the blocks they need.
    void truncate(std::size_t count) {
        size_ = count;
        blocks_.resize((count + mask) >> block_bits);
        free_ = end_ = nullptr;
        if (count & mask) {
            free_ = blocks_.back().get() + (count & mask);
            end_ = blocks_.back().get() + block_size;
        }
    }
    void clear() { truncate(0); }

private:
    static constexpr std::size_t block_size = std::size_t{1} << block_bits;
    static constexpr std::size_t mask = block_size - 1;

    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
    T* free_ = nullptr;  // the next place in the last block, none when it is full
    T* end_ = nullptr;
};
