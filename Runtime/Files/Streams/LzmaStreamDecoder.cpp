/*
 * Decodes raw LZMA1 data through liblzma, whose allocations go through a pair of functions that
 * keep one 8 MiB block for reuse. Initialize turns the property bytes into decoder options, bounds
 * the dictionary and starts a stream; Decode then advances that stream one output window at a time
 * until the end marker. The reusable block is shared by all decoders in the process, so its
 * pointer and its in-use flag change only under one mutex.
 */
#include "Runtime/Files/Streams/LzmaStreamDecoder.h"
#include <algorithm>
#include <lzma.h>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
Mutex g_ReusableDecoderBufferMutex;
void* g_ReusableDecoderBuffer = nullptr;
// The flag alone says whether the block is taken, because the pointer stays set between decoders.
bool g_ReusableDecoderBufferInUse = false;

void ReleaseReusableDecoderBufferAtShutdown(void*)
{
    ReleaseReusableDecoderBuffer();
}

InitCleanupRegistration s_ReusableDecoderBufferCleanup(nullptr, &ReleaseReusableDecoderBufferAtShutdown, 1);

void* LzmaAllocate(void*, size_t count, size_t size)
{
    return AllocateDecoderMemory(count * size);
}

void LzmaFree(void*, void* pointer)
{
    FreeDecoderMemory(pointer);
}

// A null from the allocating function reaches callers as LZMA_MEM_ERROR, which Initialize turns
// into kInitializeMemoryError.
const lzma_allocator kLzmaEngineAllocator = {&LzmaAllocate, &LzmaFree, nullptr};
}

void* AllocateDecoderMemory(size_t size)
{
    if (size == kReusableDecoderBufferSize)
    {
        MutexGuard guard(g_ReusableDecoderBufferMutex);
        if (!g_ReusableDecoderBufferInUse)
        {
            if (g_ReusableDecoderBuffer == nullptr)
                g_ReusableDecoderBuffer = ORLEN_MALLOC_NULL(kMemFile, kReusableDecoderBufferSize);
            if (g_ReusableDecoderBuffer != nullptr)
            {
                g_ReusableDecoderBufferInUse = true;
                return g_ReusableDecoderBuffer;
            }
        }
    }
    // Reached for other sizes, while the block is taken, or when the block itself could not be
    // allocated.
    return ORLEN_MALLOC_NULL(kMemFile, size);
}

void FreeDecoderMemory(void* pointer)
{
    if (pointer == nullptr)
        return;
    {
        MutexGuard guard(g_ReusableDecoderBufferMutex);
        // The address tells the shared block from ordinary memory, so callers pass no size; the
        // block is marked free but stays allocated.
        if (pointer == g_ReusableDecoderBuffer)
        {
            g_ReusableDecoderBufferInUse = false;
            return;
        }
    }
    ORLEN_FREE(kMemFile, pointer);
}

bool IsReusableDecoderBufferInUse()
{
    MutexGuard guard(g_ReusableDecoderBufferMutex);
    return g_ReusableDecoderBuffer != nullptr && g_ReusableDecoderBufferInUse;
}

void ReleaseReusableDecoderBuffer()
{
    MutexGuard guard(g_ReusableDecoderBufferMutex);
    // While a decoder holds the block this does nothing, so the memory in use is not pulled away.
    if (g_ReusableDecoderBuffer != nullptr && !g_ReusableDecoderBufferInUse)
    {
        ORLEN_FREE(kMemFile, g_ReusableDecoderBuffer);
        g_ReusableDecoderBuffer = nullptr;
    }
}

LzmaStreamDecoder::LzmaStreamDecoder() = default;

LzmaStreamDecoder::~LzmaStreamDecoder()
{
    if (m_Stream != nullptr)
    {
        lzma_stream* stream = static_cast<lzma_stream*>(m_Stream);
        // lzma_end frees what the library allocated inside the stream, not the lzma_stream itself,
        // hence the separate delete.
        lzma_end(stream);
        delete stream;
    }
}

int LzmaStreamDecoder::Initialize(const uint8_t properties[5], uint64_t decodedSize)
{
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    // The library allocates the options with the given allocator, so every path below must hand
    // them to FreeDecoderMemory.
    const lzma_ret decoded = lzma_properties_decode(&filters[0], &kLzmaEngineAllocator, properties, 5);
    if (decoded != LZMA_OK)
        return decoded == LZMA_MEM_ERROR ? kInitializeMemoryError : kInitializeUnsupported;
    // The dictionary is allocated whole before any data is read, at the size the header claims.
    // No match reaches further back than the data decoded so far, so a dictionary as large as the
    // decoded data decodes the same; one larger than that, and larger than any encoder setting
    // writes, is refused instead of allocated.
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // For 5000 decoded bytes a claimed 4 GiB becomes 5000; for 100 bytes it becomes the library's
    // minimum of 4096. The cast cannot truncate, as needed is then below a 32-bit value.
    const uint64_t needed = std::max<uint64_t>(decodedSize, LZMA_DICT_SIZE_MIN);
    if (options->dict_size > needed)
        options->dict_size = uint32_t(needed);
    if (options->dict_size > kMaximumDictionarySize)
    {
        FreeDecoderMemory(filters[0].options);
        return kInitializeMemoryError;
    }

    lzma_stream* stream = new lzma_stream;
    *stream = LZMA_STREAM_INIT;
    stream->allocator = &kLzmaEngineAllocator;
    const lzma_ret started = lzma_raw_decoder(stream, filters);
    // Needed only during set-up, so they are freed before the result is looked at.
    FreeDecoderMemory(filters[0].options);
    if (started != LZMA_OK)
    {
        lzma_end(stream);
        delete stream;
        return started == LZMA_MEM_ERROR ? kInitializeMemoryError : kInitializeUnsupported;
    }
    m_Stream = stream;
    return kInitializeOk;
}

bool LzmaStreamDecoder::Decode(const uint8_t* in, size_t inSize, size_t& consumed, uint8_t* out, size_t capacity,
                               size_t& produced, bool)
{
    consumed = 0;
    produced = 0;
    if (m_Stream == nullptr)
        return false;
    if (capacity == 0 || m_Ended)
        return true;
    lzma_stream* stream = static_cast<lzma_stream*>(m_Stream);
    stream->next_in = in;
    stream->avail_in = inSize;
    stream->next_out = out;
    stream->avail_out = capacity;
    const lzma_ret result = lzma_code(stream, LZMA_RUN);
    // Input may be left over when the output fills first; the caller must offer the unconsumed
    // bytes again.
    consumed = inSize - stream->avail_in;
    produced = capacity - stream->avail_out;
    // After the end marker the library takes no further calls; later steps produce nothing.
    if (result == LZMA_STREAM_END)
        m_Ended = true;
    // No progress possible (the input used up) is not an error.
    return result == LZMA_OK || result == LZMA_STREAM_END || result == LZMA_BUF_ERROR;
}
