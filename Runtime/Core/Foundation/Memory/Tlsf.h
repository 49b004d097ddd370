#pragma once
#include <cstddef>

// Two-Level Segregated Fit: a constant-time allocator over one memory area, used for the pools of
// DynamicHeapAllocator. Parameters: 64-bit words, 8-byte alignment, 8 bytes of header overhead per
// block, 24-byte minimum block, 25 first-level classes from 256 bytes up with 32 second-level lists
// each; sizes below 256 bytes fall into the first class by size / 8. The control structure sits at
// the start of the area handed to TlsfCreate. Not thread-safe: the owner serialises.
using TlsfHandle = void*;

// Smallest area TlsfCreate accepts.
size_t TlsfMinimumAreaSize();

// Null (with "tlsf_create: Pool size must be at least %d bytes.\n" on the console) when the area
// cannot hold the control structure and one block. memory must be 8-byte aligned.
TlsfHandle TlsfCreate(void* memory, size_t bytes);

void* TlsfAllocateAligned(TlsfHandle tlsf, size_t align, size_t size);
void TlsfFree(TlsfHandle tlsf, void* ptr);
// Resizes in place when ptr meets align and the block (merged with a free successor if needed) is
// large enough; otherwise allocates an aligned block, copies the smaller size and frees the old one.
// Null when no block can be had; ptr then stays valid.
void* TlsfReallocateAligned(TlsfHandle tlsf, void* ptr, size_t align, size_t size);
// Usable bytes of a live block.
size_t TlsfBlockSize(const void* ptr);

// Number of inconsistencies found in the free lists and bitmaps (0 when sound).
int TlsfCheck(TlsfHandle tlsf);

using TlsfWalker = void (*)(void* ptr, size_t size, bool used, void* user);
// Visits every block of the area in address order. A null walker prints each block as
// "\t%p %s size: %x (%p)\n".
void TlsfWalkPool(TlsfHandle tlsf, TlsfWalker walker, void* user);
