/*
 * Deforms mesh vertices on the CPU from one self-contained record that holds its matrices and
 * blend weights behind its header. A caller allocates and fills the record, then schedules the
 * job, which points it at the mapped output if there is one, skins, and frees it. Skinning waits
 * for the record's dependency, checks the layout and the indices, adds blend shapes into a
 * temporary buffer and then runs the bone kernels on that buffer or on the source. The checks must
 * come first, because the blend and kernel loops index without bounds tests. A record that fails
 * them gets a logged message and, where its layout allows, the undeformed vertices.
 */
#include "Runtime/Graphics/Meshes/Skinning/SkinMeshInfo.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/TransformPoints.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"

namespace
{
// Used both for the block's address and for rounding the header, so the matrices behind the header
// start on a 64-byte boundary too.
constexpr size_t kSkinMeshInfoAlignment = 64;
constexpr float kBlendShapeWeightThreshold = 0.0001f;

constexpr size_t SkinMeshInfoHeaderSize()
{
    // Rounds up to the next multiple of 64: a 200-byte header gives 263 / 64 * 64 = 256, and one
    // of exactly 192 bytes stays 192.
    return (sizeof(SkinMeshInfo) + kSkinMeshInfoAlignment - 1) / kSkinMeshInfoAlignment * kSkinMeshInfoAlignment;
}

// Goes through memcpy because fields lie at arbitrary byte offsets that need not be aligned for
// floats. Just 12 bytes are touched, so a tangent's fourth float keeps its value.
void AddScaledVector3(uint8_t* bytes, const Vector3f& delta, float weight)
{
    float value[3];
    std::memcpy(value, bytes, sizeof(value));
    value[0] += delta.x * weight;
    value[1] += delta.y * weight;
    value[2] += delta.z * weight;
    std::memcpy(bytes, value, sizeof(value));
}

// Adds one frame's sparse deltas, scaled, to vertices laid out as in the source. The frame's delta
// run and vertex indices must already have passed FindBlendShapeFault; nothing is tested here.
void ApplyBlendShapeFrame(const SkinMeshInfo& info, const BlendShapeData& data, uint32_t shapeIndex, float weight, uint8_t* out)
{
    // Written as a negated comparison so that a NaN weight is rejected along with small and
    // negative ones.
    if (!(weight > kBlendShapeWeightThreshold))
        return;
    // Stops extrapolation: a channel weight above its last frame's full weight arrives here as a
    // factor over 1 and applies the frame once.
    weight = std::min(weight, 1.0f);
    const MeshBlendShape& shape = data.shapes[shapeIndex];
    const BlendShapeVertex* delta = data.vertices.data() + shape.firstVertex;
    // Tangents move only together with normals, and only if both the record and the frame have
    // both. Otherwise a frame with normals still moves the normals alone.
    const bool normalsAndTangents = info.hasTangents && shape.hasNormals && shape.hasTangents;
    for (uint32_t i = 0; i < shape.vertexCount; ++i, ++delta)
    {
        uint8_t* vertex = out + size_t(delta->index) * size_t(info.sourceStride);
        AddScaledVector3(vertex, delta->vertex, weight);
        if (!info.hasNormals)
            continue;
        if (normalsAndTangents)
        {
            AddScaledVector3(vertex + info.normalOffset, delta->normal, weight);
            AddScaledVector3(vertex + info.tangentOffset, delta->tangent, weight);
        }
        else if (shape.hasNormals)
            AddScaledVector3(vertex + info.normalOffset, delta->normal, weight);
    }
}

// The attribute lets the compiler check the arguments against the format string. Text longer than
// the buffer is cut off and still terminated, so a tiny buffer is acceptable.
__attribute__((format(printf, 3, 4))) void FormatSkinFault(char* buffer, int size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, size_t(size), format, arguments);
    va_end(arguments);
}

// The layout fault of a record, or null: strides and offsets that would put a field outside a vertex.
const char* FindSkinLayoutFault(const SkinMeshInfo& info, char* buffer, int size)
{
    // Tested before everything else because later code converts the count to size_t, where a
    // negative value would become a huge one.
    if (info.vertexCount < 0)
    {
        FormatSkinFault(buffer, size, "Skinning: the vertex count %d is negative", info.vertexCount);
        return buffer;
    }
    const int32_t strides[2] = {info.sourceStride, info.destinationStride};
    for (int32_t stride : strides)
        if (stride < 12 || stride > kMaxSkinVertexStride)
        {
            FormatSkinFault(buffer, size, "Skinning: a vertex stride of %d bytes is outside 12 ... %d", stride, kMaxSkinVertexStride);
            return buffer;
        }
    // Fields are read at an offset in the source vertex and written at the same offset in the
    // destination vertex, so the shorter one sets the limit. With strides 40 and 24, a normal at
    // 12 ends at 24 and fits, while a tangent at 24 would need 40 bytes and is refused.
    const int32_t shortest = std::min(info.sourceStride, info.destinationStride);
    if (info.hasNormals && (info.normalOffset < 12 || info.normalOffset + 12 > shortest))
    {
        FormatSkinFault(buffer, size, "Skinning: the normal at byte %d does not fit a %d-byte vertex", info.normalOffset, shortest);
        return buffer;
    }
    // Tangent offsets are checked only with normals present, since neither the blend shapes nor
    // the kernels touch tangents without them.
    if (info.hasNormals && info.hasTangents && (info.tangentOffset < 12 || info.tangentOffset + 16 > shortest))
    {
        FormatSkinFault(buffer, size, "Skinning: the tangent at byte %d does not fit a %d-byte vertex", info.tangentOffset, shortest);
        return buffer;
    }
    return nullptr;
}

// Scans the influence records for a bone index outside the matrices. It needs a non-negative
// vertex count and, unless that count is 0, non-null influences; FindSkinMeshInfoFault establishes
// both first.
template<int kBones>
const char* FindBoneIndexFault(const SkinMeshInfo& info, char* buffer, int size)
{
    const uint8_t* record = static_cast<const uint8_t*>(info.influences);
    // One bone stores just its index, 4 bytes. Two bones take 16 bytes with the indices at byte 8,
    // four bones take 32 with the indices at byte 16. These sizes must agree with the strides and
    // offsets the kernels use.
    constexpr size_t kRecordSize = kBones == 1 ? 4 : kBones * 8;
    constexpr size_t kIndexOffset = kBones == 1 ? 0 : kBones * 4;
    // One pass keeping the smallest and largest index; the vertex is looked up only on a fault.
    int32_t lowest = 0;
    // Starting both bounds at 0 cannot raise a false fault: the caller comes here only with
    // boneCount above 0, so index 0 is in range.
    int32_t highest = 0;
    for (int32_t v = 0; v < info.vertexCount; ++v, record += kRecordSize)
    {
        int32_t indices[kBones];
        std::memcpy(indices, record + kIndexOffset, sizeof(indices));
        for (int k = 0; k < kBones; ++k)
        {
            lowest = std::min(lowest, indices[k]);
            highest = std::max(highest, indices[k]);
        }
    }
    if (info.vertexCount == 0 || (lowest >= 0 && highest < info.boneCount))
        return nullptr;
    record = static_cast<const uint8_t*>(info.influences);
    for (int32_t v = 0; v < info.vertexCount; ++v, record += kRecordSize)
    {
        int32_t indices[kBones];
        std::memcpy(indices, record + kIndexOffset, sizeof(indices));
        for (int k = 0; k < kBones; ++k)
            if (indices[k] < 0 || indices[k] >= info.boneCount)
            {
                FormatSkinFault(buffer, size, "Skinning: bone index %d of vertex %d is outside the %d bone matrices", indices[k], v,
                                info.boneCount);
                return buffer;
            }
    }
    return nullptr;
}

// Each check makes the reads of the next one valid: channel count, then each channel's frame run,
// then each frame's delta run, then the vertex index in each delta. Keep that order when adding
// checks. Fewer weights than channels is accepted; the channels beyond the weights are neither
// checked nor applied.
const char* FindBlendShapeFault(const SkinMeshInfo& info, char* buffer, int size)
{
    const BlendShapeData& data = *info.blendShapes;
    if (size_t(info.blendShapeCount) > data.channels.size())
    {
        FormatSkinFault(buffer, size, "Skinning: %d blend weights for %d blend-shape channels", info.blendShapeCount,
                        int(data.channels.size()));
        return buffer;
    }
    // A frame number indexes both arrays, so the shorter one bounds it.
    const size_t frames = std::min(data.shapes.size(), data.fullWeights.size());
    for (int32_t c = 0; c < info.blendShapeCount; ++c)
    {
        const MeshBlendShapeChannel& channel = data.channels[size_t(c)];
        if (channel.frameIndex < 0 || channel.frameCount < 1 || size_t(channel.frameIndex) + size_t(channel.frameCount) > frames)
        {
            FormatSkinFault(buffer, size, "Skinning: blend-shape channel %d names frames %d (%d of them) outside its frames", c,
                            channel.frameIndex, channel.frameCount);
            return buffer;
        }
        for (int32_t f = channel.frameIndex; f < channel.frameIndex + channel.frameCount; ++f)
        {
            const MeshBlendShape& shape = data.shapes[size_t(f)];
            // The sum is taken in 64 bits because in 32 bits a first vertex of 4294967295 with a
            // count of 2 would wrap to 1 and pass.
            if (uint64_t(shape.firstVertex) + shape.vertexCount > data.vertices.size())
            {
                FormatSkinFault(buffer, size, "Skinning: blend-shape frame %d reaches past the %d vertex offsets", f,
                                int(data.vertices.size()));
                return buffer;
            }
            for (uint32_t i = 0; i < shape.vertexCount; ++i)
            {
                const uint32_t index = data.vertices[shape.firstVertex + i].index;
                // The cast relies on the layout check having refused negative vertex counts.
                if (index >= uint32_t(info.vertexCount))
                {
                    FormatSkinFault(buffer, size, "Skinning: blend-shape frame %d moves vertex %u of %d", f, index, info.vertexCount);
                    return buffer;
                }
            }
        }
    }
    return nullptr;
}

// What a record with a fault leaves: the rest pose, when its strides allow one to be copied.
void CopyRestPose(const SkinMeshInfo& info)
{
    // Only whether a fault exists matters here, so the message goes into a throwaway buffer and is
    // truncated.
    char unused[8];
    if (info.destination == nullptr || info.source == nullptr || FindSkinLayoutFault(info, unused, sizeof(unused)) != nullptr)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(info.source);
    uint8_t* out = static_cast<uint8_t*>(info.destination);
    // Copies what both vertices have room for. If the destination stride is longer, the tail of
    // each destination vertex keeps its previous bytes.
    const size_t bytes = size_t(std::min(info.sourceStride, info.destinationStride));
    for (int32_t v = 0; v < info.vertexCount; ++v)
        std::memcpy(out + size_t(v) * size_t(info.destinationStride), in + size_t(v) * size_t(info.sourceStride), bytes);
}
} // namespace

SkinMeshInfo* AllocateSkinMeshInfo(int boneCount, int blendShapeCount)
{
    boneCount = std::max(boneCount, 0);
    blendShapeCount = std::max(blendShapeCount, 0);
    // A record with neither bones nor blend shapes still gets room for one matrix, which SkinMesh
    // applies to the whole mesh. With blend shapes alone there is no matrix room and boneMatrices
    // stays null.
    const int matrices = boneCount == 0 && blendShapeCount == 0 ? 1 : boneCount;
    const size_t header = SkinMeshInfoHeaderSize();
    const size_t bytes = header + sizeof(Matrix4x4f) * size_t(matrices) + sizeof(float) * size_t(blendShapeCount);
    uint8_t* block = static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, int(kSkinMeshInfoAlignment)));
    // Clears the header only. The matrices and weights behind it are not initialised here, so the
    // caller has to fill them before the record is skinned.
    std::memset(block, 0, header);
    SkinMeshInfo* info = new (block) SkinMeshInfo();
    if (matrices > 0)
        info->boneMatrices = reinterpret_cast<Matrix4x4f*>(block + header);
    // The weights go last so that the matrices keep the aligned start: with 50 matrices of 64
    // bytes they begin 3200 bytes after the header.
    if (blendShapeCount > 0)
        info->blendWeights = reinterpret_cast<float*>(block + header + sizeof(Matrix4x4f) * size_t(matrices));
    return info;
}

void FreeSkinMeshInfo(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    // The wait comes before the release and the free, so the job waited for cannot outlive the
    // memory it may use. It matters most for a record that is dropped without being skinned.
    if (!info->dependency.IsEmpty())
        WaitForJobGroup(info->dependency);
    if (info->sharedMeshData != nullptr)
        info->sharedMeshData->Release(kMemVertexData);
    // The record was built by placement new inside a larger block, so its destructor is called by
    // hand and the block is then freed under the label it was allocated with.
    info->~SkinMeshInfo();
    ORLEN_FREE(kMemTempJobAlloc, info);
}

void SkinMeshJob(void* userData)
{
    SkinMeshInfo* info = static_cast<SkinMeshInfo*>(userData);
    if (info->output.vertices != nullptr)
    {
        // The mapped buffer is known only when the job starts, so it replaces whatever destination
        // the record was filled with.
        info->destination = info->output.vertices;
        // Multiplied in 64 bits so large meshes cannot wrap the size. Negative values count as 0
        // here and are reported later by the layout check.
        const uint64_t needed = uint64_t(std::max(info->vertexCount, 0)) * uint64_t(std::max(info->destinationStride, 0));
        if (info->output.vertexSizeOrCount < needed)
        {
            ErrorString(Format("Skinning: %d vertices of %d bytes do not fit the %u bytes mapped for them", info->vertexCount,
                               info->destinationStride, info->output.vertexSizeOrCount));
            // With a null destination SkinMesh still waits for the dependency but writes nothing,
            // and the record is freed below as usual.
            info->destination = nullptr;
        }
    }
    SkinMesh(*info);
    FreeSkinMeshInfo(info);
}

// Ownership passes to the job here. It may run and free the record before this call returns, so
// the caller must not touch info afterwards.
JobGroupHandle ScheduleSkinMeshJob(JobGroupHandle& handle, SkinMeshInfo* info)
{
    return ScheduleJob(handle, &SkinMeshJob, info);
}

// Reports the first fault found. The layout check runs first because the loops after it depend on
// a non-negative vertex count. The returned text lives in the caller's buffer, so it is valid only
// as long as that buffer.
const char* FindSkinMeshInfoFault(const SkinMeshInfo& info, char* buffer, int bufferSize)
{
    if (const char* fault = FindSkinLayoutFault(info, buffer, bufferSize))
        return fault;
    if (info.vertexCount > 0 && info.source == nullptr)
    {
        FormatSkinFault(buffer, bufferSize, "Skinning: %d vertices without source vertices", info.vertexCount);
        return buffer;
    }
    if (info.boneCount > 0)
    {
        if (info.influences == nullptr && info.vertexCount > 0)
        {
            FormatSkinFault(buffer, bufferSize, "Skinning: %d bones without bone influences", info.boneCount);
            return buffer;
        }
        switch (info.bonesPerVertex)
        {
            case 1:
                if (const char* fault = FindBoneIndexFault<1>(info, buffer, bufferSize))
                    return fault;
                break;
            case 2:
                if (const char* fault = FindBoneIndexFault<2>(info, buffer, bufferSize))
                    return fault;
                break;
            case 4:
                if (const char* fault = FindBoneIndexFault<4>(info, buffer, bufferSize))
                    return fault;
                break;
            default:
                FormatSkinFault(buffer, bufferSize, "Skinning: %d bones per vertex (1, 2 or 4 are skinned)", info.bonesPerVertex);
                return buffer;
        }
    }
    if (info.blendShapeCount > 0)
    {
        if (info.blendShapes == nullptr || info.blendWeights == nullptr)
        {
            FormatSkinFault(buffer, bufferSize, "Skinning: %d blend weights without blend-shape data", info.blendShapeCount);
            return buffer;
        }
        if (const char* fault = FindBlendShapeFault(info, buffer, bufferSize))
            return fault;
    }
    return nullptr;
}

// Starts from a full copy of the source because frames hold deltas for some vertices only, and
// channels add up on top of each other. The output keeps the source's stride and offsets. The
// record must have passed FindSkinMeshInfoFault.
void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* out)
{
    std::memcpy(out, info.source, size_t(info.vertexCount) * size_t(info.sourceStride));
    const BlendShapeData& data = *info.blendShapes;
    const float* fullWeights = data.fullWeights.data();
    for (int32_t c = 0; c < info.blendShapeCount; ++c)
    {
        const float weight = info.blendWeights[c];
        if (!(weight > kBlendShapeWeightThreshold))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[size_t(c)];
        const int32_t first = channel.frameIndex;
        const int32_t count = channel.frameCount;
        // Below the first frame, or with a single frame, the shape fades in from the rest pose: a
        // full weight of 100 and a weight of 25 apply the frame at 0.25.
        if (weight < fullWeights[first] || count == 1)
        {
            ApplyBlendShapeFrame(info, data, uint32_t(first), weight / fullWeights[first], out);
            continue;
        }
        // The frames around the weight: the last one below it (at most the last but one) and the next.
        int32_t below = 0;
        // With full weights 30, 60, 100 and a weight of 80, 60 is below 80, so below becomes 1 and
        // stops at count - 2. The pair is then 60 and 100, and t is 0.5.
        while (below < count - 2 && fullWeights[first + below + 1] < weight)
            ++below;
        const float from = fullWeights[first + below];
        const float to = fullWeights[first + below + 1];
        // Above the last frame t exceeds 1: full weights 50 and 100 with a weight of 120 give t =
        // 1.4. The lower frame gets -0.4 and is skipped by the threshold, and the upper one is
        // clamped to 1.
        const float t = (weight - from) / (to - from);
        ApplyBlendShapeFrame(info, data, uint32_t(first + below), 1.0f - t, out);
        ApplyBlendShapeFrame(info, data, uint32_t(first + below + 1), t, out);
    }
}

void SkinMesh(SkinMeshInfo& info)
{
    // The wait comes before the checks and before the matrices are read, so a job still producing
    // them has finished.
    if (!info.dependency.IsEmpty())
        WaitForJobGroup(info.dependency);
    if (info.destination == nullptr)
        return;

    // Everything the kernels index with comes from files: checked here, before the first read.
    char fault[256];
    if (FindSkinMeshInfoFault(info, fault, sizeof(fault)) != nullptr)
    {
        ErrorString(fault);
        CopyRestPose(info);
        return;
    }

    const size_t bytes = size_t(info.vertexCount) * size_t(info.sourceStride);
    if (info.boneCount == 0 && info.blendShapeCount == 0)
    {
        std::memcpy(info.destination, info.source, bytes);
        if (info.boneMatrices != nullptr)
            TransformDirectionsStrided(info.boneMatrices[0], info.source, size_t(info.sourceStride), info.destination,
                                       size_t(info.destinationStride), info.vertexCount);
        return;
    }

    const void* source = info.source;
    uint8_t* blended = nullptr;
    if (info.blendShapeCount > 0)
    {
        // Asks for at least one byte, so a mesh without vertices does not make a zero-sized
        // request.
        blended = static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(kMemTempAlloc, std::max<size_t>(bytes, 1), 16));
        ApplyBlendShapes(info, blended);
        if (info.boneCount == 0)
        {
            std::memcpy(info.destination, blended, bytes);
            ORLEN_FREE(kMemTempAlloc, blended);
            return;
        }
        // The blended copy has the source's stride and offsets, so the bone kernels read it with
        // the same record fields.
        source = blended;
    }
    // An empty mesh skips the kernels but still reaches the free below.
    if (info.vertexCount > 0)
        SkinMeshVertices(info, source);
    if (blended != nullptr)
        ORLEN_FREE(kMemTempAlloc, blended);
}
