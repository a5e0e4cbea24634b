#include "migrate/spill_file.h"

#include "base/utf8_path.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#ifndef _WIN32
#include <cstdlib>
#include <unistd.h>
#endif

namespace zv {

namespace {

// An anonymous file in the temporary folder the environment names (TMPDIR),
// gone when closed; null where none can be made.
std::FILE* AnonymousFile() {
#ifdef _WIN32
    return std::tmpfile();
#else
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return nullptr;
    std::string name = PathUtf8(folder / ".zvspill-XXXXXX");
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    ::unlink(name.c_str());
    // The name is already gone, so closing the descriptor is all the cleanup needed.
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file)
        ::close(fd);
    return file;
#endif
}

} // namespace

SpillFile::SpillFile(std::size_t keptInMemory) : keptInMemory_(keptInMemory) {}

SpillFile::~SpillFile() {
    if (file_)
        std::fclose(file_);
}

void SpillFile::Append(std::string_view text) {
    size_ += text.size();
    if (truncateAt_ >= 0 || noFile_) {
        memory_.append(text);
    } else if (const std::size_t size = memory_.size() + text.size(); size <= keptInMemory_) {
        // Room for all that is kept at once: grown as it fills, the text
        // would take twice that, and both while it is copied.
        if (size > memory_.capacity())
            memory_.reserve(keptInMemory_);
        memory_.append(text);
    } else
        WriteOut(text);
}

void SpillFile::WriteOut(std::string_view text) {
    if (!file_ && !(file_ = AnonymousFile())) {
        noFile_ = true;
        memory_.append(text);
        return;
    }
    // What waits, then the new text as it is: a large piece is not copied.
    const long at = std::ftell(file_);
    if (std::fwrite(memory_.data(), 1, memory_.size(), file_) == memory_.size() &&
        std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0) {
        memory_.clear();
        return;
    }
    // The disk is full: the text stays in memory from here on.
    memory_.append(text);
    if (at < 0) {
        std::fclose(file_);
        file_ = nullptr;
        noFile_ = true;
    } else {
        std::fseek(file_, at, SEEK_SET);
        clearerr(file_);
        truncateAt_ = at;
    }
}

void SpillFile::CopyTo(std::ostream& out) {
    CopyTo([&](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return true;
    });
}

bool SpillFile::CopyTo(const std::function<bool(std::string_view)>& write) {
    if (file_) {
        std::fflush(file_);
        std::rewind(file_);
        char buffer[65536];
        long left = truncateAt_;
        std::size_t n;
        while (left != 0 && (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            // Bytes past the good part belong to the append that failed, which memory_ holds
            // whole. With 70000 good bytes the first read passes on 65536 and the second is cut to
            // 4464.
            if (left > 0 && static_cast<long>(n) > left)
                n = static_cast<std::size_t>(left);
            if (!write(std::string_view(buffer, n)))
                return false;
            if (left > 0)
                left -= static_cast<long>(n);
        }
        // Reading moved the position; the next Append must write at the end.
        std::fseek(file_, 0, SEEK_END);
    }
    return write(memory_);
}

} // namespace zv
