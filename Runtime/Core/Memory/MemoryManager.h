#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include "Runtime/Core/Memory/MemoryLabel.h"

// The engine's labelled allocation entry points. Every block names the label it is for; the memory
// manager routes it to that label's allocator. Alignment is rounded up to at least 16.

enum AllocateOptions : uint32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1 << 0, // fail silently: no report, no log
};

void* MallocWithLabel(uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line);
void* ReallocWithLabel(void* ptr, uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line);
void FreeWithLabel(void* ptr, MemoryLabel label);

// The pair behind ORLEN_NEW / ORLEN_DELETE.
void* AllocateForNew(size_t size, MemoryLabel label, int align, const char* file, int line);
void FreeForDelete(void* ptr, MemoryLabel label) noexcept;

#define ORLEN_MALLOC(label, size) MallocWithLabel((size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORLEN_MALLOC_ALIGNED(label, size, align) MallocWithLabel((size), (align), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORLEN_MALLOC_NULL(label, size) MallocWithLabel((size), 16, (label), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
#define ORLEN_REALLOC(label, ptr, size) ReallocWithLabel((ptr), (size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORLEN_FREE(label, ptr) FreeWithLabel((ptr), (label))

// ORLEN_NEW(Type, label)(constructor arguments) creates an object in labelled memory;
// ORLEN_DELETE(pointer, label) destroys it and releases the memory under the same label.
#define ORLEN_NEW(type, label) new (AllocateForNew(sizeof(type), (label), alignof(type), __FILE__, __LINE__)) type

template<class T>
inline void OrlenDelete(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeForDelete(const_cast<void*>(static_cast<const void*>(object)), label);
}
#define ORLEN_DELETE(ptr, label) OrlenDelete((ptr), (label))

// PROVISIONAL until the memory manager lands: the per-thread hooks that Thread's routine calls.
class MemoryManager
{
public:
    void ThreadInitialize(size_t stackSize = 0) {}
    void ThreadCleanup() {}
    void FrameMaintenance(bool cleanup = false) {}
};
MemoryManager& GetMemoryManager();
