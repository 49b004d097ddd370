// PROVISIONAL: a direct system-heap backing for the labelled entry points, so that the rest of the
// core can build while the memory manager is written. Replaced by the real manager.
#include "Runtime/Core/Memory/MemoryManager.h"
#include <cstdlib>
#include <cstring>

void* MallocWithLabel(uint64_t size, int align, MemoryLabel, uint32_t, const char*, int)
{
    if (size == 0)
        size = 1;
    size_t alignment = align < 16 ? 16 : static_cast<size_t>(align);
    void* block = nullptr;
    if (posix_memalign(&block, alignment, size) != 0)
        return nullptr;
    return block;
}

void* ReallocWithLabel(void* ptr, uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return MallocWithLabel(size, align, label, options, file, line);
    if (size == 0)
    {
        free(ptr);
        return nullptr;
    }
    return realloc(ptr, size);
}

void FreeWithLabel(void* ptr, MemoryLabel) { free(ptr); }

void* AllocateForNew(size_t size, MemoryLabel label, int align, const char* file, int line)
{
    return MallocWithLabel(size, align, label, 0, file, line);
}

void FreeForDelete(void* ptr, MemoryLabel label) noexcept { FreeWithLabel(ptr, label); }

MemoryManager& GetMemoryManager()
{
    static MemoryManager manager;
    return manager;
}
