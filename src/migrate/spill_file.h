#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zv {

// Text kept on disk until the end of a long job, so that memory does not
// grow with the number of pairs. Removed when closed. Where the temporary
// folder is full or missing, the text is kept in memory instead: a full disk
// costs memory, never the text or the run.
class SpillFile {
  public:
    SpillFile();
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    void Append(std::string_view text);
    bool Empty() const { return size_ == 0; }
    void CopyTo(std::ostream& out);
    // Hands the text on in pieces; false as soon as write gives false.
    bool CopyTo(const std::function<bool(std::string_view)>& write);

  private:
    std::FILE* file_;
    std::string memory_;   // what the file could not take
    long truncateAt_ = -1; // the file's good part ends there, when it filled up
    std::size_t size_ = 0;
};

} // namespace zv
