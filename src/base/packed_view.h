#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace zv {

// A view of bytes in one word: its size in the top 16 bits, the address of
// its first byte in the others, as every address a process gets fits there.
// A component tree holds one in every node, for names of up to 99 bytes;
// a string list packs its lines the same way.
class PackedView {
  public:
    using Word = std::uint64_t;
    static constexpr std::size_t MostSize = 0xFFFF;

    PackedView() = default;
    PackedView(std::string_view view) : word_(Pack(view)) {}

    // Whether a view has a word: at most MostSize bytes, at an address that
    // fits the address bits.
    static bool Fits(std::string_view view) {
        return view.size() <= MostSize && AddressOf(view) <= AddressMask;
    }
    // The word of a view that fits.
    static Word WordOf(std::string_view view) { return WordOf(AddressOf(view), view.size()); }
    // A word of these fields, which must fit: a list may keep another
    // number than an address in it.
    static Word WordOf(Word address, std::size_t size) {
        return address | (Word{size} << AddressBits);
    }
    static std::size_t SizeIn(Word word) { return static_cast<std::size_t>(word >> AddressBits); }
    static Word AddressIn(Word word) { return word & AddressMask; }
    static std::string_view ViewOf(Word word) {
        return {reinterpret_cast<const char*>(static_cast<std::uintptr_t>(AddressIn(word))),
                SizeIn(word)};
    }

    std::string_view View() const { return ViewOf(word_); }
    operator std::string_view() const { return View(); }
    const char* data() const { return View().data(); }
    std::size_t size() const { return SizeIn(word_); }
    bool empty() const { return size() == 0; }

    friend bool operator==(PackedView a, std::string_view b) { return a.View() == b; }

  private:
    static constexpr int AddressBits = 48;
    static constexpr Word AddressMask = (Word{1} << AddressBits) - 1;

    static Word AddressOf(std::string_view view) {
        return static_cast<Word>(reinterpret_cast<std::uintptr_t>(view.data()));
    }
    static Word Pack(std::string_view view) {
        if (!Fits(view))
            throw std::length_error("view too long to pack");
        return WordOf(view);
    }

    Word word_ = 0;
};

} // namespace zv
