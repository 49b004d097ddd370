#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class GfxDevice;

// One chunk's record, from the process-wide pool; lives until the end of the frame it was used in.
struct DynamicVBOChunkState
{
    bool indexed = false;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int32_t topology = -1;
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
    uint32_t frameStamp = 0xFFFFFFFFu;
    uint32_t vertexByteOffset = 0;
    uint32_t indexByteOffset = 0;
    DynamicVBOChunkState* next = nullptr;
};
static_assert(sizeof(DynamicVBOChunkState) <= 64);

// What a producer holds of its chunk; zeroed before its first use in a frame.
struct DynamicVBOChunkHandle
{
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    DynamicVBOChunkState* state = nullptr;
};

// Short-lived vertex and index space for geometry made anew every frame: get a chunk, write it,
// release it with the counts written, draw it any number of times before the frame ends.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    // False (both pointers null) when no space could be had; the caller skips its geometry.
    virtual bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle);
    virtual void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount);
    // Zero stride, vertex or index counts mean the chunk's own; firstVertex is the base vertex of an
    // indexed chunk.
    virtual void DrawChunk(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration, uint32_t stride = 0,
                           uint32_t firstVertex = 0, uint32_t vertexCount = 0, uint32_t firstIndexByte = 0, uint32_t indexCount = 0);
    virtual void EndFrame() {}
    virtual DynamicVBOChunkState* NewChunkState() { return nullptr; }
    bool IsInChunk() const { return m_InChunk; }

protected:
    virtual void* GetVertexMemory(uint32_t bytes, DynamicVBOChunkHandle& handle) = 0;
    virtual void* GetIndexMemory(uint32_t bytes, DynamicVBOChunkHandle& handle) = 0;
    virtual void DrawChunkImpl(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration,
                               const DrawBuffersRange& range, uint32_t stride) = 0;
    virtual void ReleaseChunkImpl(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) = 0;

    // Quads drawn as triangles: indices gathered here, turned into triangles at release.
    std::vector<uint16_t> m_ScratchIndices;
    bool m_InChunk = false;

private:
    void ConvertQuadsToTriangles(DynamicVBOChunkHandle& handle);
};

// The dynamic buffer over the device's own vertex and index buffers. Mode 1: every chunk takes a
// buffer of its own, re-specified to the size asked; mode 2: chunks follow one another in a buffer
// that grows to powers of two.
class GenericDynamicVBO : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, int bufferMode, uint32_t minVertexBytes, uint32_t minIndexBytes);
    ~GenericDynamicVBO() override;
    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle) override;
    void EndFrame() override;
    DynamicVBOChunkState* NewChunkState() override;

    size_t GetVertexBufferCount() const { return m_VertexBuffers.size(); }
    VertexBuffer* GetVertexBuffer(size_t index) const { return m_VertexBuffers[index]; }
    // Chunk states taken from the pool and not yet returned (every instance together).
    static size_t CountLiveChunkStates();
    static uint32_t GetFrameCounter();

protected:
    void* GetVertexMemory(uint32_t bytes, DynamicVBOChunkHandle& handle) override;
    void* GetIndexMemory(uint32_t bytes, DynamicVBOChunkHandle& handle) override;
    void DrawChunkImpl(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration,
                       const DrawBuffersRange& range, uint32_t stride) override;
    void ReleaseChunkImpl(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;

private:
    uint32_t ComputeDynamicBufferSize(uint64_t currentSize, uint32_t needed) const;
    // Picks the buffer for the next write and answers its index; -1 when the device gave none.
    template<class Buffer>
    int64_t ChooseBuffer(std::vector<Buffer*>& buffers, int64_t& current, uint32_t& position, uint32_t bytes, uint32_t stride, bool isIndex);

    GfxDevice& m_Device;
    int32_t m_BufferMode;
    std::vector<VertexBuffer*> m_VertexBuffers;
    std::vector<IndexBuffer*> m_IndexBuffers;
    uint32_t m_VertexWritePosition = 0;
    uint32_t m_IndexWritePosition = 0;
    int64_t m_CurrentVertexBuffer = -1;
    int64_t m_CurrentIndexBuffer = -1;
    uint32_t m_MinVertexBytes;
    uint32_t m_MinIndexBytes;
};
