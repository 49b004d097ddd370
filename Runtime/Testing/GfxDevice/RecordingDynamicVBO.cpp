/*
 * Mirrors the chunk calls of the generic dynamic buffer into a log: a granted request adds an
 * entry, its release fills in counts and contents, and draws raise its counter. A release is
 * credited to the newest entry, so a chunk must be released before the next one is requested.
 */
#include "Runtime/Testing/GfxDevice/RecordingDynamicVBO.h"
#include <cstring>

bool RecordingDynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle)
{
    // Refused requests count too. With failRequest 3 the third call fails and the fourth goes
    // through; 0 matches nothing because the first call already makes the counter 1.
    if (++m_Log.requests == m_Log.failRequest)
    {
        handle = DynamicVBOChunkHandle();
        return false;
    }
    if (!GenericDynamicVBO::GetChunk(stride, vertexCount, indexCount, topology, handle))
        return false;
    RecordedDynamicChunk chunk;
    chunk.stride = stride;
    chunk.requestedVertices = vertexCount;
    chunk.requestedIndices = indexCount;
    chunk.topology = topology;
    m_Log.chunks.push_back(std::move(chunk));
    return true;
}

void RecordingDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    // A handle without state has no entry to complete, but still goes on to the base class.
    if (handle.state != nullptr && !m_Log.chunks.empty())
    {
        RecordedDynamicChunk& chunk = m_Log.chunks.back();
        chunk.vertexCount = vertexCount;
        chunk.indexCount = indexCount;
        const uint8_t* vertices = static_cast<const uint8_t*>(handle.vertices);
        if (vertices != nullptr)
            chunk.vertexBytes.assign(vertices, vertices + uint64_t(vertexCount) * chunk.stride);
        if (handle.indices != nullptr)
            chunk.indices.assign(handle.indices, handle.indices + indexCount);
        m_Released.emplace_back(handle.state, m_Log.chunks.size() - 1);
    }
    GenericDynamicVBO::ReleaseChunk(handle, vertexCount, indexCount);
}

void RecordingDynamicVBO::DrawChunk(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration,
                                    uint32_t stride, uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndexByte, uint32_t indexCount)
{
    // Searched from the newest release back, so if a state pointer occurs more than once, the
    // latest chunk gets the draw.
    for (auto it = m_Released.rbegin(); it != m_Released.rend(); ++it)
        if (it->first == handle.state)
        {
            ++m_Log.chunks[it->second].draws;
            break;
        }
    GenericDynamicVBO::DrawChunk(handle, channels, declaration, stride, firstVertex, vertexCount, firstIndexByte, indexCount);
}
