/*
 * Reads whole files into memory, turns away text that holds a character 0, and writes a file by
 * staging and committing it alone. Failures to read or check leave as Error, with a reason where
 * one is known.
 */
#include "base/file_io.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/staged_files.h"

namespace zv {

bool FileExists(const std::string& path) {
    const auto st = os::Status(path);
    return st.Exists && !st.Directory;
}

std::string ReadFileBytes(const std::string& path) {
    os::File file = os::File::OpenRead(path);
    if (!file.Valid()) {
        // The reason is taken before Status runs, as another system call may replace the last
        // error.
        const std::string why = path.empty() ? std::string() : os::ErrorText();
        const os::FileStatus status = os::Status(path);
        if (status.Special)
            throw Error(FormatMessage(msg::NotARegularFile, path));
        if (status.Directory)
            throw Error(WithReason(FormatMessage(msg::CannotOpenFile, path), msg::ReasonIsFolder));
        throw Error(WithReason(FormatMessage(msg::CannotOpenFile, path), why));
    }
    // On POSIX systems a folder opens for reading and only the read fails, so the open file is
    // asked as well.
    if (file.IsDirectory())
        throw Error(WithReason(FormatMessage(msg::CannotOpenFile, path), msg::ReasonIsFolder));
    std::string data;
    // Read into room for the whole file, so a large one is never copied.
    data.reserve(file.Size());
    char buf[65536];
    while (true) {
        long long n = file.Read(buf, sizeof buf);
        if (n < 0)
            throw Error(WithReason(msg::StreamReadError, os::ErrorText()));
        if (n == 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

namespace {

// A byte-order mark of UTF-16, or the zero bytes of plain letters in it.
bool LooksUtf16(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return true;
    // Four bytes are enough to tell: "ab" is 61 00 62 00 in little-endian UTF-16 and 00 61 00 62
    // in big-endian.
    return text.size() >= 4 && ((text[1] == '\0' && text[3] == '\0' && text[0] != '\0') ||
                                (text[0] == '\0' && text[2] == '\0' && text[1] != '\0'));
}

} // namespace

void RejectNulCharacter(const std::string& path, std::string_view text) {
    // Tested first, since UTF-16 text of plain letters holds zero bytes and would be reported as a
    // NUL character.
    if (LooksUtf16(text))
        throw Error(FormatMessage(msg::Utf16Text, path));
    const auto at = text.find('\0');
    if (at != std::string_view::npos)
        throw Error(FormatMessage(msg::NulCharacter, path, static_cast<long long>(at)));
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
    StagedFiles file;
    file.Stage(path, bytes);
    file.Commit();
}

} // namespace zv
