#include "migrate/spill_file.h"

#include "base/errors.h"
#include "base/messages.h"

#include <ostream>

namespace zv {

SpillFile::SpillFile() : file_(std::tmpfile()) {
    if (!file_)
        throw Error(FormatMessage(msg::CannotCreateFile, "(temporary file)"));
}

SpillFile::~SpillFile() {
    std::fclose(file_);
}

void SpillFile::Append(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        throw Error(msg::StreamWriteError);
    size_ += text.size();
}

void SpillFile::CopyTo(std::ostream& out) {
    std::fflush(file_);
    std::rewind(file_);
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
        out.write(buffer, static_cast<std::streamsize>(n));
    std::fseek(file_, 0, SEEK_END);
}

} // namespace zv
