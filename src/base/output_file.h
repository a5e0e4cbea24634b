#pragma once

#include <string>
#include <string_view>

namespace zv {

// Where an output file the user named goes. Symbolic links are followed, so
// that the file they lead to is replaced, never the link; a path that exists
// and is not a regular file (a device, a FIFO) is written into as it is,
// never renamed onto.
struct OutputTarget {
    std::string Path; // once links are followed
    bool WriteInto = false;
};

// Fails with "Cannot create file %s" when the path is a folder or its links
// do not end.
OutputTarget ResolveOutput(const std::string& path);

// Writes the bytes to the output: written into a device or FIFO, else
// replaced whole once they are complete (WriteFileAtomic). Fails as
// WriteFileAtomic does.
void WriteOutputFile(const std::string& path, std::string_view bytes);

} // namespace zv
