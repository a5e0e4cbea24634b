#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace zv {

// A growable array of 64-bit words in 16 bytes: its count and room take 32
// bits each, where a vector takes 64. A component tree holds one in every
// node, so the 8 bytes count once per component of a form.
class WordArray {
  public:
    using Word = std::uint64_t;

    WordArray() = default;
    WordArray(const WordArray& other) { CopyFrom(other); }
    WordArray& operator=(const WordArray& other) {
        if (this != &other) {
            WordArray copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    WordArray(WordArray&& other) noexcept
        : words_(std::exchange(other.words_, nullptr)), size_(std::exchange(other.size_, 0)),
          room_(std::exchange(other.room_, 0)) {}
    WordArray& operator=(WordArray&& other) noexcept {
        if (this != &other) {
            std::free(words_);
            words_ = std::exchange(other.words_, nullptr);
            size_ = std::exchange(other.size_, 0);
            room_ = std::exchange(other.room_, 0);
        }
        return *this;
    }
    ~WordArray() { std::free(words_); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Word& operator[](std::size_t i) { return words_[i]; }
    Word operator[](std::size_t i) const { return words_[i]; }

    void reserve(std::size_t count) {
        if (count > room_)
            Grow(count);
    }
    void push_back(Word w) {
        if (size_ == room_)
            Grow(Larger(size_ + std::size_t{1}));
        words_[size_++] = w;
    }
    void insert(std::size_t at, Word w) {
        if (size_ == room_)
            Grow(Larger(size_ + std::size_t{1}));
        std::memmove(words_ + at + 1, words_ + at, (size_ - at) * sizeof(Word));
        words_[at] = w;
        ++size_;
    }
    void erase(std::size_t at) {
        std::memmove(words_ + at, words_ + at + 1, (size_ - at - 1) * sizeof(Word));
        --size_;
    }
    // Only ever shrinks; the room stays.
    void truncate(std::size_t count) {
        if (count < size_)
            size_ = static_cast<std::uint32_t>(count);
    }
    // Empty, and the room given back.
    void release() { *this = WordArray(); }

  private:
    static constexpr std::size_t Most = std::numeric_limits<std::uint32_t>::max();

    // Room for at least count words, doubling as a vector does.
    std::size_t Larger(std::size_t count) const {
        return std::max(count, std::min<std::size_t>(2 * std::size_t{room_}, Most));
    }
    void Grow(std::size_t room) {
        if (room > Most)
            throw std::length_error("too many lines");
        void* grown = std::realloc(words_, room * sizeof(Word));
        if (!grown)
            throw std::bad_alloc();
        words_ = static_cast<Word*>(grown);
        room_ = static_cast<std::uint32_t>(room);
    }
    void CopyFrom(const WordArray& other) {
        if (other.size_ == 0)
            return;
        Grow(other.size_);
        std::memcpy(words_, other.words_, other.size_ * sizeof(Word));
        size_ = other.size_;
    }

    Word* words_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t room_ = 0;
};

} // namespace zv
static_assert(sizeof(zv::WordArray) == 16, "a word array takes two words");
