/*
 * Creates, fills and deletes Metal index and vertex buffers. A dynamic buffer keeps three copies:
 * the first write of a frame moves on to the next copy, and frame numbers shared through the Metal
 * context tell whether the GPU may still read it, in which case a fresh allocation takes its
 * place. The device methods add null and range checks, linking, size bookkeeping and upload
 * statistics around this.
 */
#include <cstring>
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

mtl::BufferRef MetalNewBuffer(const void* bytes, size_t length)
{
    const mtl::DeviceRef& device = GetMetalContext().device;
    if (device == nullptr)
        return nullptr;
    return bytes != nullptr ? device->NewBufferWithBytes(bytes, length, 0) : device->NewBufferWithLength(length, 0);
}

void* MetalBufferContents(const mtl::BufferRef& buffer, size_t offset)
{
    return buffer != nullptr ? static_cast<uint8_t*>(buffer->GetContents()) + offset : nullptr;
}

// Reuses the buffer only when its length matches exactly and no replacement is forced; otherwise
// it allocates. length is input and output: it comes back as the real length of the new buffer, or
// 0 if the allocation failed. Null bytes on the reuse path leave the old contents in place.
mtl::BufferRef MetalUpdateBuffer(mtl::BufferRef buffer, bool forceNew, const void* bytes, size_t& length)
{
    if (buffer != nullptr && buffer->GetLength() == length && !forceNew)
    {
        if (bytes != nullptr && length != 0)
            std::memcpy(buffer->GetContents(), bytes, length);
        return buffer;
    }
    buffer = MetalNewBuffer(bytes, length);
    length = buffer != nullptr ? buffer->GetLength() : 0;
    return buffer;
}

template<class Base>
void BufferMetalImpl<Base>::Update(int32_t usage, int32_t value, size_t size, const void* data)
{
    const bool forceNew = usage != usageMode || (usage != 1 && usage != 2);
    const int copies = usage != 0 ? 3 : 1;
    for (int copy = 0; copy < copies; ++copy)
    {
        // A copy the GPU may still read is replaced rather than written.
        const bool replace = forceNew || IsCopyInUse(copy);
        size_t length = size;
        // Compared by address only. The old buffer is still referenced while its replacement is
        // allocated, so the new one cannot turn up at the same address and keep a stale use mark.
        const mtl::Buffer* before = buffers[copy].get();
        buffers[copy] = MetalUpdateBuffer(buffers[copy], replace, data, length);
        byteSize = length;
        if (buffers[copy].get() != before)
            lastCommittedUse[copy] = -1;
    }
    if (usage == 0)
    {
        buffers[1] = nullptr;
        buffers[2] = nullptr;
        lastCommittedUse[1] = lastCommittedUse[2] = -1;
        MakeCurrent(0);
    }
    usageMode = usage;
    dynamic = usage != 0;
    callerValue = value;
}

// Advances at most once per frame, from 0 to 1 to 2 and back to 0, so several writes in one frame
// land in the same copy. The copy moved to holds its own last contents, not those of the copy just
// left. The pointer is null when there is no buffer.
template<class Base>
void* BufferMetalImpl<Base>::BeginWrite(size_t offset)
{
    const uint32_t frame = GetMetalContext().frameCounter.load(std::memory_order_acquire);
    if (dynamic && frame != lastAdvanceFrame)
    {
        lastAdvanceFrame = frame;
        MakeCurrent((currentIndex + 1) % 3);
        // More frames in flight than copies: this one moves to a new buffer with its contents.
        if (IsCopyInUse(currentIndex))
        {
            const mtl::BufferRef busy = buffers[currentIndex];
            buffers[currentIndex] = MetalNewBuffer(busy != nullptr ? busy->GetContents() : nullptr, size_t(byteSize));
            lastCommittedUse[currentIndex] = -1;
        }
    }
    return MetalBufferContents(buffers[currentIndex], offset);
}

// For the current copy the stored mark may be out of date, so it is worked out: current since
// frame 10 and asked in frame 12, it was last used by frame 11. Asked in frame 10 itself, the mark
// from its earlier turn still holds.
template<class Base>
int64_t BufferMetalImpl<Base>::GetLastCommittedUse(int copy) const
{
    if (copy != currentIndex)
        return lastCommittedUse[copy];
    // Draws of the frames before this one read the current copy since it became current.
    const uint32_t frame = GetMetalContext().frameCounter.load(std::memory_order_acquire);
    return currentSince != frame ? int64_t(frame) - 1 : lastCommittedUse[copy];
}

template<class Base>
void BufferMetalImpl<Base>::MakeCurrent(int copy)
{
    // Must come before the index changes: the outgoing copy's last use is derived from
    // currentIndex and currentSince, which the next lines overwrite.
    lastCommittedUse[currentIndex] = GetLastCommittedUse(currentIndex);
    currentIndex = copy;
    currentSince = GetMetalContext().frameCounter.load(std::memory_order_acquire);
}

template<class Base>
bool BufferMetalImpl<Base>::IsCopyInUse(int copy) const
{
    const int64_t lastUse = GetLastCommittedUse(copy);
    if (buffers[copy] == nullptr || lastUse < 0)
        return false;
    const int32_t completed = GetMetalContext().completedFrame.load(std::memory_order_acquire);
    // The signed difference keeps working when the counter wraps. A last use of 12 is busy while
    // frame 11 is the last completed, and free once 12 completes.
    return int32_t(uint32_t(lastUse) - uint32_t(completed)) > 0;
}

// The new buffer has the same size, but the old contents are not carried over. Resetting
// currentSince keeps earlier frames from being counted as users of it.
template<class Base>
void BufferMetalImpl<Base>::ReplaceCurrentBuffer()
{
    buffers[currentIndex] = MetalNewBuffer(nullptr, size_t(byteSize));
    lastCommittedUse[currentIndex] = -1;
    currentSince = GetMetalContext().frameCounter.load(std::memory_order_acquire);
}

template class BufferMetalImpl<IndexBuffer>;
template class BufferMetalImpl<VertexBuffer>;

VertexDeclaration* VertexDeclarationCacheMetal::CreateVertexDeclaration(const VertexChannelLayout& layout)
{
    return ORLEN_NEW(VertexDeclarationMetal, kMemGfxDevice)(layout);
}

void VertexDeclarationCacheMetal::DestroyVertexDeclaration(VertexDeclaration* declaration) { ORLEN_DELETE(declaration, kMemGfxDevice); }

IndexBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    auto* buffer = new IndexBufferMetal();
    LinkIndexBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    auto* buffer = new VertexBufferMetal();
    LinkVertexBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::UpdateIndexBuffer(IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t)
{
    if (buffer == nullptr)
        return;
    auto* metal = static_cast<IndexBufferMetal*>(buffer);
    metal->Update(int32_t(usage), int32_t(updateMode), size, data);
    buffer->usage = usage;
    buffer->updateMode = updateMode;
    // The real size, which is 0 after a failed allocation.
    buffer->size = metal->byteSize;
    if (data != nullptr)
    {
        ++m_Stats.Draws().indexBufferUploads;
        // Counts the bytes once, even where Update filled three copies.
        m_Stats.Draws().indexBufferUploadBytes += int32_t(size);
    }
}

void GfxDeviceMetal::UpdateVertexBuffer(VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t)
{
    if (buffer == nullptr)
        return;
    auto* metal = static_cast<VertexBufferMetal*>(buffer);
    metal->Update(int32_t(usage), int32_t(updateMode), size, data);
    buffer->usage = usage;
    buffer->updateMode = updateMode;
    buffer->size = metal->byteSize;
    if (data != nullptr)
    {
        ++m_Stats.Draws().vertexBufferUploads;
        m_Stats.Draws().vertexBufferUploadBytes += int32_t(size);
    }
}

void* GfxDeviceMetal::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    auto* metal = static_cast<IndexBufferMetal*>(buffer);
    // Subtracting after the first test avoids the overflow that offset + size could have: with 100
    // bytes, offset 60 and size 50, 50 exceeds the 40 left and the result is null.
    if (metal == nullptr || offset > metal->byteSize || size > metal->byteSize - offset)
        return nullptr;
    ++m_Stats.Draws().indexBufferUploads;
    m_Stats.Draws().indexBufferUploadBytes += int32_t(metal->byteSize);
    return metal->BeginWrite(offset);
}

void* GfxDeviceMetal::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    auto* metal = static_cast<VertexBufferMetal*>(buffer);
    if (metal == nullptr || offset > metal->byteSize || size > metal->byteSize - offset)
        return nullptr;
    ++m_Stats.Draws().vertexBufferUploads;
    m_Stats.Draws().vertexBufferUploadBytes += int32_t(metal->byteSize);
    return metal->BeginWrite(offset);
}

void GfxDeviceMetal::DeleteIndexBuffer(IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkIndexBuffer(buffer);
    delete static_cast<IndexBufferMetal*>(buffer);
}

void GfxDeviceMetal::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkVertexBuffer(buffer);
    delete static_cast<VertexBufferMetal*>(buffer);
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const ChannelInfo* channels)
{
    if (channels == nullptr)
        return nullptr;
    VertexChannelLayout layout;
    // Copies the full array, so channels has to point to as many entries as the layout holds.
    std::memcpy(layout.channels, channels, sizeof(layout.channels));
    return m_VertexDeclarations.GetVertexDeclaration(layout);
}
