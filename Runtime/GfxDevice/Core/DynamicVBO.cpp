/*
 * Hands out chunks of vertex and index memory for geometry that is rebuilt every frame, and draws
 * them. The base class keeps the chunk's record, converts quads to triangles where the device has
 * no native quads, and turns a draw request into a range; GenericDynamicVBO supplies the memory
 * from growing lists of device buffers. A chunk is obtained, written, released and then drawn, and
 * EndFrame recycles its record. The records come from a pool and a list that all GenericDynamicVBO
 * instances share under one lock.
 */
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include <algorithm>
#include <atomic>
#include <new>
#include <semaphore>
#include <type_traits>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

namespace
{
// 255 slots of 64 bytes; a free slot's first byte names the next free slot.
struct ChunkStateBlock
{
    // At 255 slots, both a slot index and the free count fit in one byte.
    static constexpr int kSlotCount = 255;
    alignas(8) uint8_t slots[kSlotCount][64];
    ChunkStateBlock* next;
    uint8_t freeHead;
    uint8_t freeCount;
};
// 255 * 64 = 16320 bytes of slots, 8 for the pointer and 2 for the counters make 16330, rounded up
// to 16336 by the 8-byte alignment.
static_assert(sizeof(ChunkStateBlock) == 16336);

// allocationBlock and freeBlock remember where the last allocation and the last free happened, so
// that most calls need not walk the block list from first.
struct ChunkStatePool
{
    ChunkStateBlock* first = nullptr;
    ChunkStateBlock* allocationBlock = nullptr;
    ChunkStateBlock* freeBlock = nullptr;
    size_t liveCount = 0;
};

ChunkStateBlock* NewChunkStateBlock()
{
    ChunkStateBlock* block = static_cast<ChunkStateBlock*>(ORLEN_MALLOC(kMemGfxDevice, sizeof(ChunkStateBlock)));
    // Links every slot to the one after it. The last slot gets 255, which is no slot, but that
    // link is not followed because freeCount reaches zero first.
    for (int i = 0; i < ChunkStateBlock::kSlotCount; ++i)
        block->slots[i][0] = static_cast<uint8_t>(i + 1);
    block->next = nullptr;
    block->freeHead = 0;
    block->freeCount = ChunkStateBlock::kSlotCount;
    return block;
}

// A counter with a semaphore behind it: uncontended locks never touch the semaphore.
class ChunkStateLock
{
public:
    void Lock()
    {
        // The count includes the holder and the waiters. The first thread brings it to 1 and goes
        // on; a second brings it to 2 and sleeps. A thread that locks twice would wait for itself.
        if (m_Count.fetch_add(1, std::memory_order_acquire) + 1 != 1)
            m_Semaphore.acquire();
    }
    void Unlock()
    {
        // A count still above zero means somebody waits or is about to, so one permit is handed
        // over. The semaphore keeps the permit if the waiter has not reached acquire yet.
        if (m_Count.fetch_sub(1, std::memory_order_release) - 1 != 0)
            m_Semaphore.release();
    }

private:
    std::atomic<int> m_Count{0};
    std::counting_semaphore<> m_Semaphore{0};
};

struct ChunkStateLockScope
{
    explicit ChunkStateLockScope(ChunkStateLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~ChunkStateLockScope() { m_Lock.Unlock(); }
    ChunkStateLock& m_Lock;
};

ChunkStateLock s_ChunkStateLock;
ChunkStatePool* s_ChunkStatePool = nullptr;
// The number of living GenericDynamicVBO instances; the pool exists exactly while it is above
// zero.
int s_ChunkStatePoolUsers = 0;
// Owns the records in use. Chunk handles only point into it, and the records of all instances are
// mixed in this one list.
DynamicVBOChunkState* s_ChunkStateList = nullptr;
uint32_t s_DynamicVBOFrame = 0;

// Answers raw memory, in which the caller constructs the record. The caller must hold
// s_ChunkStateLock.
void* AllocateChunkStateSlot(ChunkStatePool& pool)
{
    ChunkStateBlock* block = pool.allocationBlock;
    if (block == nullptr || block->freeCount == 0)
    {
        ChunkStateBlock* last = nullptr;
        // The loop reaches the end only when every block is full, and then last is the tail to
        // which the new block is attached.
        for (block = pool.first; block != nullptr && block->freeCount == 0; block = block->next)
            last = block;
        if (block == nullptr)
        {
            block = NewChunkStateBlock();
            if (last == nullptr)
                pool.first = block;
            else
                last->next = block;
        }
    }
    pool.allocationBlock = block;
    const uint8_t slot = block->freeHead;
    // A free slot's first byte is the link, so it must be read before the caller builds a record
    // over it.
    block->freeHead = block->slots[slot][0];
    --block->freeCount;
    ++pool.liveCount;
    return block->slots[slot];
}

bool BlockHoldsSlot(const ChunkStateBlock* block, const void* slot)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(slot);
    const uint8_t* first = reinterpret_cast<const uint8_t*>(block->slots);
    return bytes >= first && bytes < first + sizeof(block->slots);
}

// Tries the block of the previous free first and then searches them all; a pointer that lies in no
// block is ignored. The caller must hold s_ChunkStateLock.
void FreeChunkStateSlot(ChunkStatePool& pool, void* slot)
{
    ChunkStateBlock* block = pool.freeBlock;
    if (block == nullptr || !BlockHoldsSlot(block, slot))
        for (block = pool.first; block != nullptr && !BlockHoldsSlot(block, slot); block = block->next) {}
    if (block == nullptr)
        return;
    pool.freeBlock = block;
    // Turns the address back into a slot number: 128 bytes into the block is slot 2. The slot goes
    // to the front of the free list and is the block's next to be reused.
    const uint8_t index = static_cast<uint8_t>((static_cast<uint8_t*>(slot) - reinterpret_cast<uint8_t*>(block->slots)) / 64);
    block->slots[index][0] = block->freeHead;
    block->freeHead = index;
    ++block->freeCount;
    --pool.liveCount;
}

void FreeChunkStateRecord(DynamicVBOChunkState* state)
{
    // The record was built with placement new, so its destructor is called by hand, and before the
    // slot is freed, since freeing overwrites the first byte.
    state->~DynamicVBOChunkState();
    FreeChunkStateSlot(*s_ChunkStatePool, state);
}
}

bool DynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle)
{
    // A handle that already has a record keeps it, and the values below replace the old ones.
    if (handle.state == nullptr)
        handle.state = NewChunkState();
    if (handle.state == nullptr)
    {
        handle.vertices = nullptr;
        handle.indices = nullptr;
        m_InChunk = false;
        return false;
    }
    DynamicVBOChunkState& state = *handle.state;
    state.stride = stride;
    state.topology = topology;
    state.vertexCount = vertexCount;
    state.indexCount = indexCount;
    // Fixed at request time and not derived again from the released count, so an indexed chunk
    // released with zero indices draws nothing instead of being drawn unindexed.
    state.indexed = indexCount != 0;
    const uint32_t vertexBytes = vertexCount * stride;
    uint32_t indexBytes = indexCount * 2;
    bool success = true;
    if (topology == kPrimitiveQuads && !gGraphicsCaps.hasNativeQuads)
    {
        // Without native quads the caller writes quad indices into CPU memory, and device index
        // memory is taken only on release. There is one scratch array per DynamicVBO, so a second
        // such chunk must not be opened before the first is released.
        m_ScratchIndices.resize(indexCount);
        handle.indices = m_ScratchIndices.data();
        indexBytes = 0;
        success = indexCount == 0 || handle.indices != nullptr;
    }
    if (success && vertexBytes != 0)
    {
        handle.vertices = GetVertexMemory(vertexBytes, handle);
        success = handle.vertices != nullptr;
    }
    if (success && indexBytes != 0)
    {
        handle.indices = static_cast<uint16_t*>(GetIndexMemory(indexBytes, handle));
        success = handle.indices != nullptr;
    }
    if (!success)
    {
        // Vertex memory may have been obtained before the index memory failed. Releasing with zero
        // counts ends that write and leaves the write positions where they were.
        ReleaseChunkImpl(handle, 0, 0);
        handle.vertices = nullptr;
        handle.indices = nullptr;
    }
    m_InChunk = success;
    return success;
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    if (handle.state == nullptr)
        return;
    DynamicVBOChunkState& state = *handle.state;
    // The counts are what the caller really wrote and may be smaller than those requested.
    state.vertexCount = vertexCount;
    state.indexCount = indexCount;
    if (state.topology == kPrimitiveQuads && !gGraphicsCaps.hasNativeQuads)
    {
        // Must run before ReleaseChunkImpl: it takes the index memory that call closes, and
        // changes state.indexCount, for instance from 8 quad corners to 12 triangle indices.
        ConvertQuadsToTriangles(handle);
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<uint16_t>().swap(m_ScratchIndices);
    }
    ReleaseChunkImpl(handle, state.vertexCount, state.indexCount);
    m_InChunk = false;
}

void DynamicVBO::ConvertQuadsToTriangles(DynamicVBOChunkHandle& handle)
{
    DynamicVBOChunkState& state = *handle.state;
    const uint32_t count = state.indexed ? state.indexCount : state.vertexCount;
    // The topology stays quads here, which does no harm: DrawChunk skips a chunk with a zero
    // count.
    if (count == 0)
        return;
    const uint32_t quads = count / 4;
    // Six 16-bit indices per quad make 12 bytes.
    uint16_t* indices = static_cast<uint16_t*>(GetIndexMemory(quads * 12, handle));
    if (indices == nullptr)
    {
        // Indexed with zero indices is the state DrawChunk skips, so a chunk whose index memory
        // failed is dropped instead of being drawn as quads.
        state.indexCount = 0;
        state.indexed = true;
        return;
    }
    for (uint32_t quad = 0; quad < quads; ++quad)
    {
        uint16_t corners[4];
        // Unindexed quads use their vertices in order: quad 1 has corners 4 5 6 7 and becomes 4 5
        // 6, 4 6 7.
        for (uint32_t corner = 0; corner < 4; ++corner)
            corners[corner] = state.indexed ? m_ScratchIndices[quad * 4 + corner] : static_cast<uint16_t>(quad * 4 + corner);
        const uint16_t triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
        for (int i = 0; i < 6; ++i)
            indices[quad * 6 + i] = triangles[i];
    }
    handle.indices = indices;
    state.indexCount = quads * 6;
    state.topology = kPrimitiveTriangles;
    state.indexed = true;
}

// A stride or count of zero means the chunk's own value. The record is only read, so a released
// chunk can be drawn several times with different ranges.
void DynamicVBO::DrawChunk(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration, uint32_t stride,
                           uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndexByte, uint32_t indexCount)
{
    if (handle.state == nullptr)
        return;
    const DynamicVBOChunkState& state = *handle.state;
    if ((state.indexed && state.indexCount == 0) || state.vertexCount == 0)
        return;
    DrawBuffersRange range;
    range.topology = state.topology;
    if (state.indexed)
    {
        // firstIndex carries a byte offset here, not a number of indices; DrawChunkImpl adds the
        // chunk's own byte offset to it.
        range.firstIndex = static_cast<int32_t>(firstIndexByte);
        range.indexCount = static_cast<int32_t>(indexCount != 0 ? indexCount : state.indexCount);
        range.baseVertex = static_cast<int32_t>(firstVertex);
        range.firstVertex = 0;
    }
    else
        range.firstVertex = static_cast<int32_t>(firstVertex);
    range.vertexCount = static_cast<int32_t>(vertexCount != 0 ? vertexCount : state.vertexCount);
    range.instanceCount = 0;
    DrawChunkImpl(handle, channels, declaration, range, stride != 0 ? stride : state.stride);
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, int bufferMode, uint32_t minVertexBytes, uint32_t minIndexBytes)
    : m_Device(device)
    , m_BufferMode(bufferMode)
    , m_MinVertexBytes(minVertexBytes)
    , m_MinIndexBytes(minIndexBytes)
{
    m_VertexBuffers.reserve(8);
    m_IndexBuffers.reserve(8);
    ChunkStateLockScope lock(s_ChunkStateLock);
    if (s_ChunkStatePool == nullptr)
        s_ChunkStatePool = ORLEN_NEW(ChunkStatePool, kMemGfxDevice)();
    ++s_ChunkStatePoolUsers;
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    for (VertexBuffer* buffer : m_VertexBuffers)
        m_Device.DeleteVertexBuffer(buffer);
    for (IndexBuffer* buffer : m_IndexBuffers)
        m_Device.DeleteIndexBuffer(buffer);
    ChunkStateLockScope lock(s_ChunkStateLock);
    // The pool and the list are shared: only the last instance may take them down, or the chunks
    // of another instance would be freed under it.
    if (--s_ChunkStatePoolUsers > 0)
        return;
    // The records go before the blocks, because freeing a record still writes into the block that
    // holds it.
    for (DynamicVBOChunkState* state = s_ChunkStateList; state != nullptr;)
    {
        DynamicVBOChunkState* next = state->next;
        FreeChunkStateRecord(state);
        state = next;
    }
    s_ChunkStateList = nullptr;
    for (ChunkStateBlock* block = s_ChunkStatePool->first; block != nullptr;)
    {
        ChunkStateBlock* next = block->next;
        ORLEN_FREE(kMemGfxDevice, block);
        block = next;
    }
    ORLEN_DELETE(s_ChunkStatePool, kMemGfxDevice);
    s_ChunkStatePool = nullptr;
}

size_t GenericDynamicVBO::CountLiveChunkStates()
{
    ChunkStateLockScope lock(s_ChunkStateLock);
    return s_ChunkStatePool != nullptr ? s_ChunkStatePool->liveCount : 0;
}

uint32_t GenericDynamicVBO::GetFrameCounter() { return s_DynamicVBOFrame; }

bool GenericDynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle)
{
    const bool success = DynamicVBO::GetChunk(stride, vertexCount, indexCount, topology, handle);
    // The stamp is what lets EndFrame recycle the record, so it is set only once the chunk has
    // been obtained.
    if (success)
        handle.state->frameStamp = s_DynamicVBOFrame;
    return success;
}

DynamicVBOChunkState* GenericDynamicVBO::NewChunkState()
{
    ChunkStateLockScope lock(s_ChunkStateLock);
    // Taking the slot and linking the record happen under the same lock, so another thread's
    // EndFrame cannot meet a half-linked list.
    DynamicVBOChunkState* state = new (AllocateChunkStateSlot(*s_ChunkStatePool)) DynamicVBOChunkState();
    state->next = s_ChunkStateList;
    s_ChunkStateList = state;
    return state;
}

void GenericDynamicVBO::EndFrame()
{
    {
        ChunkStateLockScope lock(s_ChunkStateLock);
        // Holds the address of the pointer that leads to the current record, so the head and a
        // middle record are unlinked by the same assignment.
        DynamicVBOChunkState** link = &s_ChunkStateList;
        while (*link != nullptr)
        {
            DynamicVBOChunkState* state = *link;
            // Stamp 0xFFFFFFFF: never obtained successfully, still held by its producer.
            if (state->frameStamp != 0xFFFFFFFFu && state->frameStamp <= s_DynamicVBOFrame)
            {
                *link = state->next;
                FreeChunkStateRecord(state);
            }
            else
                link = &state->next;
        }
    }
    // -1 means no buffer has been chosen yet and stays. Otherwise the position goes back to the
    // first buffer; the buffers themselves are kept for the next frame.
    if (m_CurrentVertexBuffer != -1)
        m_CurrentVertexBuffer = 0;
    if (m_CurrentIndexBuffer != -1)
        m_CurrentIndexBuffer = 0;
    m_VertexWritePosition = 0;
    m_IndexWritePosition = 0;
    // Wraps from 0xFFFFFFFE to 0, because 0xFFFFFFFF is the stamp of a record that was never
    // obtained.
    s_DynamicVBOFrame = s_DynamicVBOFrame >= 0xFFFFFFFEu ? 0 : s_DynamicVBOFrame + 1;
}

// Answers the new size, or 0 to keep the buffer. Modes 1 and 4 want the exact size and so also
// shrink; the others grow to a power of two, so 5000 bytes needed over a current 4096 give 8192.
uint32_t GenericDynamicVBO::ComputeDynamicBufferSize(uint64_t currentSize, uint32_t needed) const
{
    if (m_BufferMode == 1 || m_BufferMode == 4)
        return currentSize != needed ? needed : 0;
    if (currentSize >= needed)
        return 0;
    uint32_t size = 1;
    while (size < needed)
        size <<= 1;
    return size;
}

template<class Buffer>
int64_t GenericDynamicVBO::ChooseBuffer(std::vector<Buffer*>& buffers, int64_t& current, uint32_t& position, uint32_t bytes, uint32_t stride, bool isIndex)
{
    // Mode 2 places chunks one after another in a buffer until one no longer fits; every other
    // mode moves to the next buffer for each chunk.
    if (m_BufferMode == 2)
    {
        if (current == -1)
            current = 0;
        else
        {
            // Rounds up to a whole number of strides, because a draw addresses the chunk by vertex
            // index: position 100 with stride 24 becomes 120, which is vertex 5.
            if (stride != 0)
                position = (position + stride - 1) / stride * stride;
            // The comparison is strict, so a chunk that would end exactly at the buffer's end also
            // moves on. The sum is made in 64 bits so that it cannot wrap.
            if (!(static_cast<uint64_t>(position) + bytes < buffers[static_cast<size_t>(current)]->size))
            {
                ++current;
                position = 0;
            }
        }
    }
    else
    {
        ++current;
        position = 0;
    }
    if (static_cast<size_t>(current) >= buffers.size())
    {
        Buffer* created = nullptr;
        if constexpr (std::is_same_v<Buffer, VertexBuffer>)
            created = m_Device.CreateVertexBuffer();
        else
            created = m_Device.CreateIndexBuffer();
        if (created == nullptr)
        {
            // Takes the step back, so that the next request tries the same place again and current
            // does not point past the list.
            --current;
            return -1;
        }
        buffers.push_back(created);
        current = static_cast<int64_t>(buffers.size()) - 1;
    }
    Buffer* buffer = buffers[static_cast<size_t>(current)];
    const uint32_t needed = std::max(isIndex ? m_MinIndexBytes : m_MinVertexBytes, bytes);
    const uint32_t newSize = ComputeDynamicBufferSize(buffer->size, needed);
    if (newSize != 0)
    {
        if constexpr (std::is_same_v<Buffer, VertexBuffer>)
            m_Device.UpdateVertexBuffer(buffer, static_cast<uint32_t>(m_BufferMode), 1, newSize, nullptr, 0);
        else
            m_Device.UpdateIndexBuffer(buffer, static_cast<uint32_t>(m_BufferMode), 1, newSize, nullptr, 0);
    }
    // The buffer's size shows whether the resize took effect. If it is still too small, -1 becomes
    // a null pointer and GetChunk fails.
    if (buffer->size < needed)
        return -1;
    return current;
}

void* GenericDynamicVBO::GetVertexMemory(uint32_t bytes, DynamicVBOChunkHandle& handle)
{
    const int64_t index = ChooseBuffer(m_VertexBuffers, m_CurrentVertexBuffer, m_VertexWritePosition, bytes, handle.state->stride, false);
    if (index < 0)
        return nullptr;
    VertexBuffer* buffer = m_VertexBuffers[static_cast<size_t>(index)];
    // Recorded before the write begins, so ReleaseChunkImpl knows which buffer to close. The write
    // position moves only on release, so an instance can have just one chunk open at a time.
    handle.state->vertexBuffer = buffer;
    return m_Device.BeginVertexBufferWrite(buffer, m_VertexWritePosition, bytes);
}

void* GenericDynamicVBO::GetIndexMemory(uint32_t bytes, DynamicVBOChunkHandle& handle)
{
    const int64_t index = ChooseBuffer(m_IndexBuffers, m_CurrentIndexBuffer, m_IndexWritePosition, bytes, handle.state->stride, true);
    if (index < 0)
        return nullptr;
    IndexBuffer* buffer = m_IndexBuffers[static_cast<size_t>(index)];
    handle.state->indexBuffer = buffer;
    return m_Device.BeginIndexBufferWrite(buffer, m_IndexWritePosition, bytes);
}

void GenericDynamicVBO::ReleaseChunkImpl(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    DynamicVBOChunkState& state = *handle.state;
    const uint32_t vertexBytes = state.stride * vertexCount;
    // The offset is stored before the position moves on, and it moves by the bytes used, not those
    // requested: 100 of 300 vertices at stride 24 advance it by 2400, and the rest is free for the
    // next chunk.
    state.vertexByteOffset = m_VertexWritePosition;
    m_VertexWritePosition += vertexBytes;
    state.indexByteOffset = m_IndexWritePosition;
    m_IndexWritePosition += 2 * indexCount;
    // Either buffer can be null: a chunk without indices has no index buffer, and a failed request
    // may have neither.
    if (state.vertexBuffer != nullptr)
        m_Device.EndVertexBufferWrite(state.vertexBuffer, vertexBytes);
    if (state.indexBuffer != nullptr)
        m_Device.EndIndexBufferWrite(state.indexBuffer, 2 * indexCount);
}

void GenericDynamicVBO::DrawChunkImpl(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration,
                                      const DrawBuffersRange& incoming, uint32_t stride)
{
    const DynamicVBOChunkState& state = *handle.state;
    DrawBuffersRange range = incoming;
    // The chunk's byte offset becomes a vertex index of its own before the caller's vertex index is
    // added; adding bytes to vertices would shift every chunk after the first.
    const uint32_t offsetVertices = stride != 0 ? (state.vertexByteOffset + stride - 1) / stride : 0;
    // With a vertex offset of 2400 bytes and stride 24, the chunk starts at vertex 100. Indices
    // count from the chunk's start, so indexed draws shift baseVertex by 100, and unindexed ones
    // shift firstVertex.
    if (state.indexBuffer != nullptr)
    {
        range.firstIndex += static_cast<int32_t>(state.indexByteOffset);
        range.baseVertex = static_cast<int32_t>(offsetVertices + static_cast<uint32_t>(range.baseVertex));
    }
    else
        range.firstVertex = static_cast<int32_t>(offsetVertices + static_cast<uint32_t>(range.firstVertex));
    VertexStreamSource stream;
    stream.buffer = state.vertexBuffer;
    stream.stride = stride;
    m_Device.DrawBuffers(state.indexBuffer, &stream, 1, &range, 1, declaration, channels);
}
