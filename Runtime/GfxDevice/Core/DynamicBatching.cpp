/*
 * Merges small meshes, instance lists and sprite geometry into one chunk of dynamic vertex and
 * index memory, so that they draw in a single call. BeginDynamicBatching obtains the chunk, the
 * append methods transform vertices on the CPU and move the write pointers forward, and
 * EndDynamicBatching releases the chunk with the totals really used and draws it. All of them work
 * on one file-level state, so the calls must come in that order and one batch must end before the
 * next begins. When no chunk could be obtained, the appends and the end return without doing
 * anything.
 */
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Math/BatchTransformKernels.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"

ORLEN_DEFINE_INTERFACE_SLOT(IBatchInstanceExpander)

namespace
{
// The one open batch: batches are never nested.
struct DynamicBatchState
{
    uint64_t beginTicks = 0;
    ChannelBindingMap channels;
    uint32_t channelMask = 0;
    // The sizes the chunk was requested with; the instance-list and raw-geometry appends compare
    // their running totals with them before they write.
    uint32_t vertexCapacity = 0;
    uint32_t indexCapacity = 0;
    int32_t primitiveType = 0;
    uint32_t stride = 0;
    VertexDeclaration* declaration = nullptr;
    DynamicVBOChunkHandle chunk;
    // The next free byte and the next free index in the chunk. Both must move together with the
    // totals below, because the vertex total is also the base that new indices are shifted by.
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
    bool hasChunk = false;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    uint32_t meshes = 0;
    // The batch layout of the last mesh's layout: a batch's meshes almost always share one.
    bool hasLayout = false;
    // The mesh layout that batchLayout was built from. Meaningful only while hasLayout is set, and
    // only for the current channel mask.
    VertexChannelLayout sourceLayout;
    VertexChannelLayout batchLayout;
};
DynamicBatchState s_DynamicBatch;

// Goes through memcpy because a channel can start at any byte offset in its stream, so the address
// need not be aligned for a float.
Vector3f ReadBatchVector3(const uint8_t* bytes)
{
    float values[3];
    std::memcpy(values, bytes, sizeof(values));
    return Vector3f(values[0], values[1], values[2]);
}

void WriteBatchVector3(uint8_t* bytes, const Vector3f& value)
{
    const float values[3] = {value.x, value.y, value.z};
    std::memcpy(bytes, values, sizeof(values));
}

// Applies the upper 3x3 part of the column-major matrix. The fourth column, the translation, is
// left out, so moving an object does not bend its normals or tangents.
Vector3f MultiplyBatchDirection(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z, m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

// What one channel of a mesh becomes in the batch: positions, normals and tangents (float, at least
// three components) go through the matrix, every other channel is copied.
enum class BatchChannelWork
{
    Copy,
    Point,
    Direction,
    NormalizedDirection,
};

// The plan for one channel. The source side steps by the mesh's stride and the destination side by
// the batch's, so separate mesh streams end up interleaved in one batch vertex.
struct BatchChannelCopy
{
    BatchChannelWork work;
    const uint8_t* source; // the channel of the first vertex
    uint32_t sourceStride;
    uint32_t destinationOffset;
    uint32_t bytes;
};

// The channels of one mesh, worked out once for all its vertices.
int PlanBatchChannels(const BatchVertexSource& source, const VertexChannelLayout& batchLayout, uint32_t firstVertex, uint32_t transformFlags,
                      BatchChannelCopy (&plan)[kShaderChannelCount])
{
    int count = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // Driven by the batch layout, not the mesh's: a channel the mask dropped has dimension 0
        // here and takes no plan entry, so the plan is packed and its length is the returned
        // count.
        const ChannelInfo& to = batchLayout.channels[channel];
        if (!to.IsValid())
            continue;
        const ChannelInfo& from = source.layout.channels[channel];
        const uint32_t stride = source.strides[from.stream];
        // Only full floats can be read as a Vector3f. A normal stored as half floats or bytes
        // therefore falls through to Copy and keeps its object-space value.
        const bool transformable = from.format == kChannelFormatFloat && from.dimension >= 3;
        BatchChannelWork work = BatchChannelWork::Copy;
        if (transformable && channel == kShaderChannelVertex)
            work = BatchChannelWork::Point;
        else if (transformable && channel == kShaderChannelNormal && (transformFlags & kBatchNormalizeNormals) != 0)
            work = BatchChannelWork::NormalizedDirection;
        else if (transformable && (channel == kShaderChannelNormal || channel == kShaderChannelTangent))
            work = BatchChannelWork::Direction;
        // Points straight at the first wanted vertex: with firstVertex 10, stride 32 and channel
        // offset 12, reading starts 10 * 32 + 12 = 332 bytes into the stream.
        plan[count++] = BatchChannelCopy{work, source.streams[from.stream] + size_t(firstVertex) * stride + from.offset, stride, to.offset,
                                         uint32_t(GetVertexChannelFormatSize(from.format)) * from.dimension};
    }
    return count;
}

// One channel over all vertices: a loop per kind of work, so that the per-vertex body is straight.
template <uint32_t kBytes>
void CopyBatchChannel(const BatchChannelCopy& copy, uint32_t stride, uint32_t vertexCount, uint8_t* destination)
{
    // The size is a template constant, so the memcpy can become a few fixed moves instead of a
    // call per vertex.
    const uint8_t* in = copy.source;
    uint8_t* out = destination + copy.destinationOffset;
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, in += copy.sourceStride, out += stride)
        std::memcpy(out, in, kBytes);
}

void CopyBatchChannelOfAnySize(const BatchChannelCopy& copy, uint32_t stride, uint32_t vertexCount, uint8_t* destination)
{
    const uint8_t* in = copy.source;
    uint8_t* out = destination + copy.destinationOffset;
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, in += copy.sourceStride, out += stride)
        std::memcpy(out, in, copy.bytes);
}

template <BatchChannelWork kWork>
void TransformBatchChannel(const Matrix4x4f& matrix, const BatchChannelCopy& copy, uint32_t stride, uint32_t vertexCount, uint8_t* destination)
{
    const uint8_t* in = copy.source;
    uint8_t* out = destination + copy.destinationOffset;
    // Cannot go below zero: a transforming kind of work is chosen only for at least three floats,
    // 12 bytes. A four-float tangent gives 16 - 12 = 4 bytes to carry over.
    const uint32_t rest = copy.bytes - 12; // a fourth component (a tangent's sign) is copied
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex, in += copy.sourceStride, out += stride)
    {
        const Vector3f value = ReadBatchVector3(in);
        Vector3f result;
        if constexpr (kWork == BatchChannelWork::Point)
            result = matrix.MultiplyPoint3(value);
        else
            result = MultiplyBatchDirection(matrix, value);
        if constexpr (kWork == BatchChannelWork::NormalizedDirection)
        {
            const float length = std::sqrt(result.x * result.x + result.y * result.y + result.z * result.z);
            // A zero vector keeps its value; dividing by its length would write NaNs into the
            // batch.
            if (length > 0.0f)
                result = Vector3f(result.x / length, result.y / length, result.z / length);
        }
        WriteBatchVector3(out, result);
        if (rest != 0)
            std::memcpy(out + 12, in + 12, rest);
    }
}

void AppendBatchVertices(const Matrix4x4f& matrix, const BatchVertexSource& source, const VertexChannelLayout& batchLayout, uint32_t stride,
                         uint32_t firstVertex, uint32_t vertexCount, uint32_t transformFlags, uint8_t* destination)
{
    // Runs channel by channel instead of vertex by vertex, so the choice of work is made once per
    // channel and not inside the vertex loop.
    BatchChannelCopy plan[kShaderChannelCount];
    const int channels = PlanBatchChannels(source, batchLayout, firstVertex, transformFlags, plan);
    for (int i = 0; i < channels; ++i)
    {
        const BatchChannelCopy& copy = plan[i];
        switch (copy.work)
        {
        case BatchChannelWork::Point:
            TransformBatchChannel<BatchChannelWork::Point>(matrix, copy, stride, vertexCount, destination);
            break;
        case BatchChannelWork::Direction:
            TransformBatchChannel<BatchChannelWork::Direction>(matrix, copy, stride, vertexCount, destination);
            break;
        case BatchChannelWork::NormalizedDirection:
            TransformBatchChannel<BatchChannelWork::NormalizedDirection>(matrix, copy, stride, vertexCount, destination);
            break;
        case BatchChannelWork::Copy:
            // The common sizes get the fixed-size loop; any other size goes through the general
            // one with the same result.
            switch (copy.bytes)
            {
            case 4: CopyBatchChannel<4>(copy, stride, vertexCount, destination); break;
            case 8: CopyBatchChannel<8>(copy, stride, vertexCount, destination); break;
            case 12: CopyBatchChannel<12>(copy, stride, vertexCount, destination); break;
            case 16: CopyBatchChannel<16>(copy, stride, vertexCount, destination); break;
            default: CopyBatchChannelOfAnySize(copy, stride, vertexCount, destination); break;
            }
            break;
        }
    }
}
}

uint32_t BuildBatchVertexLayout(const VertexChannelLayout& source, uint32_t channelMask, VertexChannelLayout& batchLayout)
{
    // Clears every channel first, since the caller reuses the same object: a channel left over
    // from an earlier layout would otherwise still look valid.
    batchLayout = VertexChannelLayout();
    uint32_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& from = source.channels[channel];
        if ((channelMask & (1u << channel)) == 0 || !from.IsValid())
            continue;
        // Offsets grow only by channels that are both asked for and present. Float position,
        // normal and two-component texture coordinate get offsets 0, 12 and 24, and the stride
        // answered is 32.
        batchLayout.channels[channel] = ChannelInfo{0, static_cast<uint8_t>(offset), from.format, from.dimension};
        offset += uint32_t(GetVertexChannelFormatSize(from.format)) * from.dimension;
    }
    return offset;
}

uint32_t CopyBatchIndices(uint16_t* destination, const uint16_t* source, uint32_t count, int firstVertex, int baseVertex, bool stripJoin)
{
    // The batch receives only the mesh's vertices from firstVertex on. With firstVertex 100 and 40
    // vertices already in the batch, delta is -60 and mesh index 103 becomes 43.
    const int delta = baseVertex - firstVertex;
    uint16_t* out = destination;
    // A non-zero baseVertex stands for an earlier mesh in the chunk, whose last index is then read
    // at destination[-1]; the first mesh must skip this, as nothing lies before it.
    if (stripJoin && baseVertex > 0 && count > 0)
    {
        // Degenerate triangles join the strips.
        out[0] = destination[-1];
        // After a strip 0 1 2 3, a second one with base 4 is written as 3 4 4 5 6 7. The triangles
        // across the seam repeat an index and cover no area.
        out[1] = static_cast<uint16_t>(source[0] + delta);
        out += 2;
    }
    for (uint32_t i = 0; i < count; ++i)
        *out++ = static_cast<uint16_t>(source[i] + delta);
    // Keeps the number of indices per strip even, so the next strip starts at an even position.
    // Triangle winding alternates along a strip, and an odd start would turn the next mesh's faces
    // around.
    if (stripJoin && (count & 1u) != 0)
    {
        *out = out[-1];
        ++out;
    }
    return static_cast<uint32_t>(out - destination);
}

bool CanDynamicBatchMesh(bool hasIndexData, uint32_t channelMask, uint32_t vertexCount)
{
    if (vertexCount > 300 || !hasIndexData)
        return false;
    // Limits the work of transforming on the CPU by vertices times channels: 300 vertices with 3
    // channels give 900 and pass, while 300 with 4 give 1200 and do not. The vertex limit above
    // also keeps this product from overflowing.
    return vertexCount * static_cast<uint32_t>(std::popcount(channelMask)) <= 900;
}

void GfxDevice::BeginDynamicBatching(const ChannelBindingMap* channels, uint32_t channelMask, uint32_t stride, VertexDeclaration* vertexDeclaration,
                                     size_t vertexCapacity, size_t indexCapacity, int primitiveType)
{
    DynamicBatchState& batch = s_DynamicBatch;
    batch.beginTicks = plat::GetMonotonicTicks();
    // The bindings are copied, so the caller's map may go away before the batch ends. The
    // declaration is kept as a pointer and must stay valid until EndDynamicBatching.
    batch.channels = channels != nullptr ? *channels : ChannelBindingMap();
    batch.channelMask = channelMask;
    batch.stride = stride;
    batch.declaration = vertexDeclaration;
    batch.vertexCapacity = static_cast<uint32_t>(vertexCapacity);
    // Each quad becomes two triangles, so the passed index capacity is not used for quads: 400
    // vertices make 100 quads and 600 indices.
    batch.indexCapacity = static_cast<uint32_t>(primitiveType == kPrimitiveQuads ? vertexCapacity / 4 * 6 : indexCapacity);
    batch.primitiveType = primitiveType;
    batch.vertices = batch.indices = batch.meshes = 0;
    batch.hasLayout = false; // the channel mask may differ from the last batch's
    // An empty handle makes GetChunk take a new state record instead of overwriting the one of an
    // earlier chunk.
    batch.chunk = DynamicVBOChunkHandle();
    // DynamicBatchMesh splits quads itself, so the chunk is requested as triangles; asked for as
    // quads, it could be converted a second time on release.
    const int chunkType = primitiveType == kPrimitiveQuads ? int(kPrimitiveTriangles) : primitiveType;
    batch.hasChunk = GetDynamicVBO().GetChunk(stride, batch.vertexCapacity, batch.indexCapacity, chunkType, batch.chunk);
    batch.vertexWrite = static_cast<uint8_t*>(batch.chunk.vertices);
    batch.indexWrite = batch.chunk.indices;
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const void* vertexData, uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                 uint32_t indexCount, uint32_t transformFlags)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (!batch.hasChunk || vertexData == nullptr)
        return;
    // Despite its type, vertexData is not raw vertices but a BatchVertexSource describing the
    // streams.
    const BatchVertexSource& source = *static_cast<const BatchVertexSource*>(vertexData);
    uint32_t written = 0;
    if (batch.primitiveType == kPrimitiveQuads)
    {
        // indexCount counts quad corners here: 8 corners make 2 quads and 12 triangle indices.
        // Corners left over from an incomplete quad are dropped.
        std::vector<uint16_t> triangles(indexCount / 4 * 6);
        for (uint32_t quad = 0; quad < indexCount / 4; ++quad)
        {
            const uint16_t* q = indices + quad * 4;
            const uint16_t six[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
            std::memcpy(triangles.data() + quad * 6, six, sizeof(six));
        }
        // Indices are written before batch.vertices grows, because they need the number of
        // vertices that stand before this mesh.
        written = CopyBatchIndices(batch.indexWrite, triangles.data(), static_cast<uint32_t>(triangles.size()), int(firstVertex), int(batch.vertices), false);
    }
    else
        written = CopyBatchIndices(batch.indexWrite, indices, indexCount, int(firstVertex), int(batch.vertices), batch.primitiveType == kPrimitiveTriangleStrip);
    if (!batch.hasLayout || !(batch.sourceLayout == source.layout))
    {
        BuildBatchVertexLayout(source.layout, batch.channelMask, batch.batchLayout);
        batch.sourceLayout = source.layout;
        batch.hasLayout = true;
    }
    // Vertices are laid out with the stride given to BeginDynamicBatching, so that stride has to
    // agree with the layout built from the mask.
    AppendBatchVertices(matrix, source, batch.batchLayout, batch.stride, firstVertex, vertexCount, transformFlags, batch.vertexWrite);
    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    batch.indexWrite += written;
    batch.vertices += vertexCount;
    batch.indices += written;
    batch.meshes += 1;
}

void GfxDevice::DynamicBatchMeshList(const Matrix4x4f& matrix, const void* vertexData, const DrawBuffersRange* subMeshes, int count, uint32_t vertexCount,
                                     uint32_t indexCount)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (!batch.hasChunk || vertexData == nullptr)
        return;
    const BatchVertexSource& source = *static_cast<const BatchVertexSource*>(vertexData);
    // An instance list leaves the matrix and the submesh ranges unused; the expander produces both
    // vertices and indices.
    if (source.instances != nullptr)
    {
        // The list's vertex and index totals come with it; a batch of another layout, or one they
        // would overflow, takes nothing.
        IBatchInstanceExpander* expander = GetIBatchInstanceExpander();
        if (expander == nullptr || batch.stride != kBatchInstanceVertexSize || batch.vertices + vertexCount > batch.vertexCapacity ||
            batch.indices + indexCount > batch.indexCapacity)
            return;
        const int instances = expander->ExpandInstances(batch.vertexWrite, batch.indexWrite, batch.vertices, source.instanceTemplates,
                                                        source.instances, source.instanceWords);
        // Advances by the totals the caller passed, not by what the expander reports, so those
        // totals must match the geometry the instances expand to.
        batch.vertexWrite += size_t(vertexCount) * kBatchInstanceVertexSize;
        batch.indexWrite += indexCount;
        batch.vertices += vertexCount;
        batch.indices += indexCount;
        batch.meshes += uint32_t(instances);
        return;
    }
    const uint32_t meshes = batch.meshes;
    for (int piece = 0; piece < count; ++piece)
    {
        const DrawBuffersRange& range = subMeshes[piece];
        // firstIndex counts indices here, since it is added to a 16-bit pointer. The zero flags
        // mean that normals are transformed but not renormalised.
        DynamicBatchMesh(matrix, vertexData, uint32_t(range.firstVertex), uint32_t(range.vertexCount), source.indices + range.firstIndex,
                         uint32_t(range.indexCount), 0);
    }
    batch.meshes = meshes + uint32_t(count);
}

void GfxDevice::DynamicBatchRawGeometry(const Matrix4x4f& matrix, const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                        uint32_t color)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (!batch.hasChunk || vertices == nullptr)
        return;
    // Sprite geometry: 20-byte records of position and texture coordinate, baked with the colour
    // into the batch's packed layout (position, normal, colour, uv, tangent as the mask asks).
    constexpr uint32_t kRawStride = 20;
    const bool withNormal = (batch.channelMask & (1u << kShaderChannelNormal)) != 0;
    const bool withTangent = withNormal && (batch.channelMask & (1u << kShaderChannelTangent)) != 0;
    // Position, colour and texture coordinate take 12 + 4 + 8 = 24 bytes; a normal makes 36 and a
    // tangent on top 52. A tangent without a normal is ignored and leaves 24.
    const uint32_t outputStride = 24 + (withNormal ? 12 : 0) + (withTangent ? 16 : 0);
    // A batch whose stride is not the sprite layout's, or that would overflow its chunk, takes nothing.
    if (batch.stride != outputStride || batch.vertices + vertexCount > batch.vertexCapacity || batch.indices + indexCount > batch.indexCapacity)
        return;
    // Nor does geometry whose indices leave its own vertices: they would reach into the chunk's others.
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return;
    const uint8_t* in = static_cast<const uint8_t*>(vertices);
    const uint8_t* end = in + size_t(vertexCount) * kRawStride;
    if (withTangent)
        TransformQuadVerticesNormalTangent(in, end, matrix, batch.vertexWrite, color);
    else if (withNormal)
        TransformQuadVerticesNormal(in, end, matrix, batch.vertexWrite, color);
    else
        TransformQuadVertices(in, end, matrix, batch.vertexWrite, color);
    // Raw indices count from the geometry's own first vertex, so only the base is added. They get
    // no quad split and no strip join, so in a quad batch they must already describe triangles.
    for (uint32_t i = 0; i < indexCount; ++i)
        batch.indexWrite[i] = static_cast<uint16_t>(indices[i] + batch.vertices);
    batch.vertexWrite += size_t(vertexCount) * outputStride;
    batch.indexWrite += indexCount;
    batch.vertices += vertexCount;
    batch.indices += indexCount;
    batch.meshes += 1;
}

void GfxDevice::EndDynamicBatching(uint32_t transformType)
{
    DynamicBatchState& batch = s_DynamicBatch;
    if (!batch.hasChunk)
        return;
    DynamicVBO& dynamicVBO = GetDynamicVBO();
    // Has to come before the draw: it ends the buffer writes and records the final counts and
    // offsets that DrawChunk reads.
    dynamicVBO.ReleaseChunk(batch.chunk, batch.vertices, batch.indices);
    // The vertices are in world space already.
    SetWorldMatrixAndType(Matrix4x4f(), transformType);
    dynamicVBO.DrawChunk(batch.chunk, &batch.channels, batch.declaration);
    batch.chunk = DynamicVBOChunkHandle();
    m_Stats.Draws().dynamicBatchingTicks += plat::GetMonotonicTicks() - batch.beginTicks;
    // The stored type still says quads although the chunk holds triangles, so the primitives are
    // counted from the indices directly: 12 indices are 2 triangles.
    const int primitives = batch.primitiveType == kPrimitiveQuads ? int(batch.indices / 3) : GetPrimitiveCount(int(batch.indices), batch.primitiveType);
    AddDynamicBatchStats(primitives, int(batch.vertices), int(batch.meshes));
    // Closes the batch; further appends do nothing until the next successful begin.
    batch.hasChunk = false;
}
