#pragma once

#include "base/os_file.h"

#include <string>
#include <vector>

namespace zv {

// A file written completely and still open, with the folder it lies in.
struct FileToFlush {
    os::File* File = nullptr;
    std::string Folder;
};

// Makes the files durable together: each is written out to the disk, then
// each file system that holds them is flushed once, as a disk takes many
// files in one flush far faster than one after another. Should that flush
// fail, every file is flushed on its own, so that a failure stays its own
// file's. A file alone is flushed on its own. Whether each file is durable;
// the files stay open.
std::vector<bool> FlushTogether(const std::vector<FileToFlush>& files);

} // namespace zv
