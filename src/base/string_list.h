#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// An ordered list of 8-bit text lines.
class StringList {
  public:
    StringList() = default;

    // Replaces all lines: split at CR, LF or CRLF; a NUL ends the text; a
    // final line break adds no empty line.
    void LoadFromText(std::string_view text);
    void LoadFromFile(const std::string& path);

    // Every line followed by CR LF.
    std::string Text() const;
    void SaveToFile(const std::string& path) const;

    // Text after the first "=" of the first line whose name part equals name
    // without regard to case; empty when none does.
    std::string Values(std::string_view name) const;

    std::size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    const std::string& operator[](std::size_t i) const { return lines_[i]; }
    std::string& operator[](std::size_t i) { return lines_[i]; }
    void Add(std::string line);
    // Adds a line with its number (see Number).
    void Add(std::string line, int number);
    void Insert(std::size_t index, std::string line);
    void Delete(std::size_t index);
    void Clear();

    // A number per line, such as the line of a source text that it came
    // from. Lines added or inserted without one have 0; Insert and Delete
    // keep the numbers with their lines, and replacing a line's text keeps
    // its number. A list that was never given a number has none to keep.
    int Number(std::size_t index) const {
        return numbers_.size() == lines_.size() ? numbers_[index] : 0;
    }

    // Changing the lines through these leaves the numbers behind: Number
    // then gives 0 for every line.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>& Lines() { return lines_; }

    bool operator==(const StringList& other) const { return lines_ == other.lines_; }

  private:
    // Drops numbers that no longer match the lines; true when there are any.
    bool KeepNumbers();
    std::vector<std::string> lines_;
    // Empty, or one number per line.
    std::vector<int> numbers_;
};

} // namespace zv
