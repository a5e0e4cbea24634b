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
    int Number(std::size_t index) const;

    // Changing the lines through these leaves the numbers behind: Number
    // then gives 0 for every line.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>& Lines() { return lines_; }

    bool operator==(const StringList& other) const { return lines_ == other.lines_; }

  private:
    // Forgets the numbers when the lines were changed through Lines().
    void Sync();
    // Gives every line its own entry in numbers_.
    void Materialize();

    std::vector<std::string> lines_;
    // Most lists are numbered from one line of a text on, each line one more
    // than the line before, with lines added behind them unnumbered: then
    // lines 0 to run_ - 1 have first_ and up, the others 0, and numbers_ is
    // empty. Once a change breaks that, numbers_ holds one number per line.
    int first_ = 0;
    std::size_t run_ = 0;
    std::vector<int> numbers_;
    // The line count after the last change made through this class.
    std::size_t tracked_ = 0;
};

} // namespace zv
