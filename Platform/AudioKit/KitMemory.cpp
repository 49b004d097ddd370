/*
 * Sends each allocation, resize and release either to the installed callbacks or to the C heap,
 * decided anew on each call from the memory type. Blocks carry no record of where they came from,
 * so a block must be resized and freed with the type it was allocated with, and the callbacks must
 * not change while blocks are live.
 */
#include "Platform/AudioKit/KitMemory.h"
#include <atomic>
#include <cstdlib>

namespace audiokit
{
namespace
{
struct MemoryCallbacks
{
    FMOD_MEMORY_ALLOCCALLBACK allocate = nullptr;
    FMOD_MEMORY_REALLOCCALLBACK reallocate = nullptr;
    FMOD_MEMORY_FREECALLBACK release = nullptr;
    FMOD_MEMORY_TYPE typeFlags = 0;
};
// Set once before any system exists, read by every kit thread.
std::atomic<const MemoryCallbacks*> g_Callbacks{nullptr};
MemoryCallbacks g_Installed;

// Null means "use the C heap". With typeFlags holding only FMOD_MEMORY_SAMPLEDATA, a
// FMOD_MEMORY_DSP_OUTPUTBUFFER request gets null, while a normal one gets the callbacks.
const MemoryCallbacks* CallbacksFor(FMOD_MEMORY_TYPE type)
{
    const MemoryCallbacks* callbacks = g_Callbacks.load(std::memory_order_acquire);
    if (callbacks == nullptr)
        return nullptr;
    // Normal memory has no type bit: the callbacks serve it whenever they serve anything.
    if (type != FMOD_MEMORY_NORMAL && (callbacks->typeFlags & type) == 0)
        return nullptr;
    return callbacks;
}
} // namespace

void SetMemoryCallbacks(FMOD_MEMORY_ALLOCCALLBACK allocate, FMOD_MEMORY_REALLOCCALLBACK reallocate,
                        FMOD_MEMORY_FREECALLBACK release, FMOD_MEMORY_TYPE typeFlags)
{
    if (allocate == nullptr || reallocate == nullptr || release == nullptr)
    {
        // One missing callback turns off all three, so no block is allocated by a callback and
        // then freed by the heap.
        g_Callbacks.store(nullptr, std::memory_order_release);
        return;
    }
    g_Installed = MemoryCallbacks{allocate, reallocate, release, typeFlags};
    // Published after the fields are filled: the release store pairs with the acquire load in
    // CallbacksFor.
    g_Callbacks.store(&g_Installed, std::memory_order_release);
}

void* Allocate(size_t size, FMOD_MEMORY_TYPE type)
{
    if (const MemoryCallbacks* callbacks = CallbacksFor(type))
        return callbacks->allocate(unsigned(size), type, "audiokit");
    return std::malloc(size);
}

void* Reallocate(void* pointer, size_t size, FMOD_MEMORY_TYPE type)
{
    if (const MemoryCallbacks* callbacks = CallbacksFor(type))
        return callbacks->reallocate(pointer, unsigned(size), type, "audiokit");
    return std::realloc(pointer, size);
}

void Free(void* pointer, FMOD_MEMORY_TYPE type)
{
    if (pointer == nullptr)
        return;
    if (const MemoryCallbacks* callbacks = CallbacksFor(type))
        callbacks->release(pointer, type, "audiokit");
    else
        std::free(pointer);
}
} // namespace audiokit
