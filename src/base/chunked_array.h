#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace zv {

// An array that grows in chunks of its own: adding never copies what is
// there, and the chunks are large enough to come from fresh memory rather
// than from the small holes other objects left, so that what a long run
// keeps does not sit among what it frees.
template <class T, std::size_t ChunkSize = 4096> class ChunkedArray {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return chunks_[i / ChunkSize][i % ChunkSize]; }
    const T& operator[](std::size_t i) const { return chunks_[i / ChunkSize][i % ChunkSize]; }
    void push_back(const T& value) {
        if (size_ == chunks_.size() * ChunkSize)
            chunks_.push_back(std::make_unique<T[]>(ChunkSize));
        (*this)[size_++] = value;
    }
    // Keeps the first count elements; the chunks no longer needed go.
    void shrink(std::size_t count) {
        if (count >= size_)
            return;
        size_ = count;
        chunks_.resize((count + ChunkSize - 1) / ChunkSize);
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace zv
