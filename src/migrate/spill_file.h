#pragma once

#include <cstdio>
#include <iosfwd>
#include <string_view>

namespace zv {

// Text kept on disk until the end of a long job, so that memory does not
// grow with the number of pairs. Removed when closed.
class SpillFile {
  public:
    SpillFile();
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    void Append(std::string_view text);
    bool Empty() const { return size_ == 0; }
    void CopyTo(std::ostream& out);

  private:
    std::FILE* file_;
    std::size_t size_ = 0;
};

} // namespace zv
