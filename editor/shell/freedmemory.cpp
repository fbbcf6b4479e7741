#include "freedmemory.h"

// The C library names itself in its headers.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

/** Whether memory freed stays with the editor: only then is memory made ready still at hand. */
bool freed_Memory_Kept = false;

}  // namespace

void keep_Freed_Memory()
{
#ifdef __GLIBC__
    // Free memory at the heap's top is given back only past this much; blocks from this size up
    // are mapped apart, as the allocator's own adjustment would come to map them.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    freed_Memory_Kept = true;
#endif
}

void make_Memory_Ready()
{
    if (!freed_Memory_Kept)
        return;
    // Below the bounds above: the block comes from the heap and stays there once freed.
    constexpr std::size_t ready_Bytes = 8 * 1024 * 1024;
    constexpr std::size_t page_Bytes = 4096;
    auto *const block = static_cast<volatile char *>(std::malloc(ready_Bytes));
    if (!block)
        return;
    for (std::size_t at = 0; at < ready_Bytes; at += page_Bytes)
        block[at] = 0;
    std::free(const_cast<char *>(block));
}
