#include "base/free_memory.h"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zv {

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnLargeFreedMemoryAtOnce() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int Large = 256 * 1024;
        mallopt(M_MMAP_THRESHOLD, Large);
        mallopt(M_TRIM_THRESHOLD, Large);
    });
#endif
}

void ReturnUnusedRoom(std::string& text) {
#if defined(__linux__)
    // Only a large string's room is pages of its own.
    constexpr std::size_t Large = 1 << 20;
    if (text.capacity() - text.size() < Large)
        return;
    // The character 0 behind the end stays.
    ReturnPages(text.data() + text.size() + 1, text.data() + text.capacity());
#else
    (void)text;
#endif
}

void ReturnPages(const void* begin, const void* end) {
#if defined(__linux__)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)begin;
    (void)end;
#endif
}

} // namespace zv
