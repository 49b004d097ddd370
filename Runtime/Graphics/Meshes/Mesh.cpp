#include "Runtime/Graphics/Meshes/Mesh.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

namespace
{
// Mesh pool IDs: small versioned integers renderers sort by. Main thread. The allocator is made
// when the first ID goes out and freed when the last comes back (the engine's cleanup destroys every
// mesh), so none of it outlives the memory manager.
VersionedIndexAllocator* gMeshPoolIDs = nullptr;
uint32_t gMeshPoolIDsOut = 0;

uint32_t AllocateMeshPoolID()
{
    if (gMeshPoolIDs == nullptr)
        gMeshPoolIDs = ORLEN_NEW(VersionedIndexAllocator, kMemGeometry)(kMemGeometry);
    ++gMeshPoolIDsOut;
    return gMeshPoolIDs->Allocate();
}

void FreeMeshPoolID(uint32_t id)
{
    gMeshPoolIDs->Free(id);
    if (--gMeshPoolIDsOut == 0)
    {
        ORLEN_DELETE(gMeshPoolIDs, kMemGeometry);
        gMeshPoolIDs = nullptr;
    }
}

const char* const kMeshOutOfBoundsFormat =
    "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";

void ExpandBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& point)
{
    minimum = Vector3f(std::min(minimum.x, point.x), std::min(minimum.y, point.y), std::min(minimum.z, point.z));
    maximum = Vector3f(std::max(maximum.x, point.x), std::max(maximum.y, point.y), std::max(maximum.z, point.z));
}

AABB BoundsFromMinMax(const Vector3f& minimum, const Vector3f& maximum, bool any)
{
    if (!any)
        return AABB::zero;
    return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

// Copies one channel into a caller's array of vertex-count elements in the given format; a missing
// channel leaves zeros.
void ExtractMeshChannel(const VertexData& vertices, int channel, void* out, ChannelFormat format)
{
    const uint32_t count = vertices.GetVertexCount();
    if (count == 0 || out == nullptr)
        return;
    std::memset(out, 0, static_cast<size_t>(GetChannelFormatComponentSize(format.format)) * format.dimension * count);
    VertexData view;
    view.InitSingleChannelView(out, count, channel, format);
    CopyVertexDataChannels(count, 1u << channel, vertices, view);
}

Vector3f LoadMeshVector3(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}
} // namespace

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_Users.MakeHead();
    m_IntermediateUsers.MakeHead();
    m_SharedData = ORLEN_NEW(SharedMeshData, kMemVertexData)();
}

Mesh::~Mesh()
{
    ReleaseCollisionMeshes();
    while (m_Users.next != &m_Users)
        m_Users.next->RemoveFromList();
    while (m_IntermediateUsers.next != &m_IntermediateUsers)
        m_IntermediateUsers.next->RemoveFromList();
    if (m_SharedData != nullptr)
        m_SharedData->Release();
}

void Mesh::CleanupBeforeDestroy()
{
    MessageData data = MessageData::FromObject(this, kClassMesh);
    while (m_Users.next != &m_Users)
    {
        MeshUserNode* node = m_Users.next;
        node->RemoveFromList();
        if (node->user != nullptr)
            node->user->DispatchMessageToSelf(kOnDidModifyMeshDelete, &data);
    }
    while (m_IntermediateUsers.next != &m_IntermediateUsers)
    {
        MeshIntermediateNode* node = m_IntermediateUsers.next;
        node->RemoveFromList();
        if (node->user != nullptr)
            node->user->ReleaseResources();
    }
    ReleaseCollisionMeshes();
    DeleteAllBuffers();
    DeleteSkinBuffers();
    m_VertexFormat = nullptr;
    m_Flags |= kMeshVerticesChanged | kMeshIndicesChanged;
    if (m_SharedData != nullptr)
    {
        m_SharedData->Release();
        // Whatever still asks for geometry sees an empty mesh.
        m_SharedData = ORLEN_NEW(SharedMeshData, kMemVertexData)();
    }
    if (m_MeshPoolID != 0)
    {
        FreeMeshPoolID(m_MeshPoolID);
        m_MeshPoolID = 0;
    }
    Super::CleanupBeforeDestroy();
}

void Mesh::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    FinishLoading(!m_IsReadable);
    if (m_MeshPoolID == 0)
        m_MeshPoolID = AllocateMeshPoolID();
}

void Mesh::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    if ((m_MeshUsageFlags & kMeshUsageBuildTriangleCollision) != 0)
        GetTriangleCollisionMesh();
    if ((m_MeshUsageFlags & kMeshUsageBuildConvexCollision) != 0)
        GetConvexCollisionMesh();
}

void Mesh::FinishLoading(bool dropCPUData)
{
    ClearSkinCaches();
    ConvertChannelsForDevice();
    if ((m_Flags & (kMeshVerticesChanged | kMeshIndicesChanged)) != 0)
        UploadChangedGeometry();
    if (!dropCPUData || IsSkinned())
        return;
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedData->m_VertexData.FreeData();
    if (!m_KeepIndices)
        m_SharedData->m_IndexBuffer.clear_dealloc();
}

void Mesh::UnshareMeshData()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = ORLEN_NEW(SharedMeshData, kMemVertexData)(*m_SharedData);
    m_SharedData->Release();
    m_SharedData = copy;
}

SharedMeshData* Mesh::AcquireSharedMeshData() const
{
    m_SharedData->Retain();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return m_SharedData;
}

void Mesh::NotifyUsers(const MessageDefinition& message)
{
    MessageData data = MessageData::FromObject(this, kClassMesh);
    for (MeshUserNode* node = m_Users.next; node != &m_Users;)
    {
        MeshUserNode* next = node->next;
        if (node->user != nullptr)
            node->user->DispatchMessageToSelf(message, &data);
        node = next;
    }
}

void Mesh::NotifyBoundsChanged()
{
    NotifyUsers(kOnDidModifyMeshBounds);
    for (MeshIntermediateNode* node = m_IntermediateUsers.next; node != &m_IntermediateUsers; node = node->next)
    {
        if (node->user != nullptr)
            node->user->MeshBoundsChanged();
    }
}

void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    if (changedChannels != 0)
        m_Flags |= kMeshVerticesChanged;
    if (indicesChanged)
        m_Flags |= kMeshIndicesChanged;
    if ((changedChannels & (1u << kShaderChannelVertex)) != 0 || indicesChanged)
    {
        m_CollisionDataStale = true;
        m_DerivedGeometryCache.clear();
    }
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::SetEngineInternal(bool internal)
{
    if (internal)
        m_Flags |= kMeshEngineInternal;
    else
        m_Flags &= static_cast<uint8_t>(~kMeshEngineInternal);
}

// Vertices --------------------------------------------------------------------------------------

void Mesh::GetStreamMasksForLayout(uint32_t masks[kMaxVertexStreams]) const
{
    if (IsSkinned() || !m_Shapes.channels.empty())
    {
        std::memcpy(masks, kStreamMasksSplit, sizeof(kStreamMasksSplit));
        return;
    }
    m_SharedData->m_VertexData.GetStreamMasks(masks);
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
    if (count == vertices.GetVertexCount() && channels == vertices.GetChannelMask() && explicitChannels == 0)
        return;
    UnshareMeshData();
    VertexData& own = m_SharedData->m_VertexData;
    const uint32_t added = channels & ~own.GetChannelMask();
    ChannelFormat chosen[kShaderChannelCount];
    for (int c = 0; c < kShaderChannelCount; ++c)
        chosen[c] = (explicitChannels & (1u << c)) != 0 ? formats[c] : kDefaultChannelFormats[c];
    uint32_t masks[kMaxVertexStreams];
    GetStreamMasksForLayout(masks);
    own.Resize(count, added | explicitChannels, own.GetChannelMask() & ~channels, masks, chosen);
    if (!m_SharedData->m_Skin.empty())
        m_SharedData->m_Skin.resize_initialized(count, BoneInfluence());
    m_Flags |= kMeshVerticesChanged;
}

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
        if (oldCount != 0 && count > oldCount && others != 0)
            m_SharedData->m_VertexData.FillDefaultChannelData(oldCount, count - oldCount, others);
    }
    EnsureChannel(kShaderChannelVertex, kDefaultChannelFormats[kShaderChannelVertex]);
    StrideIterator it = m_SharedData->m_VertexData.MakeStrideIterator(kShaderChannelVertex, 0);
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
    ClearSkinCaches();
    SetChannelsDirty(GetChannelMask(), false);
}

const dynamic_array<BoneInfluence2>& Mesh::GetTwoBoneWeights()
{
    if (m_SharedData->m_TwoBoneCache.size() == m_SharedData->m_Skin.size())
        return m_SharedData->m_TwoBoneCache;
    // Other holders may be reading the block on another thread.
    UnshareMeshData();
    dynamic_array<BoneInfluence2>& cache = m_SharedData->m_TwoBoneCache;
    const dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    cache.resize_uninitialized(skin.size());
    for (size_t v = 0; v < skin.size(); ++v)
    {
        const float sum = skin[v].weight[0] + skin[v].weight[1];
        const float scale = sum != 0.0f ? 1.0f / sum : 0.0f;
        cache[v].weight[0] = skin[v].weight[0] * scale;
        cache[v].weight[1] = skin[v].weight[1] * scale;
        cache[v].boneIndex[0] = skin[v].boneIndex[0];
        cache[v].boneIndex[1] = skin[v].boneIndex[1];
    }
    return cache;
}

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

void Mesh::SetBindPoses(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    m_SharedData->m_BindPose.assign(poses, poses + count);
}

void Mesh::SetBlendShapeData(const BlendShapeData& shapes)
{
    m_Shapes.vertices = shapes.vertices;
    m_Shapes.shapes = shapes.shapes;
    m_Shapes.channels = shapes.channels;
    m_Shapes.fullWeights = shapes.fullWeights;
}

// Indices ----------------------------------------------------------------------------------------

bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMesh, int32_t topology, int options)
{
    UnshareMeshData();
    const bool narrow = (options & kMeshIndices16Bit) != 0;
    auto indexAt = [&](uint32_t i) -> uint32_t {
        return narrow ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
    };
    if (indices == nullptr && count != 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (indexAt(i) >= vertexCount)
        {
            ErrorStringObject(Format("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: %d, VertexCount: %d",
                                     static_cast<int>(count), static_cast<int>(vertexCount)),
                              GetInstanceID());
            return false;
        }
    }

    dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    SubMesh& target = subMeshes[subMesh];
    const size_t first = std::min<size_t>(target.firstByte, buffer.size());
    const size_t oldEnd = std::min<size_t>(first + 2 * static_cast<size_t>(target.indexCount), buffer.size());
    const size_t newEnd = first + 2 * static_cast<size_t>(count);
    if (newEnd > oldEnd)
    {
        const size_t grow = newEnd - oldEnd;
        const size_t tail = buffer.size() - oldEnd;
        buffer.resize_uninitialized(buffer.size() + grow);
        std::memmove(buffer.data() + newEnd, buffer.data() + oldEnd, tail);
    }
    else if (newEnd < oldEnd)
        buffer.erase(buffer.begin() + newEnd, buffer.begin() + oldEnd);
    uint32_t smallest = std::numeric_limits<uint32_t>::max();
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t value = static_cast<uint16_t>(indexAt(i));
        std::memcpy(buffer.data() + first + 2 * static_cast<size_t>(i), &value, 2);
        smallest = std::min<uint32_t>(smallest, value);
        largest = std::max<uint32_t>(largest, value);
    }
    target.firstByte = static_cast<uint32_t>(first);
    target.indexCount = count;
    target.topology = topology;
    target.firstVertex = count != 0 ? smallest : 0;
    target.vertexCount = count != 0 ? largest - smallest + 1 : 0;
    for (size_t i = subMesh + 1; i < subMeshes.size(); ++i)
        subMeshes[i].firstByte = subMeshes[i - 1].firstByte + 2 * subMeshes[i - 1].indexCount;

    RecalculateSubMeshBounds(subMesh);
    NotifyBoundsChanged();
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* indices, uint32_t count, uint32_t subMesh, int32_t topology)
{
    return SetIndices(indices, count, subMesh, topology, 0);
}

void Mesh::SetSubMeshCount(uint32_t count, bool notify)
{
    const uint32_t current = GetSubMeshCount();
    if (count == current)
        return;
    UnshareMeshData();
    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    if (count == 0)
    {
        buffer.clear();
        subMeshes.clear();
        return;
    }
    if (count < current)
    {
        buffer.resize_uninitialized(std::min<size_t>(subMeshes[count].firstByte, buffer.size()));
        subMeshes.resize_uninitialized(count);
        return;
    }
    SubMesh appended;
    appended.firstByte = static_cast<uint32_t>(buffer.size());
    subMeshes.resize_initialized(count, appended);
    if (notify)
    {
        RecalculateAllBounds();
        NotifyBoundsChanged();
    }
}

void Mesh::SwapIndexBytes()
{
    uint16_t* indices = m_SharedData->GetIndices();
    for (uint32_t i = 0, n = m_SharedData->GetIndexCount(); i < n; ++i)
        indices[i] = static_cast<uint16_t>((indices[i] >> 8) | (indices[i] << 8));
}

void Mesh::SwapGeometryByteOrder()
{
    UnshareMeshData();
    SwapIndexBytes();
    m_SharedData->m_VertexData.SwapEndianData();
}

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    const uint32_t oldChannels = GetChannelMask();
    m_SharedData->m_SubMeshes.clear();
    m_SharedData->m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_SharedData->m_IndexBuffer.clear();
    VertexData& vertices = m_SharedData->m_VertexData;
    if (vertices.GetVertexCount() > 0)
    {
        if (keepVertexLayout)
        {
            uint32_t masks[kMaxVertexStreams];
            ChannelFormat formats[kShaderChannelCount];
            vertices.GetStreamMasks(masks);
            vertices.GetChannelFormats(formats);
            vertices.Resize(0, 0, 0, masks, formats);
        }
        else
        {
            vertices.Clear();
            m_Flags |= kMeshVerticesChanged;
        }
    }
    m_SharedData->m_Skin.clear_dealloc();
    m_Flags &= static_cast<uint8_t>(~kMeshColorsInDeviceOrder);
    ClearSkinCaches();
    SetChannelsDirty(oldChannels, true);
}

void Mesh::DiscardGeometry()
{
    m_SharedData->Release();
    m_SharedData = ORLEN_NEW(SharedMeshData, kMemVertexData)();
    m_Shapes.Clear();
    m_LocalAABB = AABB::zero;
    m_Flags |= kMeshVerticesChanged | kMeshIndicesChanged;
    m_Flags &= static_cast<uint8_t>(~kMeshColorsInDeviceOrder);
}

void Mesh::ClearSkinCaches()
{
    m_DerivedGeometryCache.clear();
    // Weights change only in a private block, so a shared block's caches still match its own
    // weights and are left for the others that read it.
    if (m_SharedData->GetRefCount() == 1)
    {
        m_SharedData->m_TwoBoneCache.clear();
        m_SharedData->m_OneBoneCache.clear();
    }
    m_MaxBoneIndex = -1;
    DeleteSkinBuffers();
}

// Bounds and normals -----------------------------------------------------------------------------

void Mesh::RecalculateBounds()
{
    RecalculateAllBounds();
    NotifyBoundsChanged();
}

void Mesh::RecalculateAllBounds()
{
    RecalculateMeshBounds();
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i)
        RecalculateSubMeshBounds(i);
}

void Mesh::RecalculateMeshBounds()
{
    const uint32_t vertexCount = GetVertexCount();
    StrideIterator it = GetChannelStrideIterator(kShaderChannelVertex, kChannelFormatFloat, 3);
    Vector3f minimum(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Vector3f maximum = -minimum;
    bool any = false;
    if (it.pointer != nullptr)
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            ExpandBounds(minimum, maximum, LoadMeshVector3(it.pointer + static_cast<uint64_t>(v) * it.stride));
            any = true;
        }
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            if (shapeVertex.index >= vertexCount)
                continue;
            ExpandBounds(minimum, maximum, LoadMeshVector3(it.pointer + static_cast<uint64_t>(shapeVertex.index) * it.stride) + shapeVertex.vertex);
        }
    }
    m_LocalAABB = BoundsFromMinMax(minimum, maximum, any && vertexCount > 0);
}

void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& target = m_SharedData->m_SubMeshes[subMesh];
    const uint32_t vertexCount = GetVertexCount();
    StrideIterator it = GetChannelStrideIterator(kShaderChannelVertex, kChannelFormatFloat, 3);
    Vector3f minimum(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Vector3f maximum = -minimum;
    bool any = false;
    const dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    if (it.pointer != nullptr && static_cast<uint64_t>(target.firstByte) + 2ull * target.indexCount <= buffer.size())
    {
        for (uint32_t i = 0; i < target.indexCount; ++i)
        {
            uint16_t index;
            std::memcpy(&index, buffer.data() + target.firstByte + 2 * static_cast<size_t>(i), 2);
            if (index >= vertexCount)
                continue;
            ExpandBounds(minimum, maximum, LoadMeshVector3(it.pointer + static_cast<uint64_t>(index) * it.stride));
            any = true;
        }
    }
    target.localAABB = BoundsFromMinMax(minimum, maximum, any);
}

void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    const uint32_t vertexCount = GetVertexCount();
    if (vertexCount > 0)
    {
        EnsureChannel(kShaderChannelVertex, kDefaultChannelFormats[kShaderChannelVertex]);
        EnsureChannel(kShaderChannelNormal, kDefaultChannelFormats[kShaderChannelNormal]);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        GetTriangles(triangles);
        // Indices were checked when set or read; a stale one is left out rather than followed.
        const auto firstBad = std::find_if(triangles.begin(), triangles.end(), [vertexCount](uint32_t i) { return i >= vertexCount; });
        const StrideIterator positions = GetVertexData().MakeStrideIterator(kShaderChannelVertex, 0);
        const StrideIterator normals = GetVertexData().MakeStrideIterator(kShaderChannelNormal, 0);
        // Without CPU vertices (dropped after loading) there is nothing to write to.
        if (firstBad == triangles.end() && positions.pointer != nullptr && normals.pointer != nullptr)
        {
            RecalculateNormalsKernel(positions.pointer, positions.stride, triangles.data(), vertexCount,
                                     static_cast<uint32_t>(triangles.size() / 3), normals.pointer, normals.stride);
        }
    }
    m_Flags |= kMeshVerticesChanged;
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::CopyTransformedFrom(const Mesh& source, const Matrix4x4f& matrix)
{
    UnshareMeshData();
    const bool sameData = source.m_SharedData == m_SharedData;
    const VertexData& from = source.GetVertexData();
    if (!sameData)
    {
        VertexData& to = m_SharedData->m_VertexData;
        uint32_t masks[kMaxVertexStreams];
        ChannelFormat formats[kShaderChannelCount];
        from.GetStreamMasks(masks);
        from.GetChannelFormats(formats);
        to.Clear();
        to.Resize(from.GetVertexCount(), from.GetChannelMask(), 0, masks, formats);
        CopyVertexDataChannels(from.GetVertexCount(), from.GetChannelMask(), from, to);
        m_SharedData->m_IndexBuffer = source.m_SharedData->m_IndexBuffer;
        m_SharedData->m_SubMeshes = source.m_SharedData->m_SubMeshes;
        m_SharedData->m_Skin = source.m_SharedData->m_Skin;
    }
    const uint32_t vertexCount = GetVertexCount();
    StrideIterator positions = GetChannelStrideIterator(kShaderChannelVertex, kChannelFormatFloat, 3);
    for (uint32_t v = 0; positions.pointer != nullptr && v < vertexCount; ++v, positions.pointer += positions.stride)
    {
        const Vector3f p = matrix.MultiplyPoint3(LoadMeshVector3(positions.pointer));
        std::memcpy(positions.pointer, &p, sizeof(p));
    }
    Matrix4x4f linear = matrix;
    linear.Get(0, 3) = linear.Get(1, 3) = linear.Get(2, 3) = 0.0f;
    linear.Get(3, 0) = linear.Get(3, 1) = linear.Get(3, 2) = 0.0f;
    linear.Get(3, 3) = 1.0f;
    Matrix4x4f inverse;
    InvertMatrix4x4Full(linear, inverse);
    Matrix4x4f normalMatrix;
    TransposeMatrix4x4(inverse, normalMatrix);
    StrideIterator normals = GetChannelStrideIterator(kShaderChannelNormal, kChannelFormatFloat, 3);
    for (uint32_t v = 0; normals.pointer != nullptr && v < vertexCount; ++v, normals.pointer += normals.stride)
    {
        const Vector3f n = NormalizeSafe(normalMatrix.MultiplyVector3(LoadMeshVector3(normals.pointer)));
        std::memcpy(normals.pointer, &n, sizeof(n));
    }
    StrideIterator tangents = GetChannelStrideIterator(kShaderChannelTangent, kChannelFormatFloat, 4);
    for (uint32_t v = 0; tangents.pointer != nullptr && v < vertexCount; ++v, tangents.pointer += tangents.stride)
    {
        const Vector3f t = NormalizeSafe(matrix.MultiplyVector3(LoadMeshVector3(tangents.pointer)));
        std::memcpy(tangents.pointer, &t, sizeof(t));
    }
    m_Flags = static_cast<uint8_t>((m_Flags & ~kMeshColorsInDeviceOrder) | (source.m_Flags & kMeshColorsInDeviceOrder));
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionDataStale = true;
    SetChannelsDirty(from.GetChannelMask(), true);
    ClearSkinCaches();
}

// Reads ------------------------------------------------------------------------------------------

StrideIterator Mesh::GetChannelStrideIterator(int channel, int format, int minimumDimension) const
{
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (info.dimension == 0 || info.format != format || info.dimension < minimumDimension)
        return StrideIterator{nullptr, 0};
    return GetVertexData().MakeStrideIterator(channel, 0);
}

StrideIterator Mesh::GetChannelStrideIteratorEnd(int channel, int format, int minimumDimension) const
{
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
        if (indices == nullptr || static_cast<uint64_t>(subMesh.firstByte) + 2ull * subMesh.indexCount > GetIndexBuffer().size())
            continue;
        if (subMesh.topology == kMeshTopologyTriangleStrip)
            AppendStripAsTriangles(indices, subMesh.indexCount, out);
        else if (subMesh.topology == kMeshTopologyQuads)
        {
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
        out.streams[s] = vertices.GetDataPtr() != nullptr && stream.channelMask != 0 ? vertices.GetDataPtr() + stream.offset : nullptr;
        out.strides[s] = stream.stride;
    }
    out.indices = m_SharedData->m_IndexBuffer.empty() ? nullptr : m_SharedData->GetIndices();
}

// Collision --------------------------------------------------------------------------------------

void* Mesh::GetTriangleCollisionMesh()
{
    IPhysics* physics = GetIPhysics();
    if (m_TriangleCollisionMesh == nullptr && physics != nullptr)
        m_TriangleCollisionMesh = physics->CreateMeshFromMesh(*this, IPhysics::kCollisionMeshTriangles, Matrix4x4f(), 0);
    return m_TriangleCollisionMesh;
}

void* Mesh::GetConvexCollisionMesh()
{
    IPhysics* physics = GetIPhysics();
    if (m_ConvexCollisionMesh == nullptr && physics != nullptr)
        m_ConvexCollisionMesh = physics->CreateMeshFromMesh(*this, IPhysics::kCollisionMeshConvex, Matrix4x4f(), 0);
    return m_ConvexCollisionMesh;
}

void Mesh::ReleaseCollisionMeshes()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (m_TriangleCollisionMesh != nullptr)
            physics->ReleaseTriangleMesh(m_TriangleCollisionMesh);
        if (m_ConvexCollisionMesh != nullptr)
            physics->ReleaseConvexMesh(m_ConvexCollisionMesh);
    }
    m_TriangleCollisionMesh = nullptr;
    m_ConvexCollisionMesh = nullptr;
}

// Owner instances --------------------------------------------------------------------------------

Mesh* Mesh::GetOrCreateOwnerInstance(Mesh* mesh, Object& owner)
{
    if (mesh != nullptr && mesh->m_OwnerInstanceID == owner.GetInstanceID())
        return mesh;
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, mesh->GetMemoryLabel(), kCreateObjectDefault));
        CopyObjectFields(*mesh, *copy);
        copy->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        copy->m_OwnerInstanceID = owner.GetInstanceID();
        return copy;
    }
    Mesh* target = mesh != nullptr ? mesh : static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    target->Reset();
    target->SetName(owner.GetName());
    target->m_OwnerInstanceID = owner.GetInstanceID();
    target->AwakeAfterLoad(4);
    return target;
}

void RegisterClassCallbacks_Mesh()
{
    RegisterClassCallbacks(Mesh::kClassID, &RegisterObjectClass<Mesh>, nullptr, nullptr, nullptr);
}
