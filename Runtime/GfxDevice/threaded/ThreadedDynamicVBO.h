#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"

class GfxDeviceClient;

// The client's dynamic buffer: chunks are written into scratch memory here and cross to the real
// device's dynamic buffer as commands (their bytes streamed), or go straight to it while the
// client talks to the real device.
class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client) {}

    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle) override;
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration, uint32_t stride = 0,
                   uint32_t firstVertex = 0, uint32_t vertexCount = 0, uint32_t firstIndexByte = 0, uint32_t indexCount = 0) override;

protected:
    void* GetVertexMemory(uint32_t, DynamicVBOChunkHandle&) override { return nullptr; }
    void* GetIndexMemory(uint32_t, DynamicVBOChunkHandle&) override { return nullptr; }
    void DrawChunkImpl(DynamicVBOChunkHandle&, const ChannelBindingMap*, VertexDeclaration*, const DrawBuffersRange&, uint32_t) override {}
    void ReleaseChunkImpl(DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}

private:
    DynamicVBO& RealDynamicVBO();

    GfxDeviceClient& m_Client;
    std::vector<uint8_t> m_VertexScratch;
    std::vector<uint16_t> m_IndexScratch;
    uint32_t m_CommittedVertexCount = 0;
    uint32_t m_CommittedIndexCount = 0;
    uint32_t m_VertexStride = 0;
    int32_t m_PrimitiveType = 0;
    DynamicVBOChunkState* m_SpareState = nullptr;
    bool m_ChunkValid = false;
    bool m_DrawPending = false;
};

// The records of the two chunk commands.
struct GfxCmdDynamicChunkRecord
{
    uint32_t vertexStride;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t primitiveType;
    DynamicVBOChunkState* chunkState;
};
static_assert(sizeof(GfxCmdDynamicChunkRecord) == 24);

struct GfxCmdDynamicDrawRecord
{
    ChannelBindingMap channels;
    VertexDeclaration* declaration;
    DynamicVBOChunkHandle chunk;
    uint32_t stride;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstIndexByte;
    uint32_t indexCount;
    uint32_t pad;
};
static_assert(sizeof(GfxCmdDynamicDrawRecord) == 96);
