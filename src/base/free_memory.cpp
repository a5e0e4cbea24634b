#include "base/free_memory.h"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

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

} // namespace zv
