#include "platform/rtl/ProgramHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace ProgramHeap {

void Prepare()
{
    // Blocks above the mmap threshold bypass the heap; the room has to come from it. glibc's own threshold starts
    // at 128 KB and rises to 32 MB as large blocks are freed; it stays where it would end for the start's blocks.
    constexpr int Threshold = 32 << 20;
    static_assert(Room < std::size_t(Threshold));
    // The free below must not give the room straight back, nor a later one shrink the heap below it: the heap
    // keeps up to 64 MB it freed, as the data engine asks when it opens.
    if (mallopt(M_MMAP_THRESHOLD, Threshold) != 1 || mallopt(M_TRIM_THRESHOLD, 64 << 20) != 1)
        return;
    void *block = std::malloc(Room);
    if (!block)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = std::uintptr_t(block) & ~(page - 1);
    const auto end = std::uintptr_t(sbrk(0));
    // Only when the block is the heap's (not a mapping of its own, as under a memory checker).
    if (end > begin && end - begin >= Room && end - begin < Room + (std::size_t(4) << 20))
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    std::free(block);
    // Larger blocks than the data engine's 8 MB are mappings of their own again, given back whole when freed.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
}

} // namespace ProgramHeap
