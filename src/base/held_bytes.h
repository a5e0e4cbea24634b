#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace zv {

// Bytes that lists point into, which live as long as anything holds them.
// The count of holders is the object's own, so that a hold takes one word
// where a shared pointer takes two: a component tree has one in every node.
class HeldBytes {
  public:
    HeldBytes() = default;
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;
    virtual ~HeldBytes() = default;

  private:
    friend class Hold;
    mutable std::atomic<std::size_t> holders_{0};
};

// One holder of HeldBytes made by MakeHeld; the last one frees them. Holds
// may be copied and dropped on different threads.
class Hold {
  public:
    Hold() = default;
    Hold(const Hold& other) noexcept : Hold(other.bytes_) {}
    Hold(Hold&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}
    Hold& operator=(Hold other) noexcept {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~Hold() { reset(); }

    const HeldBytes* get() const { return bytes_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    void reset() noexcept {
        if (bytes_ && bytes_->holders_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete bytes_;
        bytes_ = nullptr;
    }
    friend bool operator==(const Hold& a, const Hold& b) { return a.bytes_ == b.bytes_; }

  private:
    template <class T, class... Args> friend Hold MakeHeld(Args&&... args);
    explicit Hold(const HeldBytes* bytes) noexcept : bytes_(bytes) {
        if (bytes_)
            bytes_->holders_.fetch_add(1, std::memory_order_relaxed);
    }

    const HeldBytes* bytes_ = nullptr;
};

template <class T, class... Args> Hold MakeHeld(Args&&... args) {
    return Hold(new T(std::forward<Args>(args)...));
}

} // namespace zv
