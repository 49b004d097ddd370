#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/VertexDeclaration.h"

class BufferManagerGLES;

// What a GL buffer holds; selects the GL usage and the binding point its uploads go through.
enum BufferUsageClassGLES : uint32_t
{
    kBufferStaticVertex = 0,
    kBufferDynamicVertex = 1,
    kBufferStreamOutVertex = 2, // written by the GPU; storage at once
    kBufferStaticIndex = 3,
    kBufferDynamicIndex = 4,
    kBufferUnusedClass = 5,
    kBufferUniform = 6,
    kBufferCompute = 7,
    kBufferCounter = 8,
    kBufferUsageClassCount = 9,
};

// The API layer's binding-point index for a class: 0 element array, 1 array, 2 copy write;
// 0xDEADDEAD for a class above 8.
uint32_t GetBufferBindingPointGLES(uint32_t usageClass);

// One GL buffer object. In flight while drawn in the last four frames: then it is never
// rewritten, a rewrite takes another buffer from the pool.
class DataBufferGLES
{
public:
    DataBufferGLES(BufferManagerGLES& manager, int size, uint32_t usageClass);
    // Deletes the GL buffer.
    ~DataBufferGLES();
    // Forgets the GL name without deleting it (the context that owned it is gone).
    void ForgetName() { m_Name = 0; }

    void AllocateStorage(int size, const void* data);
    void EnsureStorage(int size);
    void Upload(int offset, int size, const void* data);
    void* Map(int offset, int size, uint32_t access);
    void Flush(int offset, int size);
    void Unmap();
    void CopyTo(DataBufferGLES& destination, int sourceOffset, int destinationOffset, int size);
    void MarkDrawn();
    void MarkWritten();
    bool IsInFlight() const;

    uint32_t GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    uint32_t GetUsageClass() const { return m_UsageClass; }
    uint32_t GetGLUsage() const { return m_GLUsage; }
    bool HasStorage() const { return m_HasStorage; }
    uint32_t GetDrawnFrame() const { return m_DrawnFrame; }
    uint32_t GetWrittenFrame() const { return m_WrittenFrame; }

private:
    int BindingPoint() const { return static_cast<int>(GetBufferBindingPointGLES(m_UsageClass)); }

    BufferManagerGLES& m_Manager;
    uint32_t m_Name = 0;
    int32_t m_Size;
    uint32_t m_UsageClass;
    uint32_t m_GLUsage;
    bool m_HasStorage = false;
    bool m_MappedForReading = false;
    uint32_t m_AllocatedFrame = 0;
    uint32_t m_WrittenFrame = 0;
    uint32_t m_DrawnFrame = 0;
};

// The pool of GL buffers: released buffers wait while in flight, then wait in their class's free
// list for reuse, and idle ones are deleted, larger ones sooner.
class BufferManagerGLES
{
public:
    ~BufferManagerGLES();
    // A free buffer of the class of at least size and less than twice size, else a new one (its
    // storage comes later).
    DataBufferGLES* Acquire(int size, uint32_t usageClass);
    void Release(DataBufferGLES* buffer);
    // Once per frame, from the device's EndFrame.
    void AdvanceFrame();
    // Context loss: every pooled buffer is freed without deleting its GL name.
    void ForgetAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(uint32_t usageClass) const { return m_Free[usageClass].size(); }
    bool IsFree(const DataBufferGLES* buffer) const;

private:
    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES*> m_Pending;
    std::multimap<int, DataBufferGLES*> m_Free[kBufferUsageClassCount];
};

// The process's buffer manager, created on first use; the device destroys it.
BufferManagerGLES& GetBufferManagerGLES();
void DestroyBufferManagerGLES();

// An index or vertex buffer of the device: the GL buffer it holds, its class and the CPU staging of
// writes when buffers cannot be mapped.
template<class Base>
class DrawBufferGLES : public Base
{
public:
    ~DrawBufferGLES() override;
    void Update(uint32_t usage, uint32_t updateMode, size_t size, const void* data);
    void* BeginWrite(size_t offset, size_t size);
    void EndWrite(size_t bytesWritten);
    DataBufferGLES* GetDataBuffer() const { return m_Buffer; }
    // Context loss: frees the GL buffer without deleting its name and holds nothing (size 0) until
    // the owner updates it again.
    void ForgetDataBuffer();
    uint32_t GetUsageClass() const { return m_UsageClass; }
    // Engine usage to class.
    static uint32_t MapUsage(uint32_t usage);

private:
    void EnsureBuffer(int size);
    void ReleaseBuffer();

    DataBufferGLES* m_Buffer = nullptr;
    uint32_t m_UsageClass = MapUsage(0);
    std::vector<uint8_t> m_Staging;
    bool m_Mapped = false;
    size_t m_WriteOffset = 0;
};
using IndexBufferGLES = DrawBufferGLES<IndexBuffer>;
using VertexBufferGLES = DrawBufferGLES<VertexBuffer>;

// A vertex layout as the attribute set-up reads it at draw time.
class VertexDeclarationGLES : public VertexDeclaration
{
public:
    explicit VertexDeclarationGLES(const VertexChannelLayout& layout) : m_Layout(layout) {}
    const VertexChannelLayout& GetLayout() const { return m_Layout; }

private:
    VertexChannelLayout m_Layout;
};

class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheGLES() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
