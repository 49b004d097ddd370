/*
 * Reads a mesh without changing it. The stride iterators, the submesh index pointer and the
 * batching layout point into the mesh's own buffers, so they hold only as long as those buffers
 * stay in place; the extractors and index getters fill the caller's memory instead. The extractors
 * share one copying helper, which goes through a temporary view laid over the output array.
 * GetTriangles and GetIndices take the start of a range from GetSubMeshIndexPointer, check its end
 * themselves and widen the stored 16-bit indices to 32 bits.
 */
#include "Runtime/Graphics/Meshes/Mesh.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

// What readers take out of a mesh: channel iterators and copies, indices and triangles, the
// primitive count and the layout batching reads.

namespace
{
// Copies one channel into a caller's array of vertex-count elements in the given format; a missing
// channel leaves zeros.
void ExtractMeshChannel(const VertexData& vertices, int channel, void* out, ChannelFormat format)
{
    const uint32_t count = vertices.GetVertexCount();
    if (count == 0 || out == nullptr)
        return;
    // Cleared first because the copy may write nothing when the mesh lacks the channel. The cast
    // comes first so the product is worked out in size_t: 100 vertices of three 4-byte floats
    // clear 1200 bytes.
    std::memset(out, 0, static_cast<size_t>(GetChannelFormatComponentSize(format.format)) * format.dimension * count);
    VertexData view;
    view.InitSingleChannelView(out, count, channel, format);
    CopyVertexDataChannels(count, 1u << channel, vertices, view);
}
} // namespace

StrideIterator Mesh::GetChannelStrideIterator(int channel, int format, int minimumDimension) const
{
    // The format must match exactly, while the dimension may be larger than asked. A null pointer
    // with stride 0 means the channel cannot be read this way, so callers test the pointer before
    // they step.
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (info.dimension == 0 || info.format != format || info.dimension < minimumDimension)
        return StrideIterator{nullptr, 0};
    return GetVertexData().MakeStrideIterator(channel, 0);
}

StrideIterator Mesh::GetChannelStrideIteratorEnd(int channel, int format, int minimumDimension) const
{
    // The tests must stay the same as in GetChannelStrideIterator, so that begin and end are both
    // null or both real. The end stands one element past the last vertex and is not to be read.
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (info.dimension == 0 || info.format != format || info.dimension < minimumDimension)
        return StrideIterator{nullptr, 0};
    return GetVertexData().MakeStrideIterator(channel, GetVertexCount());
}

void Mesh::ExtractVertices(Vector3f* out) const
{
    ExtractMeshChannel(GetVertexData(), kShaderChannelVertex, out, ChannelFormat{kChannelFormatFloat, 3});
}

void Mesh::ExtractUVs(int set, float* out, int dimension) const
{
    // An unsupported set or dimension returns before the clearing step, so the caller's array
    // keeps its old contents. Otherwise it must hold dimension floats per vertex.
    if (set < 0 || set > 3 || dimension < 1 || dimension > 4)
        return;
    ExtractMeshChannel(GetVertexData(), kShaderChannelTexCoord0 + set, out, ChannelFormat{kChannelFormatFloat, static_cast<uint8_t>(dimension)});
}

void Mesh::ExtractColors32(ColorRGBA32* out) const
{
    ExtractMeshChannel(GetVertexData(), kShaderChannelColor, out, ChannelFormat{kChannelFormatColor, 4});
}

void Mesh::ExtractColors(ColorRGBAf* out) const
{
    ExtractMeshChannel(GetVertexData(), kShaderChannelColor, out, ChannelFormat{kChannelFormatFloat, 4});
}

const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t subMesh) const
{
    // firstByte is a byte offset, so 12 points at the seventh 16-bit index. Only the start is
    // checked here; a caller that walks the range must also check its end.
    const dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    if (buffer.empty() || subMesh >= GetSubMeshCount() || GetSubMesh(subMesh).firstByte >= buffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(buffer.data() + GetSubMesh(subMesh).firstByte);
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& out) const
{
    out.clear();
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
    {
        const SubMesh& subMesh = GetSubMesh(s);
        if (subMesh.topology == kMeshTopologyLines || subMesh.topology == kMeshTopologyLineStrip || subMesh.topology == kMeshTopologyPoints)
        {
            ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
            continue;
        }
        const uint16_t* indices = GetSubMeshIndexPointer(s);
        // Summed in 64 bits: an indexCount of 0x80000000 doubled in 32 bits would wrap to 0 and
        // pass.
        if (indices == nullptr || static_cast<uint64_t>(subMesh.firstByte) + 2ull * subMesh.indexCount > GetIndexBuffer().size())
            continue;
        if (subMesh.topology == kMeshTopologyTriangleStrip)
            AppendStripAsTriangles(indices, subMesh.indexCount, out);
        else if (subMesh.topology == kMeshTopologyQuads)
        {
            // Vertices a, b, c, d become triangles a, b, c and a, c, d, which keeps the winding. A
            // trailing group of fewer than four is dropped, so 10 indices give two quads.
            for (uint32_t q = 0; q + 4 <= subMesh.indexCount; q += 4)
            {
                const uint32_t quad[6] = {indices[q], indices[q + 1], indices[q + 2], indices[q], indices[q + 2], indices[q + 3]};
                out.append_range(quad, quad + 6);
            }
        }
        else if (subMesh.topology == kMeshTopologyTriangles)
        {
            for (uint32_t i = 0; i < subMesh.indexCount; ++i)
                out.push_back(indices[i]);
        }
    }
}

void Mesh::GetIndices(dynamic_array<uint32_t>& out, uint32_t subMesh) const
{
    // Cleared before the checks, so a failed call leaves an empty list and not the previous
    // result. The indices come out as stored: strips and quads are not split into triangles as in
    // GetTriangles.
    out.clear();
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& range = GetSubMesh(subMesh);
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    if (indices == nullptr || static_cast<uint64_t>(range.firstByte) + 2ull * range.indexCount > GetIndexBuffer().size())
        return;
    for (uint32_t i = 0; i < range.indexCount; ++i)
        out.push_back(indices[i]);
}

uint32_t Mesh::GetPrimitiveCount() const
{
    // Worked out from topology and index count alone; the index buffer is not read.
    uint32_t total = 0;
    for (const SubMesh& subMesh : m_SharedData->m_SubMeshes)
        total += GetPrimitiveCountForTopology(subMesh.topology, subMesh.indexCount);
    return total;
}

void Mesh::GetVertexBufferLayout(BatchVertexSource& out) const
{
    const VertexData& vertices = GetVertexData();
    std::memcpy(out.layout.channels, vertices.GetChannels(), sizeof(out.layout.channels));
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = vertices.GetStream(s);
        // A stream without channels, or a block without CPU data, gives a null pointer, but its
        // stride is still filled in.
        out.streams[s] = vertices.GetDataPtr() != nullptr && stream.channelMask != 0 ? vertices.GetDataPtr() + stream.offset : nullptr;
        out.strides[s] = stream.stride;
    }
    out.indices = m_SharedData->m_IndexBuffer.empty() ? nullptr : m_SharedData->GetIndices();
}

// Collision --------------------------------------------------------------------------------------
