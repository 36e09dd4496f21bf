#pragma once

#include <cstddef>

namespace ProgramHeap {

// The room the heap is given at start: about what the start-up and a first screen take.
inline constexpr std::size_t Room = std::size_t(24) << 20;

// Grows the main heap once by Room and asks the kernel to back it with large pages where it offers them
// (transparent huge pages, "always" or "madvise"): the start-up otherwise grows it a page at a time, and the
// page faults of that growth are about a tenth of its processor time. Memory is taken only as it is touched; malloc
// keeps the room instead of giving it back at the first free. Called first thing in main, once; a failure of any
// step leaves malloc as it was.
void Prepare();

} // namespace ProgramHeap
