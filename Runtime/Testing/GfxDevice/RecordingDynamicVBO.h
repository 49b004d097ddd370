#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/Core/DynamicVBO.h"

// One chunk of the dynamic buffer as its producer released it: what was asked, the bytes and
// indices written (quads before their conversion to triangles) and how often it was drawn.
struct RecordedDynamicChunk
{
    uint32_t stride = 0;
    uint32_t requestedVertices = 0;
    uint32_t requestedIndices = 0;
    int topology = -1;
    uint32_t vertexCount = 0; // released
    uint32_t indexCount = 0;  // released
    std::vector<uint8_t> vertexBytes;
    std::vector<uint16_t> indices;
    int draws = 0;
};

// What the recording device's dynamic buffer keeps of its chunks, and the chunk it refuses.
struct DynamicChunkLog
{
    std::vector<RecordedDynamicChunk> chunks;
    int requests = 0;
    int failRequest = 0; // 1-based: this request is refused; 0 refuses none
};

// The generic dynamic buffer that copies every released chunk into the log and refuses the
// request the log names, as a device out of buffer space would.
class RecordingDynamicVBO : public GenericDynamicVBO
{
public:
    RecordingDynamicVBO(GfxDevice& device, int bufferMode, DynamicChunkLog& log) : GenericDynamicVBO(device, bufferMode, 0, 0), m_Log(log) {}

    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle) override;
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration, uint32_t stride,
                   uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndexByte, uint32_t indexCount) override;

private:
    DynamicChunkLog& m_Log;
    std::vector<std::pair<const DynamicVBOChunkState*, size_t>> m_Released; // chunk state → log entry
};
