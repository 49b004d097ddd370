#pragma once
#include <cstdint>
#include "Platform/Metal/Resources.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/VertexDeclaration.h"

// A new buffer: with the bytes when given, else uninitialised.
mtl::BufferRef MetalNewBuffer(const void* bytes, size_t length);
// The buffer's contents from the offset on.
void* MetalBufferContents(const mtl::BufferRef& buffer, size_t offset);
// The buffer itself when it has the length and nothing forces a new one (the bytes, when given,
// are copied in); otherwise a new buffer replaces it. length receives the buffer's length.
mtl::BufferRef MetalUpdateBuffer(mtl::BufferRef buffer, bool forceNew, const void* bytes, size_t& length);

// The index and vertex buffers over Metal buffers. A static buffer (usage 0) uses one copy and
// gets a new one on every update; a buffer that changes often keeps three copies and moves to the
// next the first time it is written in a frame, so the GPU can go on reading the copies of the
// frames before. A copy the GPU may still read is replaced by a new one rather than written.
template<class Base>
class BufferMetalImpl : public Base
{
public:
    int32_t usageMode = 0;
    int32_t callerValue = 0;
    uint64_t byteSize = 0;
    mtl::BufferRef buffers[3];
    bool dynamic = false;
    int32_t currentIndex = 0;
    uint32_t lastAdvanceFrame = 0;
    // The last frame whose committed work may read each copy (-1: none), and the frame the
    // current copy became current in: a copy is free once that frame has completed.
    int64_t lastCommittedUse[3] = {-1, -1, -1};
    uint32_t currentSince = 0;

    const mtl::BufferRef& GetCurrentBuffer() const { return buffers[currentIndex]; }
    void Update(int32_t usage, int32_t value, size_t size, const void* data);
    // Answers the contents of the copy to write this frame from the offset on.
    void* BeginWrite(size_t offset);
    // The current copy becomes a new, uninitialised buffer of the recorded size.
    void ReplaceCurrentBuffer();
    // Whether a committed command buffer that may still run reads the copy.
    bool IsCopyInUse(int copy) const;

private:
    int64_t GetLastCommittedUse(int copy) const;
    void MakeCurrent(int copy);
};
using IndexBufferMetal = BufferMetalImpl<IndexBuffer>;
using VertexBufferMetal = BufferMetalImpl<VertexBuffer>;

// The channel descriptions of one vertex layout; pipeline creation reads them.
class VertexDeclarationMetal : public VertexDeclaration
{
public:
    explicit VertexDeclarationMetal(const VertexChannelLayout& layout) : m_Layout(layout) {}
    const ChannelInfo& GetChannel(int channel) const { return m_Layout.channels[channel]; }
    const VertexChannelLayout& GetLayout() const { return m_Layout; }

private:
    VertexChannelLayout m_Layout;
};

class VertexDeclarationCacheMetal : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheMetal() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
