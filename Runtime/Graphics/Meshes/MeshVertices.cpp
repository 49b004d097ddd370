/*
 * Edits a mesh's vertex channels, skin weights and blend shapes. The channel setters check their
 * input, call UnshareMeshData so that other holders of the data block are not changed, bring the
 * layout to the needed format through EnsureChannel and the resize methods, copy the values and
 * mark the channel dirty. The stream layout depends on whether the mesh is skinned or has blend
 * shapes. Reduced one- and two-bone copies of the weights are made on demand and kept beside the
 * originals.
 */
#include "Runtime/Graphics/Meshes/Mesh.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

// The mesh's vertex layout and its channels: positions, normals, tangents, colours, texture
// coordinates, bone weights, bind poses and blend shapes.

namespace
{
const char* const kMeshOutOfBoundsFormat =
    "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
} // namespace

void Mesh::GetStreamMasksForLayout(uint32_t masks[kMaxVertexStreams]) const
{
    if (IsSkinned() || !m_Shapes.channels.empty())
    {
        std::memcpy(masks, kStreamMasksSplit, sizeof(kStreamMasksSplit));
        return;
    }
    m_SharedData->m_VertexData.GetStreamMasks(masks);
    // Stream 0 takes each channel that streams 1 to 3 do not claim, so a channel added later has a
    // place without being listed.
    masks[0] = kAllChannelsMask & ~(masks[1] | masks[2] | masks[3]);
}

void Mesh::ResizeVertices(uint32_t count, uint32_t channels)
{
    ResizeVerticesWithStreams(count, channels, 0, kDefaultChannelFormats);
}

void Mesh::ResizeVerticesWithFormats(uint32_t count, uint32_t channels, uint32_t explicitChannels,
                                     const ChannelFormat formats[kShaderChannelCount])
{
    ResizeVerticesWithStreams(count, channels, explicitChannels, formats);
}

void Mesh::ResizeVerticesWithStreams(uint32_t count, uint32_t channels, uint32_t explicitChannels,
                                     const ChannelFormat formats[kShaderChannelCount])
{
    VertexData& vertices = m_SharedData->m_VertexData;
    // Explicit channels bypass this shortcut, because the same count and mask may still hide a
    // change of format.
    if (count == vertices.GetVertexCount() && channels == vertices.GetChannelMask() && explicitChannels == 0)
        return;
    UnshareMeshData();
    // Fetched anew: after UnshareMeshData the earlier reference may belong to a block this mesh no
    // longer uses.
    VertexData& own = m_SharedData->m_VertexData;
    // Only differences are requested: going from channels 0 and 1 to channels 1 and 2 adds bit 2
    // here and removes bit 0 in the call below.
    const uint32_t added = channels & ~own.GetChannelMask();
    ChannelFormat chosen[kShaderChannelCount];
    for (int c = 0; c < kShaderChannelCount; ++c)
        chosen[c] = (explicitChannels & (1u << c)) != 0 ? formats[c] : kDefaultChannelFormats[c];
    uint32_t masks[kMaxVertexStreams];
    GetStreamMasksForLayout(masks);
    own.Resize(count, added | explicitChannels, own.GetChannelMask() & ~channels, masks, chosen);
    // Skin weights are per vertex and must follow the count; new vertices get a default
    // BoneInfluence.
    if (!m_SharedData->m_Skin.empty())
        m_SharedData->m_Skin.resize_initialized(count, BoneInfluence());
    m_Flags |= kMeshVerticesChanged;
}

// Makes sure the channel exists in exactly this format and dimension. It is passed as explicit, or
// the resize would fall back to the default format.
void Mesh::EnsureChannel(int channel, ChannelFormat format)
{
    const ChannelInfo& info = m_SharedData->m_VertexData.GetChannel(channel);
    if (info.format == format.format && info.dimension == format.dimension)
        return;
    ChannelFormat formats[kShaderChannelCount];
    std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
    formats[channel] = format;
    ResizeVerticesWithFormats(GetVertexCount(), GetChannelMask() | (1u << channel), 1u << channel, formats);
}

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (count > kMeshMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    // A smaller array is refused if an index would point past it: with count 100, index 100 is
    // already out. The check runs before anything is changed, so a refused call leaves the mesh as
    // it was.
    if (count < oldCount)
    {
        const uint16_t* indices = m_SharedData->GetIndices();
        for (uint32_t i = 0, n = m_SharedData->GetIndexCount(); i < n; ++i)
        {
            if (indices[i] >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
                                  GetInstanceID());
                return;
            }
        }
    }
    UnshareMeshData();
    const uint32_t oldChannels = GetChannelMask();
    const uint32_t position = 1u << kShaderChannelVertex;
    if (count != oldCount)
    {
        ResizeVertices(count, oldChannels | position);
        const uint32_t others = oldChannels & ~position;
        // Growing from 100 to 120 vertices gives vertices 100 to 119 default values in the other
        // channels, since only positions are supplied here.
        if (oldCount != 0 && count > oldCount && others != 0)
            m_SharedData->m_VertexData.FillDefaultChannelData(oldCount, count - oldCount, others);
    }
    EnsureChannel(kShaderChannelVertex, kDefaultChannelFormats[kShaderChannelVertex]);
    StrideIterator it = m_SharedData->m_VertexData.MakeStrideIterator(kShaderChannelVertex, 0);
    // A null array with a count still resizes the mesh but writes no positions.
    if (positions != nullptr && it.pointer != nullptr)
    {
        for (uint32_t v = 0, n = std::min(GetVertexCount(), count); v < n; ++v, it.pointer += it.stride)
            std::memcpy(it.pointer, &positions[v], sizeof(Vector3f));
    }
    SetChannelsDirty(position, false);
    if (count != oldCount)
    {
        RecalculateAllBounds();
        NotifyBoundsChanged();
    }
}

// Copies a whole channel, or removes it when the array is null or empty; both count as success, so
// the caller marks the channel dirty either way. A wrong count changes nothing and returns false.
bool Mesh::SetChannelFromArray(int channel, ChannelFormat format, const void* values, uint32_t count, const char* name)
{
    const uint32_t bit = 1u << channel;
    if (values != nullptr && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorString(Format(kMeshOutOfBoundsFormat, name));
            return false;
        }
        UnshareMeshData();
        EnsureChannel(channel, format);
        VertexData view;
        // The view wraps the caller's array as vertex data for CopyVertexDataChannels. It serves
        // as the source of the copy, hence the cast from const.
        view.InitSingleChannelView(const_cast<void*>(values), count, channel, format);
        CopyVertexDataChannels(count, bit, view, m_SharedData->m_VertexData);
    }
    else
        RemoveChannel(channel);
    return true;
}

void Mesh::RemoveChannel(int channel)
{
    if (!m_SharedData->m_VertexData.HasChannel(channel))
        return;
    UnshareMeshData();
    ResizeVertices(GetVertexCount(), GetChannelMask() & ~(1u << channel));
    if (channel == kShaderChannelColor)
        m_Flags &= static_cast<uint8_t>(~kMeshColorsInDeviceOrder);
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (SetChannelFromArray(kShaderChannelNormal, kDefaultChannelFormats[kShaderChannelNormal], normals, count, "normals"))
        SetChannelsDirty(1u << kShaderChannelNormal, false);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    if (SetChannelFromArray(kShaderChannelTangent, kDefaultChannelFormats[kShaderChannelTangent], tangents, count, "tangents"))
        SetChannelsDirty(1u << kShaderChannelTangent, false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    if (!SetChannelFromArray(kShaderChannelColor, kDefaultChannelFormats[kShaderChannelColor], colors, count, "colors"))
        return;
    // Colour bytes are red, green, blue, alpha: the device's own order.
    if (GetVertexData().HasChannel(kShaderChannelColor))
        m_Flags |= kMeshColorsInDeviceOrder;
    SetChannelsDirty(1u << kShaderChannelColor, false);
}

void Mesh::SetUVs(int set, const Vector2f* values, uint32_t count)
{
    SetUVsWithDimension(set, reinterpret_cast<const float*>(values), 2, count);
}

void Mesh::SetUVsWithDimension(int set, const float* values, int dimension, uint32_t count)
{
    if (set < 0 || set > 3 || dimension < 1 || dimension > 4)
        return;
    const int channel = kShaderChannelTexCoord0 + set;
    if (values == nullptr || count == 0)
        RemoveChannel(channel);
    else if (!SetChannelFromArray(channel, ChannelFormat{kChannelFormatFloat, static_cast<uint8_t>(dimension)}, values, count,
                                  set == 1 ? "uv2" : "uv"))
        return;
    SetChannelsDirty(1u << channel, false);
}

void Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    UnshareMeshData();
    m_SharedData->m_Skin.assign(weights, weights + count);
    // A skinned mesh keeps position, normal and tangent apart from the rest.
    uint32_t masks[kMaxVertexStreams];
    GetStreamMasksForLayout(masks);
    VertexData& vertices = m_SharedData->m_VertexData;
    ChannelFormat formats[kShaderChannelCount];
    vertices.GetChannelFormats(formats);
    vertices.Resize(vertices.GetVertexCount(), vertices.GetChannelMask(), 0, masks, formats);
    // GetTwoBoneWeights and GetOneBoneIndices judge their caches by size alone, so new weights of
    // the same count would otherwise be answered with the old ones.
    ClearSkinCaches();
    SetChannelsDirty(GetChannelMask(), false);
}

const dynamic_array<BoneInfluence2>& Mesh::GetTwoBoneWeights()
{
    if (m_SharedData->m_TwoBoneCache.size() == m_SharedData->m_Skin.size())
        return m_SharedData->m_TwoBoneCache;
    // Other holders may be reading the block on another thread.
    UnshareMeshData();
    // Both references are taken after UnshareMeshData, which may have changed the block they point
    // into.
    dynamic_array<BoneInfluence2>& cache = m_SharedData->m_TwoBoneCache;
    const dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    cache.resize_uninitialized(skin.size());
    for (size_t v = 0; v < skin.size(); ++v)
    {
        const float sum = skin[v].weight[0] + skin[v].weight[1];
        // Dropping the other two bones can leave a sum below 1, so the pair is scaled back: 0.5
        // and 0.3 become 0.625 and 0.375. A zero sum gives scale 0 and two zero weights instead of
        // a division by zero.
        const float scale = sum != 0.0f ? 1.0f / sum : 0.0f;
        cache[v].weight[0] = skin[v].weight[0] * scale;
        cache[v].weight[1] = skin[v].weight[1] * scale;
        cache[v].boneIndex[0] = skin[v].boneIndex[0];
        cache[v].boneIndex[1] = skin[v].boneIndex[1];
    }
    return cache;
}

// With one bone no weight is needed: the first influence counts in full, so only its index is
// kept.
const dynamic_array<uint32_t>& Mesh::GetOneBoneIndices()
{
    if (m_SharedData->m_OneBoneCache.size() == m_SharedData->m_Skin.size())
        return m_SharedData->m_OneBoneCache;
    UnshareMeshData();
    dynamic_array<uint32_t>& cache = m_SharedData->m_OneBoneCache;
    const dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    cache.resize_uninitialized(skin.size());
    for (size_t v = 0; v < skin.size(); ++v)
        cache[v] = static_cast<uint32_t>(skin[v].boneIndex[0]);
    return cache;
}

const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    if (m_SharedData->m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
        case 4: return m_SharedData->m_Skin.data();
        case 2: return GetTwoBoneWeights().data();
        case 1: return GetOneBoneIndices().data();
        default: return nullptr;
    }
}

// Caches the largest bone index in m_MaxBoneIndex: -1 means not yet scanned, -2 means a negative
// index was found and keeps later checks failing while it stands. With a largest index of 23, 24
// bones pass and 23 do not.
bool Mesh::CheckBoneIndicesBelow(int32_t boneCount)
{
    const dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    if (skin.empty())
        return boneCount > 0;
    if (m_MaxBoneIndex == -1)
    {
        int32_t largest = 0;
        for (const BoneInfluence& influence : skin)
            for (int32_t bone : influence.boneIndex)
            {
                if (bone < 0)
                {
                    m_MaxBoneIndex = -2;
                    return false;
                }
                largest = std::max(largest, bone);
            }
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex != -2 && m_MaxBoneIndex < boneCount;
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    m_SharedData->m_BindPose.assign(poses, poses + count);
}

void Mesh::SetBlendShapeData(const BlendShapeData& shapes)
{
    // Non-empty channels also make GetStreamMasksForLayout choose the fixed split from its next
    // call on.
    m_Shapes.vertices = shapes.vertices;
    m_Shapes.shapes = shapes.shapes;
    m_Shapes.channels = shapes.channels;
    m_Shapes.fullWeights = shapes.fullWeights;
}

// Indices ----------------------------------------------------------------------------------------
