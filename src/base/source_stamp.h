#pragma once

#include "base/os_file.h"

#include <cstdint>
#include <string>

namespace zv {

// A source file as a run read it, to tell just before the file is replaced
// by its conversion (or backed up) whether someone saved it meanwhile: the
// converted pair put in its place would lose that edit.
struct SourceStamp {
    std::string Path;
    os::FileStamp Before; // taken just before the file was read
    std::int64_t ReadAtNs = 0;
    std::uint64_t Size = 0; // of the bytes read
    std::uint64_t Hash = 0;
};

// The whole file, as ReadFileBytes reads it, with its stamp.
std::string ReadStamped(const std::string& path, SourceStamp& stamp);

// Whether the file still holds what was read. Its size and times tell, but
// for a file replaced, touched or given its time back since, or one modified
// so shortly before it was read that a later save may have kept the time
// (file systems keep it in steps of up to two seconds): its bytes tell then.
bool StillAsRead(const SourceStamp& stamp);

} // namespace zv
