#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace zv {

// A view of bytes in one word: its size in the top 16 bits, the address of
// its first byte in the others, as every address a process gets fits there.
// A component tree holds one in every node, for names of up to 99 bytes.
class PackedView {
  public:
    PackedView() = default;
    PackedView(std::string_view view) : word_(Pack(view)) {}

    std::string_view View() const { return {data(), size()}; }
    operator std::string_view() const { return View(); }
    const char* data() const {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(word_ & AddressMask));
    }
    std::size_t size() const { return static_cast<std::size_t>(word_ >> AddressBits); }
    bool empty() const { return size() == 0; }

    friend bool operator==(PackedView a, std::string_view b) { return a.View() == b; }

  private:
    static constexpr int AddressBits = 48;
    static constexpr std::uint64_t AddressMask = (std::uint64_t{1} << AddressBits) - 1;

    static std::uint64_t Pack(std::string_view view) {
        const auto address =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(view.data()));
        if (view.size() >> (64 - AddressBits) || address > AddressMask)
            throw std::length_error("view too long to pack");
        return address | (std::uint64_t{view.size()} << AddressBits);
    }

    std::uint64_t word_ = 0;
};

} // namespace zv
