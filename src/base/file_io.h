#pragma once

#include <string>

namespace zv {

bool FileExists(const std::string& path);

// Whole file as bytes; fails with "Cannot open file %s".
std::string ReadFileBytes(const std::string& path);

// Writes the bytes to a temporary file beside the target and renames it over
// the target only once it is complete, so a failure never leaves a damaged or
// emptied destination. Fails with "Cannot create file %s" or "Stream write error".
void WriteFileAtomic(const std::string& path, const std::string& bytes);

} // namespace zv
