#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zv {

// Room for many small word arrays at once, handed out in pieces of large
// blocks: one heap block per thousands of arrays instead of one each, which
// costs a small array as much again. A block is given back all at once,
// when its owner knows that no array uses its room any more, or with the
// arena.
class WordArena {
  public:
    using Word = std::uint64_t;
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    WordArena() = default;
    WordArena(const WordArena&) = delete;
    WordArena& operator=(const WordArena&) = delete;

    Word* Take(std::size_t count) {
        if (count > left_) {
            const std::size_t size = std::max(
                count, std::min(blocks_.empty() ? FirstBlockWords : 2 * lastSize_, BlockWords));
            lastSize_ = size;
            blocks_.push_back({std::make_unique_for_overwrite<Word[]>(size), size});
            const Block& b = blocks_.back();
            starts_.insert(std::upper_bound(starts_.begin(), starts_.end(), b.words.get(),
                                            [](const Word* w, const auto& s) {
                                                return std::less<const Word*>{}(w, s.first);
                                            }),
                           {b.words.get(), blocks_.size() - 1});
            free_ = blocks_.back().words.get();
            left_ = size;
        }
        Word* const taken = free_;
        free_ += count;
        left_ -= count;
        return taken;
    }
    // How many blocks there have been, freed ones included.
    std::size_t Blocks() const { return blocks_.size(); }
    // The block that holds a word taken from the arena.
    std::size_t BlockOf(const Word* w) const {
        const std::less<const Word*> before;
        const auto after =
            std::upper_bound(starts_.begin(), starts_.end(), w,
                             [&](const Word* x, const auto& s) { return before(x, s.first); });
        return std::prev(after)->second;
    }
    // Frees a block whose room no array uses any more; the arena takes no
    // more from it.
    void FreeBlock(std::size_t block) {
        Block& b = blocks_[block];
        if (!b.words)
            return;
        if (!std::less<const Word*>{}(free_, b.words.get()) &&
            !std::less<const Word*>{}(b.words.get() + b.size, free_)) {
            free_ = nullptr;
            left_ = 0;
        }
        starts_.erase(std::find(starts_.begin(), starts_.end(),
                                std::pair<const Word*, std::size_t>{b.words.get(), block}));
        b.words.reset();
    }
    void Clear() {
        blocks_.clear();
        starts_.clear();
        free_ = nullptr;
        left_ = 0;
        lastSize_ = 0;
    }

  private:
    // Small at first, as most forms are, so that their room comes from the
    // heap; then doubling up to a size for which the system gives pages of
    // their own, and so takes them back whole.
    static constexpr std::size_t FirstBlockWords = 256;
    static constexpr std::size_t BlockWords = std::size_t{1} << 16;
    struct Block {
        std::unique_ptr<Word[]> words;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    // The start of each block still held, and its place in blocks_, by address.
    std::vector<std::pair<const Word*, std::size_t>> starts_;
    Word* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t lastSize_ = 0;
};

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
