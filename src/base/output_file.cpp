/*
 * Finds the file an output path finally leads to and writes the bytes there. A special file is
 * written directly; anything else is staged and then committed, so the path is resolved before
 * that choice. Errors thrown here name the path as given, not the resolved one.
 */
#include "base/output_file.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/staged_files.h"
#include "base/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

// As many links as the system follows in one path.
constexpr int MaxLinks = 40;

} // namespace

OutputTarget ResolveOutput(const std::string& path) {
    fs::path at = Utf8Path(path);
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        // A missing path is no link either, so a new file or a dangling link's target ends the
        // loop here.
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            break;
        const fs::path target = fs::read_symlink(at, ec);
        // With hops counted from 0, 40 links are followed and the 41st is refused.
        if (ec || hops == MaxLinks)
            throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path),
                                   ec ? ec.message() : msg::ReasonLinkLoop));
        // A relative target starts from the link's folder: out/a leading to b gives out/b.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    OutputTarget out{PathUtf8(at), false};
    const os::FileStatus status = os::Status(out.Path);
    if (status.Directory)
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path), msg::ReasonIsFolder));
    out.WriteInto = status.Special;
    return out;
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    const OutputTarget target = ResolveOutput(path);
    if (!target.WriteInto) {
        StagedFiles file;
        file.Stage(target.Path, bytes);
        file.Commit();
        return;
    }
    os::File file = os::File::OpenWriteInto(target.Path);
    if (!file.Valid())
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path), os::ErrorText()));
    if (!file.Write(bytes.data(), bytes.size()) || !file.Close())
        throw Error(FillMessage(msg::StreamWriteErrorIn, {path, os::ErrorText()}));
}

} // namespace zv
