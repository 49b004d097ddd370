/*
 * Computes bounding boxes and normals from a mesh's vertices, and fills a mesh with a transformed
 * copy of another. Vertex channels are walked through stride iterators, and a null iterator
 * pointer means there is no data to work on, so those loops are skipped. The bounds functions
 * gather a running minimum and maximum and turn them into a centre and half size at the end. The
 * functions that rewrite vertex data call UnshareMeshData first, so pointers and references into
 * the shared data must be taken after that call.
 */
#include "Runtime/Graphics/Meshes/Mesh.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

// Bounds, normals and transformed copies computed from the mesh's vertices.

namespace
{
// Works on each axis separately. The running value is the first argument of std::min and std::max,
// so a NaN coordinate compares false and leaves the bound as it was.
void ExpandBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& point)
{
    minimum = Vector3f(std::min(minimum.x, point.x), std::min(minimum.y, point.y), std::min(minimum.z, point.z));
    maximum = Vector3f(std::max(maximum.x, point.x), std::max(maximum.y, point.y), std::max(maximum.z, point.z));
}

// AABB takes a centre and a half size: a minimum of (0,0,0) and a maximum of (2,4,6) give (1,2,3)
// for both. Without any point the inputs are still infinite and their sum would be NaN, hence the
// zero box.
AABB BoundsFromMinMax(const Vector3f& minimum, const Vector3f& maximum, bool any)
{
    if (!any)
        return AABB::zero;
    return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

// Copies bytes instead of casting the pointer, so a vertex layout need not align the vector for
// float access.
Vector3f LoadMeshVector3(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}
} // namespace

// The boxes are all rebuilt before the notification, so a listener that reads them sees the new
// values. RecalculateAllBounds by itself notifies nobody; a caller that uses it directly has to do
// so.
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

// Covers every vertex, including those no index refers to, and also each blend shape vertex moved
// by its full offset. The mesh box can therefore be larger than the submesh boxes together.
void Mesh::RecalculateMeshBounds()
{
    const uint32_t vertexCount = GetVertexCount();
    StrideIterator it = GetChannelStrideIterator(kShaderChannelVertex, kChannelFormatFloat, 3);
    // Starting from inverted infinities makes the first point set both minimum and maximum, with
    // no special case for it.
    Vector3f minimum(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Vector3f maximum = -minimum;
    bool any = false;
    if (it.pointer != nullptr)
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            // The 64-bit product keeps the byte offset from wrapping when vertex number times
            // stride passes 32 bits.
            ExpandBounds(minimum, maximum, LoadMeshVector3(it.pointer + static_cast<uint64_t>(v) * it.stride));
            any = true;
        }
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            // The index is used to read the base position, so an entry past the last vertex is
            // skipped to stay inside the vertex data.
            if (shapeVertex.index >= vertexCount)
                continue;
            // The stored vertex is an offset: a base x of 1 with a shape x of 0.5 extends the box
            // to 1.5. Offsets of several shapes on one vertex are tested one at a time, not
            // summed.
            ExpandBounds(minimum, maximum, LoadMeshVector3(it.pointer + static_cast<uint64_t>(shapeVertex.index) * it.stride) + shapeVertex.vertex);
        }
    }
    m_LocalAABB = BoundsFromMinMax(minimum, maximum, any && vertexCount > 0);
}

// Uses only the vertices this submesh indexes and leaves blend shapes out. The caller must pass an
// existing submesh and send the bounds notification itself.
void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& target = m_SharedData->m_SubMeshes[subMesh];
    const uint32_t vertexCount = GetVertexCount();
    StrideIterator it = GetChannelStrideIterator(kShaderChannelVertex, kChannelFormatFloat, 3);
    Vector3f minimum(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Vector3f maximum = -minimum;
    bool any = false;
    const dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    // Two bytes per index: a firstByte of 12 with 6 indices needs a buffer of at least 24 bytes.
    // The sum is done in 64 bits so that it cannot wrap and pass the test; a range that does not
    // fit yields the zero box.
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
        // Both channels are ensured before the iterators below are made, so these describe the
        // layout that already includes normals.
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
            // Runs only if the whole triangle list is in range; a single index at or above
            // vertexCount skips the recalculation for the entire mesh. The flag and the message
            // below are sent either way.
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
    // Compared after unsharing, because that call may give this mesh a data block of its own. If
    // both still use one block, the copy is skipped: Clear would wipe the very data being read,
    // and the transform then works in place.
    const bool sameData = source.m_SharedData == m_SharedData;
    const VertexData& from = source.GetVertexData();
    if (!sameData)
    {
        VertexData& to = m_SharedData->m_VertexData;
        uint32_t masks[kMaxVertexStreams];
        ChannelFormat formats[kShaderChannelCount];
        // The stream layout and formats are taken from the source so the channels keep their
        // arrangement in the copy.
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
        // Positions take the full matrix, translation included, and are written back over the
        // copied values.
        const Vector3f p = matrix.MultiplyPoint3(LoadMeshVector3(positions.pointer));
        std::memcpy(positions.pointer, &p, sizeof(p));
    }
    Matrix4x4f linear = matrix;
    // Normals must ignore translation, so only the upper 3x3 part is kept before inverting.
    linear.Get(0, 3) = linear.Get(1, 3) = linear.Get(2, 3) = 0.0f;
    linear.Get(3, 0) = linear.Get(3, 1) = linear.Get(3, 2) = 0.0f;
    linear.Get(3, 3) = 1.0f;
    Matrix4x4f inverse;
    InvertMatrix4x4Full(linear, inverse);
    Matrix4x4f normalMatrix;
    // The inverse transpose keeps normals perpendicular under uneven scale. With x scaled by 2,
    // the surface direction (1,-1,0) becomes (2,-1,0) and the normal (1,1,0) becomes (0.5,1,0);
    // their dot product is still 0.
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
        // Tangents lie along the surface, so they take the matrix itself and not the inverse
        // transpose. Only the first three floats are read and written; the fourth keeps its copied
        // value.
        const Vector3f t = NormalizeSafe(matrix.MultiplyVector3(LoadMeshVector3(tangents.pointer)));
        std::memcpy(tangents.pointer, &t, sizeof(t));
    }
    // Colour bytes were copied as they are, so the flag that tells their order has to follow the
    // source while the other flags stay.
    m_Flags = static_cast<uint8_t>((m_Flags & ~kMeshColorsInDeviceOrder) | (source.m_Flags & kMeshColorsInDeviceOrder));
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionDataStale = true;
    SetChannelsDirty(from.GetChannelMask(), true);
    ClearSkinCaches();
}

// Reads ------------------------------------------------------------------------------------------
