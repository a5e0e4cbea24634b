#pragma once

namespace zv {

// Hands memory the program has freed back to the system where the allocator
// keeps it otherwise, so that a peak after freeing much memory in small
// pieces does not count it twice. Costs a walk of the allocator's free lists.
void ReturnFreeMemory();

} // namespace zv
