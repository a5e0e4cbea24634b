#pragma once

#include "form/form_stream_format.h"

#include <string>
#include <string_view>

namespace zv::stream {

// A line break followed by the indentation of the deepest level, for a new
// line to be put with one copy.
struct BrokenLine {
    char text[2 * MaxNesting + 8];
    constexpr BrokenLine() : text() {
        text[0] = '\r';
        text[1] = '\n';
        for (std::size_t i = 2; i < sizeof(text); ++i)
            text[i] = ' ';
    }
};
inline constexpr BrokenLine Broken;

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
        const std::size_t size = 2 + static_cast<std::size_t>(level) * 2;
        if (size <= sizeof(Broken.text)) {
            out_.append(Broken.text, size);
        } else {
            out_.append("\r\n", 2);
            out_.append(size - 2, ' ');
        }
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
