#include "base/source_stamp.h"

#include "base/errors.h"
#include "base/file_io.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace zv {

namespace {

// Longer than the coarsest step of modification times (two seconds), with
// room for one rounded up.
constexpr std::int64_t DoubtfulNs = 3'000'000'000;

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Kept in memory only, never written, so it can be the library's hash, which
// takes eight bytes a step where the journal's takes one.
std::uint64_t HashOf(const std::string& bytes) {
    return std::hash<std::string_view>{}(bytes);
}

} // namespace

std::string ReadStamped(const std::string& path, SourceStamp& stamp) {
    stamp.Path = path;
    stamp.Before = os::Stamp(path);
    stamp.ReadAtNs = NowNs();
    std::string bytes = ReadFileBytes(path);
    stamp.Size = bytes.size();
    stamp.Hash = HashOf(bytes);
    return bytes;
}

bool StillAsRead(const SourceStamp& stamp) {
    const os::FileStamp now = os::Stamp(stamp.Path);
    if (!now.Exists || now.Size != stamp.Size)
        return false;
    const bool told = stamp.Before.Size == stamp.Size && now.SameFile(stamp.Before) &&
                      now.ModifiedNs == stamp.Before.ModifiedNs &&
                      now.ChangedNs == stamp.Before.ChangedNs &&
                      stamp.ReadAtNs - stamp.Before.ModifiedNs >= DoubtfulNs;
    if (told)
        return true;
    try {
        const std::string bytes = ReadFileBytes(stamp.Path);
        return bytes.size() == stamp.Size && HashOf(bytes) == stamp.Hash;
    } catch (const Error&) {
        return false;
    }
}

} // namespace zv
