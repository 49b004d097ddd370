/*
 * Manages GL buffer objects and recycles them, so that new data need not go into a buffer the GPU
 * may still be reading. An index or vertex buffer holds one data buffer at a time and trades it
 * for another when it is too small or was drawn too recently. Returned buffers wait in m_Pending
 * until they have rested, then lie in m_Free by usage class and size until they are reused or
 * trimmed. The scheme relies on AdvanceFrame marking the frames and on draws being reported
 * through MarkDrawn.
 */
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
BufferManagerGLES* s_BufferManagerGLES = nullptr;

constexpr int kElementArrayPoint = 0;
constexpr int kArrayPoint = 1;
constexpr int kCopyWritePoint = 2;

uint32_t GetGLUsageOfClass(uint32_t usageClass)
{
    switch (usageClass)
    {
        case kBufferStaticVertex: case kBufferStaticIndex: case kBufferUnusedClass: return GL_STATIC_DRAW;
        case kBufferStreamOutVertex: return GL_STATIC_COPY;
        case kBufferDynamicVertex: case kBufferDynamicIndex: case kBufferUniform: case kBufferCompute: case kBufferCounter: return GL_DYNAMIC_DRAW;
        default:
            PrintfConsole("ERROR: Invalid DataBufferGLES usage: %d", static_cast<int>(usageClass));
            return GL_DYNAMIC_DRAW;
    }
}

ApiLayerGLES& BufferApi() { return *GetCurrentApiLayerGLES(); }
}

// Off the Mali path, data goes through the copy-write point if there is one, index data included.
// That leaves the element-array binding, which belongs to the current vertex array object, alone.
// Without copy buffers, index data uses that binding and the rest the array point.
uint32_t GetBufferBindingPointGLES(uint32_t usageClass)
{
    if (usageClass >= kBufferUsageClassCount)
        return 0xDEADDEADu;
    const uint32_t copyRule = gGraphicsCaps.gl.hasCopyBuffer ? kCopyWritePoint : kArrayPoint;
    const bool vertex = usageClass == kBufferStaticVertex || usageClass == kBufferDynamicVertex;
    const bool index = usageClass == kBufferStaticIndex || usageClass == kBufferDynamicIndex;
    if (gGraphicsCaps.gl.isMaliBufferPath)
    {
        if (vertex)
            return kArrayPoint;
        if (index)
            return kElementArrayPoint;
    }
    else if (index)
        return gGraphicsCaps.gl.hasCopyBuffer ? kCopyWritePoint : kElementArrayPoint;
    return copyRule;
}

// Only a stream-out buffer gets storage at once. Others wait, so that a first Upload of the full
// size can allocate and fill in one call.
DataBufferGLES::DataBufferGLES(BufferManagerGLES& manager, int size, uint32_t usageClass)
    : m_Manager(manager)
    , m_Size(size)
    , m_UsageClass(usageClass)
    , m_GLUsage(GetGLUsageOfClass(usageClass))
    // A buffer never drawn is not in flight.
    , m_DrawnFrame(manager.GetFrame() - 4)
{
    if (usageClass == kBufferStreamOutVertex)
        AllocateStorage(size, nullptr);
}

DataBufferGLES::~DataBufferGLES()
{
    if (m_Name != 0 && GetCurrentApiLayerGLES() != nullptr)
        BufferApi().DeleteBuffer(m_Name);
}

void DataBufferGLES::AllocateStorage(int size, const void* data)
{
    ApiLayerGLES& api = BufferApi();
    if (m_Name == 0 || m_Name == kGLESNoObject)
        m_Name = api.CreateBuffer(BindingPoint(), static_cast<size_t>(size), data, m_GLUsage);
    else
        api.BufferData(m_Name, BindingPoint(), static_cast<size_t>(size), data, m_GLUsage);
    m_Size = size;
    m_AllocatedFrame = m_Manager.GetFrame();
    m_HasStorage = true;
}

// Growing allocates without data, so earlier contents are not carried over. The larger size wins:
// a buffer of 1024 bytes that has no storage yet and is asked for 256 gets 1024.
void DataBufferGLES::EnsureStorage(int size)
{
    if (!m_HasStorage || m_Size < size)
        AllocateStorage(std::max(size, m_Size), nullptr);
}

// Existing storage is not enlarged here, so offset plus size must stay within m_Size. With null
// data nothing is copied, but storage is still made and the buffer counts as written.
void DataBufferGLES::Upload(int offset, int size, const void* data)
{
    if (!m_HasStorage)
    {
        if (offset == 0 && size == m_Size)
        {
            AllocateStorage(size, data);
            MarkWritten();
            return;
        }
        AllocateStorage(m_Size, nullptr);
    }
    if (data != nullptr && size > 0)
        BufferApi().BufferSubData(m_Name, BindingPoint(), static_cast<size_t>(offset), static_cast<size_t>(size), data);
    MarkWritten();
}

void* DataBufferGLES::Map(int offset, int size, uint32_t access)
{
    EnsureStorage(offset + size);
    // Only a pure read mapping spares the buffer the MarkWritten in Unmap; access with both bits
    // counts as writing.
    m_MappedForReading = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return BufferApi().MapBuffer(m_Name, BindingPoint(), static_cast<size_t>(offset), static_cast<size_t>(size), access);
}

void DataBufferGLES::Flush(int offset, int size) { BufferApi().FlushMappedBuffer(m_Name, BindingPoint(), static_cast<size_t>(offset), static_cast<size_t>(size)); }

void DataBufferGLES::Unmap()
{
    BufferApi().UnmapBuffer(m_Name, BindingPoint());
    if (!m_MappedForReading)
        MarkWritten();
}

// Only the destination is given storage; the source must already have its own. If the destination
// has to grow, its contents outside the copied range are lost.
void DataBufferGLES::CopyTo(DataBufferGLES& destination, int sourceOffset, int destinationOffset, int size)
{
    destination.EnsureStorage(destinationOffset + size);
    BufferApi().CopyBufferSubData(m_Name, destination.m_Name, static_cast<size_t>(sourceOffset), static_cast<size_t>(destinationOffset),
                                  static_cast<size_t>(size));
    destination.MarkWritten();
}

void DataBufferGLES::MarkDrawn() { m_DrawnFrame = m_Manager.GetFrame(); }
void DataBufferGLES::MarkWritten() { m_WrittenFrame = m_Manager.GetFrame(); }
// A buffer drawn in frame 10 is in flight during frames 10 to 13 and may be rewritten from frame
// 14.
bool DataBufferGLES::IsInFlight() const { return m_Manager.GetFrame() - m_DrawnFrame < 4; }

BufferManagerGLES::~BufferManagerGLES()
{
    for (DataBufferGLES* buffer : m_Pending)
        ORLEN_DELETE(buffer, kMemGfxDevice);
    for (auto& free : m_Free)
        for (auto& [size, buffer] : free)
            ORLEN_DELETE(buffer, kMemGfxDevice);
}

// Takes the smallest rested buffer that fits, unless it is twice as large or more: a request for
// 1000 accepts 1000 to 1999. The buffer leaves the pool and belongs to the caller until Release.
// It can be larger than asked and may still hold old contents.
DataBufferGLES* BufferManagerGLES::Acquire(int size, uint32_t usageClass)
{
    if (usageClass < kBufferUsageClassCount)
    {
        std::multimap<int, DataBufferGLES*>& free = m_Free[usageClass];
        auto found = free.lower_bound(size);
        if (found != free.end() && found->first < 2 * size)
        {
            DataBufferGLES* buffer = found->second;
            free.erase(found);
            return buffer;
        }
    }
    return ORLEN_NEW(DataBufferGLES, kMemGfxDevice)(*this, size, usageClass);
}

void BufferManagerGLES::Release(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    // More than 3 frames since the last draw is the exact opposite of IsInFlight. The class is
    // tested as well because it indexes m_Free.
    if (m_Frame - buffer->GetDrawnFrame() > 3 && buffer->GetUsageClass() < kBufferUsageClassCount)
        m_Free[buffer->GetUsageClass()].emplace(buffer->GetSize(), buffer);
    else
        m_Pending.push_back(buffer);
}

void BufferManagerGLES::AdvanceFrame()
{
    ++m_Frame;
    for (size_t i = 0; i < m_Pending.size();)
    {
        DataBufferGLES* buffer = m_Pending[i];
        if (m_Frame - buffer->GetDrawnFrame() > 3 && buffer->GetUsageClass() < kBufferUsageClassCount)
        {
            m_Free[buffer->GetUsageClass()].emplace(buffer->GetSize(), buffer);
            // The last entry fills the gap, so i stays put and examines that one next. The order
            // within m_Pending is not kept.
            m_Pending[i] = m_Pending.back();
            m_Pending.pop_back();
        }
        else
            ++i;
    }
    if (m_Frame % 10 != 0)
        return;
    for (auto& free : m_Free)
        for (auto entry = free.begin(); entry != free.end();)
        {
            DataBufferGLES* buffer = entry->second;
            // Large buffers go sooner. 60000 bytes add about 10, so some 49 idle frames are
            // enough, while the cap of 50, reached near 300000 bytes, still asks for 9. As
            // trimming runs on every tenth frame only, a buffer can outlive its limit a little.
            const float idle = static_cast<float>(m_Frame - buffer->GetDrawnFrame());
            const float sizePenalty = std::min(static_cast<float>(buffer->GetSize()) * 0.00016666666f, 50.0f);
            if (idle + sizePenalty >= 59.0f)
            {
                ORLEN_DELETE(buffer, kMemGfxDevice);
                entry = free.erase(entry);
            }
            else
                ++entry;
        }
}

// ForgetName has to precede the delete, or the destructor would still pass the name to
// DeleteBuffer. Buffers held by index or vertex buffers are in neither list and need
// ForgetDataBuffer.
void BufferManagerGLES::ForgetAll()
{
    for (DataBufferGLES* buffer : m_Pending)
    {
        buffer->ForgetName();
        ORLEN_DELETE(buffer, kMemGfxDevice);
    }
    m_Pending.clear();
    for (auto& free : m_Free)
    {
        for (auto& [size, buffer] : free)
        {
            buffer->ForgetName();
            ORLEN_DELETE(buffer, kMemGfxDevice);
        }
        free.clear();
    }
}

bool BufferManagerGLES::IsFree(const DataBufferGLES* buffer) const
{
    for (const auto& free : m_Free)
        for (const auto& [size, candidate] : free)
            if (candidate == buffer)
                return true;
    return false;
}

BufferManagerGLES& GetBufferManagerGLES()
{
    if (s_BufferManagerGLES == nullptr)
        s_BufferManagerGLES = ORLEN_NEW(BufferManagerGLES, kMemGfxDevice)();
    return *s_BufferManagerGLES;
}

void DestroyBufferManagerGLES()
{
    ORLEN_DELETE(s_BufferManagerGLES, kMemGfxDevice);
    s_BufferManagerGLES = nullptr;
}

// Index buffers have no stream-out class, so usage 3 makes them dynamic.
template<class Base>
uint32_t DrawBufferGLES<Base>::MapUsage(uint32_t usage)
{
    constexpr bool isIndex = std::is_same_v<Base, IndexBuffer>;
    if (usage == 0)
        return isIndex ? kBufferStaticIndex : kBufferStaticVertex;
    if (!isIndex && usage == 3)
        return kBufferStreamOutVertex;
    return isIndex ? kBufferDynamicIndex : kBufferDynamicVertex;
}

template<class Base>
DrawBufferGLES<Base>::~DrawBufferGLES()
{
    ReleaseBuffer();
}

template<class Base>
void DrawBufferGLES<Base>::ReleaseBuffer()
{
    if (m_Buffer != nullptr)
        GetBufferManagerGLES().Release(m_Buffer);
    m_Buffer = nullptr;
}

template<class Base>
void DrawBufferGLES<Base>::ForgetDataBuffer()
{
    if (m_Buffer != nullptr)
    {
        m_Buffer->ForgetName();
        ORLEN_DELETE(m_Buffer, kMemGfxDevice);
        m_Buffer = nullptr;
    }
    this->size = 0;
    m_Mapped = false;
    std::vector<uint8_t>().swap(m_Staging);
}

// May put another object into m_Buffer, and old contents do not move along, so a pointer to the
// former data buffer must not be kept across this call.
template<class Base>
void DrawBufferGLES<Base>::EnsureBuffer(int size)
{
    if (m_Buffer != nullptr)
    {
        if (m_Buffer->GetSize() < size || m_Buffer->IsInFlight())
            ReleaseBuffer();
        else
        {
            if (m_UsageClass == kBufferStreamOutVertex)
                m_Buffer->EnsureStorage(size);
            return;
        }
    }
    m_Buffer = GetBufferManagerGLES().Acquire(size, m_UsageClass);
    if (m_UsageClass == kBufferStreamOutVertex)
        m_Buffer->EnsureStorage(size);
}

template<class Base>
void DrawBufferGLES<Base>::Update(uint32_t usage, uint32_t updateMode, size_t size, const void* data)
{
    this->updateMode = updateMode;
    if (usage != this->usage)
    {
        this->usage = usage;
        m_UsageClass = MapUsage(usage);
        // EnsureBuffer looks at size and last draw but not at the class, so a buffer of the former
        // class has to be given up here.
        ReleaseBuffer();
    }
    this->size = size;
    EnsureBuffer(static_cast<int>(size));
    m_Buffer->Upload(0, static_cast<int>(size), data);
}

template<class Base>
void* DrawBufferGLES<Base>::BeginWrite(size_t offset, size_t size)
{
    // A size of 0 means the rest of the buffer: with 1000 bytes and an offset of 300 that is 700.
    // An offset past the end gives 0 instead of wrapping round.
    if (size == 0)
        size = static_cast<size_t>(this->size) - std::min<size_t>(offset, static_cast<size_t>(this->size));
    if (gGraphicsCaps.gl.hasMapBufferRange)
    {
        EnsureBuffer(static_cast<int>(offset + size));
        // Invalidating the whole buffer would drop what earlier writes put before the offset.
        const GLbitfield invalidate = offset == 0 ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT;
        void* pointer = m_Buffer->Map(static_cast<int>(offset), static_cast<int>(size), GL_MAP_WRITE_BIT | invalidate | GL_MAP_FLUSH_EXPLICIT_BIT);
        m_Mapped = pointer != nullptr;
        return pointer;
    }
    // Without range mapping the caller writes to system memory, which EndWrite uploads. The array
    // is sized by this->size, so the written range must stay within it.
    if (m_Staging.size() < this->size)
        m_Staging.resize(static_cast<size_t>(this->size));
    m_WriteOffset = offset;
    return m_Staging.data() + offset;
}

template<class Base>
void DrawBufferGLES<Base>::EndWrite(size_t bytesWritten)
{
    if (m_Mapped)
    {
        // GL counts the flush offset from the start of the mapped range, hence 0 whatever offset
        // BeginWrite was given. With GL_MAP_FLUSH_EXPLICIT_BIT, bytes left unflushed are not sure
        // to reach the buffer.
        if (gGraphicsCaps.gl.hasMapBufferRange && bytesWritten > 0)
            m_Buffer->Flush(0, static_cast<int>(bytesWritten));
        m_Buffer->Unmap();
        m_Mapped = false;
        return;
    }
    if (gGraphicsCaps.gl.hasMapBufferRange)
        return; // the map failed: nothing was written
    EnsureBuffer(static_cast<int>(m_WriteOffset + bytesWritten));
    if (bytesWritten > 0)
        m_Buffer->Upload(static_cast<int>(m_WriteOffset), static_cast<int>(bytesWritten), m_Staging.data() + m_WriteOffset);
    // Swapping with an empty vector gives the memory back, which clear would not. Other usages
    // keep the array for their next write.
    if (this->usage == 0)
        std::vector<uint8_t>().swap(m_Staging);
}

// The member bodies above are visible in this source only, so code elsewhere links against these
// two instantiations.
template class DrawBufferGLES<IndexBuffer>;
template class DrawBufferGLES<VertexBuffer>;

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelLayout& layout)
{
    return ORLEN_NEW(VertexDeclarationGLES, kMemGfxDevice)(layout);
}

// The cast is unchecked, so the declaration must be a VertexDeclarationGLES, as
// CreateVertexDeclaration makes them.
void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    ORLEN_DELETE(static_cast<VertexDeclarationGLES*>(declaration), kMemGfxDevice);
}
