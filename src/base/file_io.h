#pragma once

#include <string>
#include <string_view>

namespace zv {

bool FileExists(const std::string& path);

// Whole file as bytes; fails with "Cannot open file %s".
std::string ReadFileBytes(const std::string& path);

// Fails with "File %s holds a NUL character at offset %d" when the text read
// from path holds a character 0, which would otherwise end it unseen.
void RejectNulCharacter(const std::string& path, std::string_view text);

// Writes the bytes to a temporary file beside the target and renames it over
// the target only once it is complete, so a failure never leaves a damaged or
// emptied destination. Fails with "Cannot create file %s" or "Stream write error".
void WriteFileAtomic(const std::string& path, const std::string& bytes);

} // namespace zv
