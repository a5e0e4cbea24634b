#pragma once

#include "base/free_memory.h"
#include "base/word_arena.h"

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
// node, so the 8 bytes count once per component of a form. Its room may be
// borrowed from an arena that outlives it: it then stays there until it
// must grow.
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
    WordArray(WordArray&& other) noexcept { TakeFrom(other); }
    WordArray& operator=(WordArray&& other) noexcept {
        if (this != &other) {
            FreeOwn();
            TakeFrom(other);
        }
        return *this;
    }
    ~WordArray() { FreeOwn(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Word& operator[](std::size_t i) { return words_[i]; }
    Word operator[](std::size_t i) const { return words_[i]; }

    void reserve(std::size_t count) {
        if (count > room_)
            Grow(count);
    }
    // Room for count words taken from arena, for an empty array that has no
    // room of its own; the arena must outlive the array and its moves.
    void reserve(std::size_t count, WordArena& arena) {
        if (size_ != 0 || room_ != 0 || count == 0)
            return reserve(count);
        if (count > Most)
            throw std::length_error("too many lines");
        words_ = arena.Take(count);
        room_ = static_cast<std::uint32_t>(count);
        borrowed_ = 1;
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
    // Hands the room of the first count words back to the system, where it
    // is pages of the array's own; they read as 0 until the array is freed.
    void returnFront(std::size_t count) {
        constexpr std::size_t Large = std::size_t{1} << 17;
        if (!borrowed_ && room_ >= Large)
            ReturnPages(words_, words_ + std::min<std::size_t>(count, size_));
    }
    // The room taken from an arena, or none when the array has its own.
    const Word* borrowed() const { return borrowed_ ? words_ : nullptr; }

  private:
    static constexpr std::size_t Most = std::numeric_limits<std::uint32_t>::max() >> 1;

    // Room for at least count words, doubling as a vector does.
    std::size_t Larger(std::size_t count) const {
        return std::max(count, std::min<std::size_t>(2 * std::size_t{room_}, Most));
    }
    void Grow(std::size_t room) {
        if (room > Most)
            throw std::length_error("too many lines");
        void* grown = borrowed_ ? std::malloc(room * sizeof(Word))
                                : std::realloc(words_, room * sizeof(Word));
        if (!grown)
            throw std::bad_alloc();
        if (borrowed_ && size_ > 0)
            std::memcpy(grown, words_, size_ * sizeof(Word));
        words_ = static_cast<Word*>(grown);
        room_ = static_cast<std::uint32_t>(room);
        borrowed_ = 0;
    }
    void TakeFrom(WordArray& other) {
        words_ = std::exchange(other.words_, nullptr);
        size_ = std::exchange(other.size_, 0);
        room_ = other.room_;
        borrowed_ = other.borrowed_;
        other.room_ = 0;
        other.borrowed_ = 0;
    }
    void FreeOwn() {
        if (!borrowed_)
            std::free(words_);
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
    std::uint32_t room_ : 31 = 0;
    // The room is an arena's, not the array's to free.
    std::uint32_t borrowed_ : 1 = 0;
};

} // namespace zv
static_assert(sizeof(zv::WordArray) == 16, "a word array takes two words");
