#pragma once

#include <string>

namespace zv {

// Hands memory the program has freed back to the system where the allocator
// keeps it otherwise, so that a peak after freeing much memory in small
// pieces does not count it twice. Costs a walk of the allocator's free lists.
void ReturnFreeMemory();

// Has the allocator hand large freed blocks, and the free end of its heap,
// back to the system when they are freed. Without this it keeps more of
// them the larger the blocks the program has freed before, so that one
// large form raises every later peak. Applies to the whole process.
void ReturnLargeFreedMemoryAtOnce();

// Hands back to the system the whole pages of a large string's room past its
// end, which the string never reads: a text cut down where it lies then
// takes no more memory than its size.
void ReturnUnusedRoom(std::string& text);

// Hands back to the system the whole pages from begin up to end, memory the
// program owns and will not read again before it frees it; they read as
// zeros if it does.
void ReturnPages(const void* begin, const void* end);

} // namespace zv
