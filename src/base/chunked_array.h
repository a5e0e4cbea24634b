#pragma once

#include <cstddef>
#include <vector>

namespace zv {

// An array that grows in chunks of its own: past its first chunk, adding
// never copies what is there, and the chunks are large enough to come from
// fresh memory rather than from the small holes other objects left, so that
// what a long run keeps does not sit among what it frees. The first chunk
// grows as a vector does, so that a short array stays small.
template <class T, std::size_t ChunkSize = 4096> class ChunkedArray {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return chunks_[i / ChunkSize][i % ChunkSize]; }
    const T& operator[](std::size_t i) const { return chunks_[i / ChunkSize][i % ChunkSize]; }
    void push_back(const T& value) {
        if (chunks_.empty() || chunks_.back().size() == ChunkSize) {
            chunks_.emplace_back();
            if (chunks_.size() > 1)
                chunks_.back().reserve(ChunkSize);
        }
        chunks_.back().push_back(value);
        ++size_;
    }
    // Keeps the first count elements; the chunks no longer needed go.
    void shrink(std::size_t count) {
        if (count >= size_)
            return;
        size_ = count;
        chunks_.resize((count + ChunkSize - 1) / ChunkSize);
        if (!chunks_.empty())
            chunks_.back().resize(count - (chunks_.size() - 1) * ChunkSize);
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
};

} // namespace zv
