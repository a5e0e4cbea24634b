#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zv {

// Text kept on disk until the end of a long job, so that memory does not
// grow with the number of pairs. Removed when closed. The first bytes wait
// in memory and go to the disk in large pieces, so that a run of a few
// hundred pairs writes no file at all. Where the temporary folder is full or
// missing, the text is kept in memory instead: a full disk costs memory,
// never the text or the run.
class SpillFile {
  public:
    // Text is written out once more than keptInMemory bytes wait.
    explicit SpillFile(std::size_t keptInMemory = 256 << 10);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    void Append(std::string_view text);
    bool Empty() const { return size_ == 0; }
    void CopyTo(std::ostream& out);
    // Hands the text on in pieces; false as soon as write gives false.
    bool CopyTo(const std::function<bool(std::string_view)>& write);

  private:
    // Writes what waits and then text to the file.
    void WriteOut(std::string_view text);

    std::size_t keptInMemory_;
    std::FILE* file_ = nullptr;
    bool noFile_ = false;  // none could be made: all stays in memory
    std::string memory_;   // after the file's text: not written yet, or what it could not take
    long truncateAt_ = -1; // the file's good part ends there, when it filled up
    std::size_t size_ = 0;
};

} // namespace zv
