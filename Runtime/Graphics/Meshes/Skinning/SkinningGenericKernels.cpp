// The generic skinning kernels: any strides and offsets, one specialised loop per influence count
// and channel set so the inner loop never branches on them.
#include <cstring>
#include "Runtime/Core/Foundation/Math/Float4.h"
#include "Runtime/Core/Foundation/Math/SkinningKernels.h"
#include "Runtime/Graphics/Meshes/Skinning/SkinMeshInfo.h"

namespace
{
enum GenericSkinChannels
{
    kGenericSkinPositions,
    kGenericSkinNormalsTangents,
    kGenericSkinNormals,
};

// The matrix as four columns. The last holds the translation, which is why normals and tangents
// are transformed with the first three only.
struct GenericSkinMatrix
{
    Float4 c0, c1, c2, c3;
};

GenericSkinMatrix LoadGenericSkinBone(const Matrix4x4f& m)
{
    return {LoadFloat4(m.m_Data + 0), LoadFloat4(m.m_Data + 4), LoadFloat4(m.m_Data + 8), LoadFloat4(m.m_Data + 12)};
}

// Σ weight_k · bones[index_k], column by column, translation included; weights as given.
template<int kBones>
GenericSkinMatrix BlendGenericSkinBones(const Matrix4x4f* bones, const uint8_t* influence)
{
    // A one-bone record stores no weight, so the bone's matrix is used unscaled.
    if constexpr (kBones == 1)
    {
        int32_t index;
        std::memcpy(&index, influence, sizeof(index));
        return LoadGenericSkinBone(bones[index]);
    }
    else
    {
        // Weights come first in the record, then as many indices; both are copied out because the
        // byte pointer promises no alignment. The indices are used unchecked here, so they must
        // have been validated before.
        float weights[kBones];
        int32_t indices[kBones];
        std::memcpy(weights, influence, sizeof(weights));
        std::memcpy(indices, influence + sizeof(weights), sizeof(indices));
        const GenericSkinMatrix first = LoadGenericSkinBone(bones[indices[0]]);
        const Float4 w0 = BroadcastFloat4(weights[0]);
        // The first bone seeds the sum and the loop adds the rest. Weights 0.75 and 0.25 on bones
        // whose x translations are 4 and 8 give a blended translation of 3 + 2 = 5.
        GenericSkinMatrix sum = {first.c0 * w0, first.c1 * w0, first.c2 * w0, first.c3 * w0};
        for (int k = 1; k < kBones; ++k)
        {
            const GenericSkinMatrix bone = LoadGenericSkinBone(bones[indices[k]]);
            const Float4 w = BroadcastFloat4(weights[k]);
            sum.c0 = MultiplyAdd(bone.c0, w, sum.c0);
            sum.c1 = MultiplyAdd(bone.c1, w, sum.c1);
            sum.c2 = MultiplyAdd(bone.c2, w, sum.c2);
            sum.c3 = MultiplyAdd(bone.c3, w, sum.c3);
        }
        return sum;
    }
}

// Gives 4, 16 or 32 bytes for 1, 2 or 4 bones, the same record sizes that FindBoneIndexFault
// walks. Both must change together if the record layout does.
constexpr int GenericInfluenceSize(int bones)
{
    return bones == 1 ? 4 : bones * 8;
}

// One vertex: each field read and written as a 16-byte block whose fourth float comes from the
// source. The position goes first, so on packed layouts the later blocks overwrite what its
// fourth float carried over.
template<int kBones, GenericSkinChannels kChannels>
inline void SkinOneGenericVertex(const Matrix4x4f* bones, const uint8_t* influence, const uint8_t* in, uint8_t* out, int normalOffset,
                                 int tangentOffset)
{
    // Blended once and shared by all fields of the vertex.
    const GenericSkinMatrix m = BlendGenericSkinBones<kBones>(bones, influence);
    const Float4 position = LoadFloat4(in);
    Float4 skinned = TransformPointFloat4(m.c0, m.c1, m.c2, m.c3, position);
    // On a packed 24-byte vertex this block covers bytes 0 to 15, so bytes 12 to 15 briefly hold
    // the source normal's x until the normal's block at 12 replaces it. If something else follows
    // the position, it is carried over from the source unchanged.
    skinned[3] = position[3];
    StoreFloat4(out, skinned);
    if constexpr (kChannels != kGenericSkinPositions)
    {
        const Float4 normal = LoadFloat4(in + normalOffset);
        Float4 skinnedNormal = TransformDirectionFloat4(m.c0, m.c1, m.c2, normal);
        skinnedNormal[3] = normal[3];
        StoreFloat4(out + normalOffset, skinnedNormal);
    }
    if constexpr (kChannels == kGenericSkinNormalsTangents)
    {
        const Float4 tangent = LoadFloat4(in + tangentOffset);
        Float4 skinnedTangent = TransformDirectionFloat4(m.c0, m.c1, m.c2, tangent);
        // Unlike in the other two blocks, this fourth float belongs to the field itself: it is the
        // tangent's own fourth component and passes through without being transformed.
        skinnedTangent[3] = tangent[3];
        StoreFloat4(out + tangentOffset, skinnedTangent);
    }
}

template<int kBones, GenericSkinChannels kChannels>
void SkinGenericKernel(const SkinMeshInfo& info, const uint8_t* source)
{
    const Matrix4x4f* bones = info.boneMatrices;
    const uint8_t* influence = static_cast<const uint8_t*>(info.influences);
    uint8_t* destination = static_cast<uint8_t*>(info.destination);
    const int sourceStride = info.sourceStride;
    const int destinationStride = info.destinationStride;
    const int normalOffset = info.normalOffset;
    const int tangentOffset = info.tangentOffset;
    const int count = info.vertexCount;
    // The code for the last vertex runs outside the loop, so an empty mesh has to leave here.
    if (count <= 0)
        return;
    // Vertices must be written in ascending order. With a 12-byte stride each 16-byte store spills
    // 4 bytes into the next vertex, and that vertex's own position store then overwrites them. The
    // last vertex has no successor to absorb the spill, so the loop stops one short.
    for (int v = 0; v < count - 1; ++v)
    {
        SkinOneGenericVertex<kBones, kChannels>(bones, influence, source, destination, normalOffset, tangentOffset);
        source += sourceStride;
        destination += destinationStride;
        influence += GenericInfluenceSize(kBones);
    }
    // The blocks of the last vertex could pass the ends of both buffers: it goes through copies
    // with room behind them. The output copy starts as the destination vertex, so bytes no block
    // covers reach the destination unchanged.
    alignas(16) uint8_t localSource[kMaxSkinVertexStride + 16] = {};
    // The 16 spare bytes hold the spill: a field's 12 bytes lie within the stride, so its block
    // passes the end by at most 4. Strides above kMaxSkinVertexStride would overrun these arrays,
    // so FindSkinLayoutFault has to refuse them first.
    alignas(16) uint8_t localDestination[kMaxSkinVertexStride + 16] = {};
    std::memcpy(localSource, source, size_t(sourceStride));
    std::memcpy(localDestination, destination, size_t(destinationStride));
    SkinOneGenericVertex<kBones, kChannels>(bones, influence, localSource, localDestination, normalOffset, tangentOffset);
    // Writes back exactly one stride, leaving the spilled bytes behind in the local copy.
    std::memcpy(destination, localDestination, size_t(destinationStride));
}

using GenericSkinKernel = void (*)(const SkinMeshInfo&, const uint8_t*);

// The choice is made once per mesh, so the loop over vertices carries no channel tests.
template<int kBones>
GenericSkinKernel ChooseGenericSkinKernel(const SkinMeshInfo& info)
{
    // A mesh without normals skins positions only, tangents or not.
    if (!info.hasNormals)
        return &SkinGenericKernel<kBones, kGenericSkinPositions>;
    if (info.hasTangents)
        return &SkinGenericKernel<kBones, kGenericSkinNormalsTangents>;
    return &SkinGenericKernel<kBones, kGenericSkinNormals>;
}

// Turns the runtime channel set into a template argument. The kernel receives the end of the
// source instead of a vertex count, and no stride, so the caller must already have confirmed the
// packed layout.
template<int kBones>
void SkinVectorisedFor(const SkinMeshInfo& info, const void* source, SkinChannels channels)
{
    const uint8_t* begin = static_cast<const uint8_t*>(source);
    const void* end = begin + size_t(info.vertexCount) * size_t(info.sourceStride);
    switch (channels)
    {
        case kSkinPosition:
            SkinVertices<kBones, kSkinPosition>(info.boneMatrices, source, end, info.influences, info.destination);
            break;
        case kSkinPositionNormal:
            SkinVertices<kBones, kSkinPositionNormal>(info.boneMatrices, source, end, info.influences, info.destination);
            break;
        case kSkinPositionNormalTangent:
            SkinVertices<kBones, kSkinPositionNormalTangent>(info.boneMatrices, source, end, info.influences, info.destination);
            break;
    }
}
} // namespace

void SkinVerticesGeneric(const SkinMeshInfo& info, const void* source)
{
    GenericSkinKernel kernel = nullptr;
    switch (info.bonesPerVertex)
    {
        case 1: kernel = ChooseGenericSkinKernel<1>(info); break;
        case 2: kernel = ChooseGenericSkinKernel<2>(info); break;
        case 4: kernel = ChooseGenericSkinKernel<4>(info); break;
        // Other influence counts leave the destination untouched; SkinMesh refuses them earlier
        // when the record has bones.
        default: return;
    }
    kernel(info, static_cast<const uint8_t*>(source));
}

// Decides everything before a kernel starts, so a false return means nothing has been written and
// the caller can fall back to the generic kernels.
bool SkinVerticesVectorised(const SkinMeshInfo& info, const void* source)
{
    // The generic path takes this case and skins the positions alone.
    if (info.hasTangents && !info.hasNormals)
        return false;
    SkinChannels channels = kSkinPosition;
    // The stride expected if the vertex holds nothing but the skinned fields: 12 for a position,
    // 24 with a normal, 40 with a tangent as well.
    int packedStride = 12;
    if (info.hasNormals && info.hasTangents)
    {
        if (info.normalOffset != 12 || info.tangentOffset != 24)
            return false;
        channels = kSkinPositionNormalTangent;
        packedStride = 40;
    }
    else if (info.hasNormals)
    {
        if (info.normalOffset != 12)
            return false;
        channels = kSkinPositionNormal;
        packedStride = 24;
    }
    // Both sides must match exactly. A position and normal followed by 8 further bytes have a
    // stride of 32 instead of 24, so that mesh goes to the generic kernels.
    if (info.sourceStride != packedStride || info.destinationStride != packedStride)
        return false;
    switch (info.bonesPerVertex)
    {
        case 1: SkinVectorisedFor<1>(info, source, channels); return true;
        case 2: SkinVectorisedFor<2>(info, source, channels); return true;
        case 4: SkinVectorisedFor<4>(info, source, channels); return true;
        default: return false;
    }
}

// Expects a record that has passed the checks in SkinMesh. The source is passed separately because
// it may be the blended copy instead of info.source.
void SkinMeshVertices(const SkinMeshInfo& info, const void* source)
{
    if (!SkinVerticesVectorised(info, source))
        SkinVerticesGeneric(info, source);
}
