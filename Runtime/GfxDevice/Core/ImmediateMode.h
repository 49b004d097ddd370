#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"

class GfxDevice;

// The format of every immediate vertex: one stream of 88 bytes, no tangent.
struct ImmediateModeVertex
{
    float position[3];
    float normal[3];
    float color[4];
    float texCoords[4][3];
};
static_assert(sizeof(ImmediateModeVertex) == 88);

// Vertex-by-vertex drawing between ImmediateBegin and ImmediateEnd, batched in chunks of 768
// vertices over the device's own buffers (or its dynamic buffer where the capabilities ask for it).
class ImmediateModeData
{
public:
    static constexpr int kChunkVertices = 768;
    static constexpr int kQuadIndexCount = 1152; // 192 quads

    explicit ImmediateModeData(GfxDevice& device);
    // Deletes the buffers through the device.
    void Release();

    void Begin(int primitiveType, const ChannelBindingMap* channels);
    void AddVertex(float x, float y, float z);
    void End();
    void ResetCurrentVertex();

    ImmediateModeVertex& GetCurrentVertex() { return m_Current; }
    bool IsOpen() const { return m_WritePointer != nullptr; }
    VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    IndexBuffer* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    static const VertexChannelLayout& GetVertexLayout();

private:
    void Map();
    void Flush();
    void CreateQuadIndexBuffer();

    GfxDevice& m_Device;
    ChannelBindingMap m_ActiveChannels;
    ChannelBindingMap m_DefaultChannels;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_QuadIndexBuffer = nullptr;
    uint8_t* m_WritePointer = nullptr;
    DynamicVBOChunkHandle m_Chunk;
    ImmediateModeVertex m_Current;
    ImmediateModeVertex m_Saved;
    int32_t m_PrimitiveType = 0;
    int32_t m_VertexCount = 0;
    bool m_UseDynamicBuffer = false;
};
