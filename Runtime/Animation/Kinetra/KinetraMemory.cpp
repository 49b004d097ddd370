/*
 * Forwards kinetra allocations to the engine's memory manager, passing the same stored label when
 * allocating and when freeing.
 */
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace kinetra::memory
{
void* KinetraAllocator::Allocate(size_t size, size_t alignment)
{
    return MallocWithLabel(size, int(alignment), m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* pointer) { FreeWithLabel(pointer, m_Label); }
} // namespace kinetra::memory
