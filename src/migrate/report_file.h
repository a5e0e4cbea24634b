#pragma once

#include "base/os_file.h"

#include <string>

namespace zv {

class SpillFile;

// The --report file: a temporary file beside it is made when the run starts,
// so a path that cannot be written fails before anything is converted, and
// is renamed over the report only once it is complete, so a failure leaves an
// earlier report at that path as it was.
class ReportFile {
  public:
    // An empty path: no report. Fails with "Cannot create file %s".
    explicit ReportFile(const std::string& path);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool Wanted() const { return !path_.empty(); }
    // Writes the head, the spilled text and the tail, and puts the report in
    // place. Fails with "Cannot write the report %s: %s".
    void Write(const std::string& head, SpillFile& body, const std::string& tail);

  private:
    std::string path_;
    std::string temp_;
    os::File file_;
};

} // namespace zv
