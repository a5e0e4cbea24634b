#include "migrate/report_file.h"

#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/messages.h"
#include "migrate/spill_file.h"

namespace zv {

ReportFile::ReportFile(const std::string& path) : path_(path) {
    if (path_.empty())
        return;
    if (os::Status(path_).Directory)
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path_), msg::ReasonIsFolder));
    std::string why;
    for (int attempt = 0; attempt < 16 && !file_.Valid(); ++attempt) {
        temp_ = SideName(path_, ".report");
        file_ = os::File::CreateNew(temp_);
        if (!file_.Valid())
            why = os::ErrorText();
    }
    if (!file_.Valid())
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path_), why));
}

ReportFile::~ReportFile() {
    if (file_.Valid() || !temp_.empty()) {
        file_.Close();
        if (!temp_.empty())
            os::Remove(temp_);
    }
}

void ReportFile::Write(const std::string& head, SpillFile& body, const std::string& tail) {
    auto write = [&](std::string_view text) { return file_.Write(text.data(), text.size()); };
    if (!write(head) || !body.CopyTo(write) || !write(tail) || !file_.Flush() || !file_.Close() ||
        !os::Replace(temp_, path_))
        throw Error(FillMessage(msg::CannotWriteReport, {path_, os::ErrorText()}));
    temp_.clear();
}

} // namespace zv
