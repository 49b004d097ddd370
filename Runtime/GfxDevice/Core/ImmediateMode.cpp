/*
 * Turns vertices given one at a time into draw calls. Begin fixes the primitive type and channels
 * and maps memory, AddVertex copies the current vertex into it, and End or a full chunk flushes
 * what was written as one draw. The memory is either a chunk of the device's shared dynamic buffer
 * or a vertex buffer owned here, chosen once at construction. A non-null write pointer marks an
 * open batch, and the calls test it to decide whether they do anything.
 */
#include "Runtime/GfxDevice/Core/ImmediateMode.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

namespace
{
constexpr uint32_t kImmediateStride = sizeof(ImmediateModeVertex);

// Each offset is the previous one plus four bytes per component, for example 24 + 4 * 4 = 40 after
// the four-float channel. The table has to match ImmediateModeVertex, because AddVertex copies
// that struct whole.
VertexChannelLayout MakeImmediateLayout()
{
    VertexChannelLayout layout;
    const uint8_t offsets[7] = {0, 12, 24, 40, 52, 64, 76};
    const uint8_t dimensions[7] = {3, 3, 4, 3, 3, 3, 3};
    for (int channel = 0; channel < 7; ++channel)
        layout.channels[channel] = ChannelInfo{0, offsets[channel], kChannelFormatFloat, dimensions[channel]};
    return layout;
}

void SetImmediateDefaults(ImmediateModeVertex& vertex)
{
    std::memset(&vertex, 0, sizeof(vertex));
    for (float& component : vertex.color)
        component = 1.0f;
}
}

const VertexChannelLayout& ImmediateModeData::GetVertexLayout()
{
    static const VertexChannelLayout layout = MakeImmediateLayout();
    return layout;
}

ImmediateModeData::ImmediateModeData(GfxDevice& device)
    : m_Device(device)
    , m_UseDynamicBuffer(gGraphicsCaps.immediateUsesDynamicVBO)
{
    const bool generic = gGraphicsCaps.usesGenericAttributeChannels;
    const int inputs[7] = {generic ? 12 : 0, generic ? 13 : 2, generic ? 14 : 1, generic ? 15 : 4, generic ? 16 : 5, generic ? 17 : 6, generic ? 18 : 7};
    for (int channel = 0; channel < 7; ++channel)
        m_DefaultChannels.Bind(channel, inputs[channel]);
    SetImmediateDefaults(m_Current);
    SetImmediateDefaults(m_Saved);
}

// The pointers are cleared so that a second call deletes nothing and a later Begin can create the
// vertex buffer again.
void ImmediateModeData::Release()
{
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteVertexBuffer(m_VertexBuffer);
    if (m_QuadIndexBuffer != nullptr)
        m_Device.DeleteIndexBuffer(m_QuadIndexBuffer);
    m_VertexBuffer = nullptr;
    m_QuadIndexBuffer = nullptr;
    m_WritePointer = nullptr;
}

void ImmediateModeData::ResetCurrentVertex() { SetImmediateDefaults(m_Current); }

void ImmediateModeData::Begin(int primitiveType, const ChannelBindingMap* channels)
{
    // A Begin inside an open batch is ignored, so the first call's primitive type and channels
    // stay in force.
    if (m_WritePointer != nullptr)
        return;
    if (!m_UseDynamicBuffer && m_VertexBuffer == nullptr)
    {
        m_VertexBuffer = m_Device.CreateVertexBuffer();
        if (m_VertexBuffer != nullptr)
            m_Device.UpdateVertexBuffer(m_VertexBuffer, 1, 1, kChunkVertices * kImmediateStride, nullptr, 0);
    }
    m_ActiveChannels = channels != nullptr ? *channels : m_DefaultChannels;
    m_PrimitiveType = primitiveType;
    Map();
    // Each batch starts from zeros and a colour of ones; attributes set before Begin do not carry
    // into it.
    ResetCurrentVertex();
}

// Needs m_PrimitiveType set first, since the dynamic buffer takes it with the request. If no
// memory is obtained the write pointer is null, and AddVertex and End then do nothing.
void ImmediateModeData::Map()
{
    if (m_UseDynamicBuffer)
    {
        m_Chunk = DynamicVBOChunkHandle();
        m_Device.GetDynamicVBO().GetChunk(kImmediateStride, kChunkVertices, 0, m_PrimitiveType, m_Chunk);
        m_WritePointer = static_cast<uint8_t*>(m_Chunk.vertices);
    }
    else
        m_WritePointer = m_VertexBuffer != nullptr ? static_cast<uint8_t*>(m_Device.BeginVertexBufferWrite(m_VertexBuffer, 0, 0)) : nullptr;
}

void ImmediateModeData::AddVertex(float x, float y, float z)
{
    if (m_WritePointer == nullptr)
        return;
    m_Current.position[0] = x;
    m_Current.position[1] = y;
    m_Current.position[2] = z;
    std::memcpy(m_WritePointer, &m_Current, kImmediateStride);
    m_WritePointer += kImmediateStride;
    ++m_VertexCount;
    // Keeps the last but one vertex of the chunk; the last is still in m_Current when the strip is
    // continued below. Strip winding alternates, so the carried triangles face the same way only
    // with an even kChunkVertices.
    if (m_VertexCount == kChunkVertices - 1 && m_PrimitiveType == kPrimitiveTriangleStrip)
        m_Saved = m_Current;
    if (m_VertexCount == kChunkVertices)
    {
        Flush();
        Map();
        if (m_PrimitiveType == kPrimitiveTriangleStrip && m_WritePointer != nullptr)
        {
            // The strip goes on from its last two vertices.
            std::memcpy(m_WritePointer, &m_Saved, kImmediateStride);
            std::memcpy(m_WritePointer + kImmediateStride, &m_Current, kImmediateStride);
            m_WritePointer += 2 * kImmediateStride;
            m_VertexCount = 2;
        }
    }
}

void ImmediateModeData::End()
{
    if (m_WritePointer != nullptr)
        Flush();
}

// Closes the mapped memory even when the vertices make no primitive, and skips just the draw in
// that case.
void ImmediateModeData::Flush()
{
    const int primitives = GetPrimitiveCount(m_VertexCount, m_PrimitiveType);
    VertexChannelLayout layout = GetVertexLayout();
    const uint32_t mask = m_ActiveChannels.GetChannelMask();
    // Channels the active bindings do not read are blanked in the local copy, so the declaration
    // describes only what is used.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if ((mask & (1u << channel)) == 0)
            layout.channels[channel] = ChannelInfo();
    VertexDeclaration* declaration = m_Device.GetVertexDeclaration(layout.channels);
    if (m_UseDynamicBuffer)
    {
        DynamicVBO& dynamicVBO = m_Device.GetDynamicVBO();
        dynamicVBO.ReleaseChunk(m_Chunk, static_cast<uint32_t>(m_VertexCount), 0);
        if (primitives > 0)
            dynamicVBO.DrawChunk(m_Chunk, &m_ActiveChannels, declaration);
        m_Chunk = DynamicVBOChunkHandle();
    }
    else
    {
        m_Device.EndVertexBufferWrite(m_VertexBuffer, static_cast<size_t>(m_VertexCount) * kImmediateStride);
        if (primitives >= 1)
        {
            IndexBuffer* indexBuffer = nullptr;
            DrawBuffersRange range;
            range.topology = m_PrimitiveType;
            if (m_PrimitiveType == kPrimitiveQuads && !gGraphicsCaps.hasNativeQuads)
            {
                if (m_QuadIndexBuffer == nullptr)
                    CreateQuadIndexBuffer();
                indexBuffer = m_QuadIndexBuffer;
                range.topology = kPrimitiveTriangles;
                // Integer division drops an incomplete quad: 10 vertices give 10 / 4 * 6 = 12
                // indices, which is two quads.
                range.indexCount = m_VertexCount / 4 * 6;
            }
            range.vertexCount = m_VertexCount;
            VertexStreamSource stream;
            stream.buffer = m_VertexBuffer;
            stream.stride = kImmediateStride;
            m_Device.DrawBuffers(indexBuffer, &stream, 1, &range, 1, declaration, &m_ActiveChannels);
        }
    }
    // Marks the batch closed, so Begin accepts a new one and AddVertex can map the next chunk from
    // a count of zero.
    m_WritePointer = nullptr;
    m_VertexCount = 0;
}

// Built on the first quad draw that needs it and then reused, since the pattern is the same for
// every batch.
void ImmediateModeData::CreateQuadIndexBuffer()
{
    m_QuadIndexBuffer = m_Device.CreateIndexBuffer();
    if (m_QuadIndexBuffer == nullptr)
        return;
    uint16_t* indices = static_cast<uint16_t*>(ORLEN_MALLOC(kMemTempAlloc, kQuadIndexCount * sizeof(uint16_t)));
    for (int quad = 0; quad < kQuadIndexCount / 6; ++quad)
    {
        const uint16_t v = static_cast<uint16_t>(quad * 4);
        // Quad 1 starts at v = 4 and gives 5, 6, 4 and 6, 7, 4: two triangles that share the edge
        // 4-6 and keep the quad's winding.
        const uint16_t corners[6] = {static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3), v};
        std::memcpy(indices + quad * 6, corners, sizeof(corners));
    }
    m_Device.UpdateIndexBuffer(m_QuadIndexBuffer, 0, 1, kQuadIndexCount * sizeof(uint16_t), indices, 0);
    ORLEN_FREE(kMemTempAlloc, indices);
}
