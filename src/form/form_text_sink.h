#pragma once

#include <string>
#include <string_view>

namespace zv::stream {

// Collects output text. The caller reserves room for the expected size up
// front: reserved pages that are never written cost no memory, and one
// generous reservation spares the copies of a growing buffer.
class TextSink {
  public:
    explicit TextSink(std::size_t expected) { out_.reserve(expected); }

    void Put(char c) { out_.push_back(c); }
    void Put(std::string_view s) { out_.append(s); }
    // Line break, then the indentation of the given level.
    void NewLine(int level) {
        out_.append("\r\n", 2);
        out_.append(static_cast<std::size_t>(level) * 2, ' ');
    }

    std::string Take() { return std::move(out_); }

    // What a reader asks of a sink that may need only some of the text:
    // whether a value that begins with no line break matters now, whether
    // one that may begin with any letter does, and a value not made told by
    // its first character. All of it matters here.
    static constexpr bool Live() { return true; }
    static constexpr bool Opening() { return true; }
    static constexpr void Skipped(char) {}

  private:
    std::string out_;
};

} // namespace zv::stream
