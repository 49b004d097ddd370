/*
 * Moves mesh geometry from the shared CPU-side block into device buffers and hands those buffers
 * to draws. Edits raise change bits in m_Flags; GetDrawBuffers sees them, runs
 * UploadChangedGeometry, then lists the streams and the vertex declaration for the draw. An index
 * upload adds triangle copies of strips and quads behind the real indices, and GetSubMeshDrawRange
 * later picks between the original range and the copy. Skin weight buffers are built on demand and
 * dropped again when geometry is uploaded.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"

namespace
{
// Appends the triangle copies of the strip and quads submeshes behind the indices and records
// where each went.
void AppendUploadTriangleCopies(dynamic_array<uint16_t>& indices, dynamic_array<SubMesh>& subMeshes, size_t indexBufferBytes)
{
    for (SubMesh& subMesh : subMeshes)
    {
        // The end of the range is computed in 64 bits, so a large firstByte cannot wrap round and
        // pass.
        if (static_cast<uint64_t>(subMesh.firstByte) + 2ull * subMesh.indexCount > indexBufferBytes)
            continue;
        const uint16_t* source = indices.data() + subMesh.firstByte / 2;
        const size_t before = indices.size();
        if (subMesh.topology == kMeshTopologyTriangleStrip && subMesh.indexCount >= 3)
        {
            // The count sizes an uninitialised tail that ConvertStripToTriangles then fills, so
            // the two helpers must agree on the number of triangles.
            const uint32_t triangles = CountTrianglesInStrip(source, subMesh.indexCount);
            // The source points into the array that grows: copy the strip out first.
            dynamic_array<uint16_t> strip(kMemTempAlloc);
            strip.assign(source, source + subMesh.indexCount);
            indices.resize_uninitialized(before + 3 * static_cast<size_t>(triangles));
            ConvertStripToTriangles(strip.data(), subMesh.indexCount, indices.data() + before);
        }
        else if (subMesh.topology == kMeshTopologyQuads && subMesh.indexCount >= 4)
        {
            // Whole quads only: 10 indices give 2 quads, the last 2 indices are ignored and 12
            // indices are appended.
            const uint32_t quads = subMesh.indexCount / 4;
            // Kept as an offset, not a pointer, because the resize below may move the array.
            const uint32_t first = subMesh.firstByte / 2;
            indices.resize_uninitialized(before + 6 * static_cast<size_t>(quads));
            for (uint32_t q = 0; q < quads; ++q)
            {
                const uint16_t* quad = indices.data() + first + 4 * q;
                uint16_t* out = indices.data() + before + 6 * q;
                // Corners 0 1 2 3 become triangles 0 1 2 and 0 2 3, which share the diagonal 0-2
                // and keep the quad's winding.
                out[0] = quad[0];
                out[1] = quad[1];
                out[2] = quad[2];
                out[3] = quad[0];
                out[4] = quad[2];
                out[5] = quad[3];
            }
        }
        else
            continue;
        // Recorded as a byte offset like firstByte, at two bytes an index: with 100 indices before
        // the copy, the offset is 200. GetSubMeshDrawRange reads both fields.
        subMesh.triangleFirstByte = static_cast<uint32_t>(2 * before);
        subMesh.triangleIndexCount = static_cast<uint32_t>(indices.size() - before);
    }
}
} // namespace

void Mesh::UploadChangedGeometry()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Returning before the flags are cleared keeps the change pending until a device exists.
    if (device == nullptr)
        return;
    SharedMeshData* data = AcquireSharedMeshData();
    const uint32_t updateMode = (m_Flags & kMeshEngineInternal) != 0 ? 1 : 0;

    if ((m_Flags & kMeshVerticesChanged) != 0)
    {
        const VertexData& vertices = data->m_VertexData;
        DeleteSkinBuffers();
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            const StreamInfo& stream = vertices.GetStream(s);
            VertexStreamSource& slot = m_VertexStreams[s];
            // A stream needs channels, vertices and data; one that lacks any of these loses its
            // buffer, so a layout with fewer streams leaves no old one in its slot.
            if (stream.channelMask != 0 && vertices.GetVertexCount() > 0 && vertices.GetDataPtr() != nullptr)
            {
                if (slot.buffer == nullptr)
                    slot.buffer = device->CreateVertexBuffer();
                // The pointer leads into the shared block, not a temporary, so the call can be
                // told that the data outlives it.
                device->UpdateVertexBuffer(slot.buffer, 0, updateMode, static_cast<size_t>(vertices.GetVertexCount()) * stream.stride,
                                           vertices.GetDataPtr() + stream.offset, kGfxBufferDataOutlivesCall);
                device->SetVertexBufferName(slot.buffer, GetName());
                slot.stride = stream.stride;
            }
            else
                DeleteVertexStream(s);
        }
        m_VertexFormat = GetMeshVertexFormatManager().GetVertexFormat(vertices.GetChannels());
    }

    if ((m_Flags & kMeshIndicesChanged) != 0)
    {
        const uint32_t indexCount = data->GetIndexCount();
        if (indexCount < 1)
            DeleteIndexBuffer();
        else
        {
            if (m_IndexBuffer == nullptr)
                m_IndexBuffer = device->CreateIndexBuffer();
            const bool needsCopies = std::any_of(data->m_SubMeshes.begin(), data->m_SubMeshes.end(), [](const SubMesh& subMesh) {
                return subMesh.topology == kMeshTopologyQuads || subMesh.topology == kMeshTopologyTriangleStrip;
            });
            if (needsCopies)
            {
                // This array dies at the end of the block, so its upload passes 0 instead of
                // kGfxBufferDataOutlivesCall.
                dynamic_array<uint16_t> indices(kMemTempAlloc);
                indices.assign(data->GetIndices(), data->GetIndices() + indexCount);
                AppendUploadTriangleCopies(indices, data->m_SubMeshes, data->m_IndexBuffer.size());
                // The whole array goes up, the triangle copies behind the real indices included.
                device->UpdateIndexBuffer(m_IndexBuffer, 0, updateMode, indices.size() * 2, indices.data(), 0);
            }
            else
                device->UpdateIndexBuffer(m_IndexBuffer, 0, updateMode, static_cast<size_t>(indexCount) * 2, data->GetIndices(),
                                          kGfxBufferDataOutlivesCall);
            device->SetIndexBufferName(m_IndexBuffer, GetName());
        }
    }

    m_Flags &= static_cast<uint8_t>(~(kMeshVerticesChanged | kMeshIndicesChanged));
    device->ReleaseSharedMeshData(data);
    DeleteSkinBuffers();
}

// Marks only the geometry that still has CPU data. Marking the rest would make
// UploadChangedGeometry find nothing to send and delete the stream or index buffer instead.
void Mesh::ReuploadGeometryAfterDeviceLoss()
{
    if (m_SharedData->m_VertexData.GetDataPtr() != nullptr && m_SharedData->m_VertexData.GetVertexCount() > 0)
        m_Flags |= kMeshVerticesChanged;
    if (m_SharedData->GetIndexCount() > 0)
        m_Flags |= kMeshIndicesChanged;
    UploadChangedGeometry();
}

void ReuploadAllMeshes()
{
    dynamic_array<Object*> meshes(kMemTempAlloc);
    CollectLiveObjectsOfClass(Mesh::kClassID, meshes, false);
    for (Object* mesh : meshes)
        static_cast<Mesh*>(mesh)->ReuploadGeometryAfterDeviceLoss();
}

bool Mesh::GetDrawBuffers(MeshBuffers& buffers, uint32_t wantedChannels, const Mesh* extraStreams, uint32_t flags)
{
    // Done first because the upload may replace m_VertexFormat and the buffers read below. A mesh
    // that is neither readable nor keeps its vertices is drawn with the buffers it has.
    if ((m_IsReadable || m_KeepVertices) && (m_Flags & (kMeshVerticesChanged | kMeshIndicesChanged)) != 0)
        UploadChangedGeometry();
    if (m_VertexFormat == nullptr || GetVertexCount() == 0)
    {
        buffers = MeshBuffers();
        return false;
    }
    // Only flags 0 starts a new record. With other values the streams are added behind those
    // already counted, so the caller must pass a filled-in record.
    if (flags == 0)
    {
        buffers.indexBuffer = m_IndexBuffer;
        buffers.vertexStreamCount = 0;
    }
    // The record has four stream entries: streams past them are refused.
    auto appendStreams = [&buffers](const VertexStreamSource* slots) {
        bool added = false;
        // Stops at the first slot without a buffer, so streams must fill the slots from the front.
        for (int s = 0; s < kMaxVertexStreams && slots[s].buffer != nullptr; ++s)
        {
            if (buffers.vertexStreamCount >= kMaxVertexStreams)
                break;
            buffers.vertexStreams[buffers.vertexStreamCount++] = slots[s];
            added = true;
        }
        return added;
    };
    appendStreams(m_VertexStreams);
    const bool extraAdded = extraStreams != nullptr && appendStreams(extraStreams->m_VertexStreams);
    if ((flags & 1) == 0)
    {
        // Channels of both meshes count as present, so one supplied by extraStreams is not treated
        // as missing when the defaults are added.
        uint32_t present = m_VertexFormat->GetAvailableChannels();
        if (extraAdded && extraStreams->m_VertexFormat != nullptr)
            present |= extraStreams->m_VertexFormat->GetAvailableChannels();
        AddDefaultVertexStreams(buffers.vertexStreams, buffers.vertexStreamCount, GetVertexCount(), wantedChannels, present);
        buffers.vertexDecl = m_VertexFormat->GetVertexDeclaration(wantedChannels, extraAdded ? extraStreams->m_VertexFormat : nullptr);
    }
    return buffers.indexBuffer != nullptr || buffers.vertexStreamCount > 0;
}

// Chooses between the submesh as stored and its triangle copy. Without tessellation quads use the
// copy and strips draw as they are; with tessellation it is the reverse. A quad submesh of 8
// indices is thus drawn as 12 triangle indices, or as the 8 originals under tessellation.
DrawBuffersRange Mesh::GetSubMeshDrawRange(uint32_t subMesh, bool tessellationActive) const
{
    const SubMesh& source = GetSubMesh(subMesh);
    DrawBuffersRange range;
    range.topology = source.topology;
    // Despite its name, firstIndex carries a byte offset, and the copy's offset below uses the
    // same unit.
    range.firstIndex = static_cast<int32_t>(source.firstByte);
    range.indexCount = static_cast<int32_t>(source.indexCount);
    range.baseVertex = source.baseVertex;
    range.firstVertex = static_cast<int32_t>(source.firstVertex);
    range.vertexCount = static_cast<int32_t>(source.vertexCount);
    range.instanceCount = static_cast<int32_t>(source.reserved);
    const bool drawCopy = tessellationActive ? source.topology == kMeshTopologyTriangleStrip : source.topology == kMeshTopologyQuads;
    if (drawCopy)
    {
        // The copy repeats the same index values, so baseVertex and the vertex range stay valid
        // for it.
        range.topology = kMeshTopologyTriangles;
        range.firstIndex = static_cast<int32_t>(source.triangleFirstByte);
        range.indexCount = static_cast<int32_t>(source.triangleIndexCount);
    }
    return range;
}

void Mesh::ConvertChannelsForDevice()
{
    VertexData& vertices = m_SharedData->m_VertexData;
    uint32_t converted = 0;
    ChannelFormat formats[kShaderChannelCount];
    vertices.GetChannelFormats(formats);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!vertices.HasChannel(c))
            continue;
        // Signed bytes are readable vertex input on every OpenGL ES and Metal device; halves need
        // the capability.
        if (formats[c].format == kChannelFormatFloat16 && !gGraphicsCaps.hasHalfFloatVertices)
        {
            formats[c].format = kChannelFormatFloat;
            // A normal's dimension is set to 3, whatever it was: four halves, 8 bytes, become
            // three floats, 12 bytes.
            if (c == kShaderChannelNormal)
                formats[c].dimension = 3;
            converted |= 1u << c;
        }
    }
    if (converted != 0)
    {
        // Unsharing may put a different block in m_SharedData, so the code below reads the member
        // again and no longer uses the reference taken above.
        UnshareMeshData();
        uint32_t masks[kMaxVertexStreams];
        GetStreamMasksForLayout(masks);
        m_SharedData->m_VertexData.Resize(GetVertexCount(), converted, 0, masks, formats);
        m_Flags |= kMeshVerticesChanged;
    }
    const ChannelInfo& color = GetVertexData().GetChannel(kShaderChannelColor);
    if (color.dimension != 0 && color.format == kChannelFormatColor)
        m_Flags |= kMeshColorsInDeviceOrder;
}

// Builds the buffer on first request and returns the same one until DeleteSkinBuffers runs. Bone
// counts other than 1, 2 and 4 give null.
VertexBuffer* Mesh::GetSkinWeightsBuffer(int bonesPerVertex)
{
    const int slot = bonesPerVertex == 4 ? 2 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 1 ? 0 : -1;
    GfxDevice* device = GetGfxDeviceUnchecked();
    const void* weights = slot >= 0 ? GetBoneWeights(bonesPerVertex) : nullptr;
    if (weights == nullptr || device == nullptr)
        return nullptr;
    VertexBuffer*& buffer = m_SkinWeightBuffers[slot];
    if (buffer == nullptr)
    {
        // Bytes per vertex for one, two and four bones, matching the arrays of GetBoneWeights:
        // 1000 vertices with two bones take 16000 bytes.
        static constexpr size_t kRecordSizes[3] = {4, 16, 32};
        buffer = device->CreateVertexBuffer();
        device->UpdateVertexBuffer(buffer, 0, 0, m_SharedData->m_Skin.size() * kRecordSizes[slot], weights, 0);
    }
    return buffer;
}

void Mesh::DeleteSkinBuffers()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    for (VertexBuffer*& buffer : m_SkinWeightBuffers)
    {
        if (buffer != nullptr && device != nullptr)
            device->DeleteVertexBuffer(buffer);
        buffer = nullptr;
    }
}

void Mesh::DeleteVertexStream(int stream)
{
    VertexStreamSource& slot = m_VertexStreams[stream];
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (slot.buffer != nullptr && device != nullptr)
        device->DeleteVertexBuffer(slot.buffer);
    slot = VertexStreamSource();
}

void Mesh::DeleteIndexBuffer()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_IndexBuffer != nullptr && device != nullptr)
        device->DeleteIndexBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

void Mesh::DeleteAllBuffers()
{
    DeleteIndexBuffer();
    for (int s = 0; s < kMaxVertexStreams; ++s)
        DeleteVertexStream(s);
}
