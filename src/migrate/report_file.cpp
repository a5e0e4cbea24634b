#include "migrate/report_file.h"

#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/output_file.h"
#include "base/utf8_path.h"
#include "migrate/backup_folder.h"
#include "migrate/spill_file.h"

namespace zv {

ReportFile::ReportFile(const std::string& path, bool deferred) : path_(path), target_(path) {
    if (path_.empty() || deferred)
        return;
    // The path the user named: its links lead to the file to replace, and
    // a device or FIFO there is written into.
    const OutputTarget target = ResolveOutput(path_);
    target_ = target.Path;
    into_ = target.WriteInto;
    std::string why;
    if (into_) {
        file_ = os::File::OpenWriteInto(target_);
        if (!file_.Valid())
            throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path_), os::ErrorText()));
        return;
    }
    if (!Open(".report", why))
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path_), why));
}

bool ReportFile::Open(const char* suffix, std::string& why) {
    if (os::Status(target_).Directory) {
        why = msg::ReasonIsFolder;
        return false;
    }
    for (int attempt = 0; attempt < 16 && !file_.Valid(); ++attempt) {
        temp_ = SideName(target_, suffix);
        file_ = os::File::CreateNew(temp_,
                                    backups_ && backups_->Hidden() != std::filesystem::perms::none);
        if (!file_.Valid())
            why = os::ErrorText();
    }
    return file_.Valid();
}

ReportFile::~ReportFile() {
    if (file_.Valid() || !temp_.empty()) {
        file_.Close();
        if (!temp_.empty())
            os::Remove(temp_);
    }
}

void ReportFile::Fill(const std::string& head, SpillFile& body, const std::string& tail) {
    Append(head);
    body.CopyTo([&](std::string_view text) {
        Append(text);
        return true;
    });
    Complete(tail);
}

void ReportFile::Append(std::string_view text) {
    // Written out before the buffer would pass its size, which is taken at
    // once: grown as it fills, it would take twice that. A large piece is
    // written as it is.
    constexpr std::size_t Buffered = 256 << 10;
    if (!pending_.empty() && pending_.size() + text.size() > Buffered)
        WritePending();
    if (text.size() >= Buffered) {
        Write(text);
        return;
    }
    if (pending_.capacity() < Buffered)
        pending_.reserve(Buffered);
    pending_.append(text);
}

void ReportFile::Write(std::string_view text) {
    // ".tmp" is a name the recovery of a killed run removes.
    std::string why;
    if (failure_.empty() &&
        ((!file_.Valid() && !Open(".tmp", why)) || !file_.Write(text.data(), text.size())))
        failure_ = why.empty() ? os::ErrorText() : why;
}

void ReportFile::WritePending() {
    Write(pending_);
    pending_.clear();
}

void ReportFile::Complete(const std::string& tail) {
    Append(tail);
    WritePending();
    if (!failure_.empty())
        throw Error(FillMessage(msg::CannotWriteReport, {path_, failure_}));
}

void ReportFile::PlaceTogether(const std::vector<ReportFile*>& reports) {
    // Each flushed on its own, as a flush of the whole file system would
    // also wait for the run's spilled text; all written out first, so that
    // the flushes find little left to write.
    for (ReportFile* report : reports)
        if (!report->into_)
            report->file_.StartFlush();
    for (ReportFile* report : reports) {
        // A device or FIFO takes what was written; there is nothing to place.
        if (report->into_) {
            if (!report->file_.Close())
                report->Fail();
            continue;
        }
        if (report->backups_) {
            std::error_code ec;
            std::filesystem::permissions(Utf8Path(report->temp_), report->backups_->Hidden(),
                                         std::filesystem::perm_options::remove, ec);
        }
        if (!report->file_.Flush() || !report->file_.Close() ||
            !os::Replace(report->temp_, report->target_))
            report->Fail();
        report->temp_.clear();
    }
}

void ReportFile::Fail() const {
    throw Error(FillMessage(msg::CannotWriteReport, {path_, os::ErrorText()}));
}

} // namespace zv
