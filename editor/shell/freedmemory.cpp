#include "freedmemory.h"

// The C library names itself in its headers.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void keep_Freed_Memory()
{
#ifdef __GLIBC__
    // Free memory at the heap's top is given back only past this much; blocks from this size up
    // are mapped apart, as the allocator's own adjustment would come to map them.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}
