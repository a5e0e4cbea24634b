#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::stream {

// Collects output text in blocks, so that growing it never holds two copies of
// everything written so far; Take() joins the blocks once at the end.
class TextSink {
  public:
    TextSink() { current_.reserve(BlockSize); }

    void Put(char c) {
        if (current_.size() == current_.capacity())
            Flush();
        current_.push_back(c);
    }
    void Put(std::string_view s) {
        if (current_.size() + s.size() > current_.capacity())
            Flush();
        current_.append(s);
    }
    void Blanks(std::size_t n) {
        if (current_.size() + n > current_.capacity())
            Flush();
        current_.append(n, ' ');
    }
    // Line break, then the indentation of the given level.
    void NewLine(int level) {
        Put("\r\n");
        Blanks(static_cast<std::size_t>(level) * 2);
    }

    std::string Take() {
        std::size_t total = current_.size();
        for (const auto& b : blocks_)
            total += b.size();
        std::string out;
        out.reserve(total);
        for (auto& b : blocks_) {
            out += b;
            std::string().swap(b);
        }
        out += current_;
        blocks_.clear();
        std::string().swap(current_);
        return out;
    }

  private:
    static constexpr std::size_t BlockSize = 1 << 20;

    void Flush() {
        if (current_.empty())
            return;
        blocks_.push_back(std::move(current_));
        current_ = std::string();
        current_.reserve(BlockSize);
    }

    std::string current_;
    std::vector<std::string> blocks_;
};

} // namespace zv::stream
