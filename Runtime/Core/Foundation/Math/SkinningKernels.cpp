/*
 * Skins packed vertices by blending, for each one, the bones its influence record names into a
 * single matrix and transforming the vertex's channels with it. Bone count and channel set are
 * template parameters, so the loop has no per-vertex branching on them. Source, destination and
 * influences advance together, each by a fixed stride. The template body lives here, and the
 * instantiations at the end supply the combinations the header declares extern.
 */
#include "Runtime/Core/Foundation/Math/SkinningKernels.h"

#include <cstring>

#include "Runtime/Core/Foundation/Math/Float4.h"

namespace
{
// Four matrix columns: c0 to c2 hold the 3x3 part and c3 the translation. Directions are
// transformed without c3.
struct BlendedMatrix
{
    Float4 c0, c1, c2, c3;
};

BlendedMatrix LoadBone(const Matrix4x4f& m)
{
    return {LoadFloat4(m.m_Data + 0), LoadFloat4(m.m_Data + 4), LoadFloat4(m.m_Data + 8), LoadFloat4(m.m_Data + 12)};
}

// sum + weight · bone over all sixteen elements.
BlendedMatrix AddWeightedBone(const BlendedMatrix& sum, const Matrix4x4f& bone, float weight)
{
    const Float4 w = BroadcastFloat4(weight);
    return {MultiplyAdd(LoadFloat4(bone.m_Data + 0), w, sum.c0), MultiplyAdd(LoadFloat4(bone.m_Data + 4), w, sum.c1),
            MultiplyAdd(LoadFloat4(bone.m_Data + 8), w, sum.c2), MultiplyAdd(LoadFloat4(bone.m_Data + 12), w, sum.c3)};
}

// The first bone, scaled by its weight, starts the sum and the others are added to it. Weights
// 0.25 and 0.75 give 0.25 · M0 + 0.75 · M1, translation included.
template <int kBones>
BlendedMatrix BlendBones(const Matrix4x4f* bones, const unsigned char* influence)
{
    if constexpr (kBones == 1)
    {
        BoneInfluence1 record;
        std::memcpy(&record, influence, sizeof(record));
        return LoadBone(bones[record.boneIndex]);
    }
    else
    {
        // Has to match BoneInfluence2 and BoneInfluence4 field for field, weights first, because
        // the caller steps by the size of those structs.
        struct Record
        {
            float weight[kBones];
            int32_t boneIndex[kBones];
        } record;
        // Copying the bytes means the influence stream needs no particular alignment.
        std::memcpy(&record, influence, sizeof(record));
        const Float4 w0 = BroadcastFloat4(record.weight[0]);
        const BlendedMatrix first = LoadBone(bones[record.boneIndex[0]]);
        BlendedMatrix sum = {first.c0 * w0, first.c1 * w0, first.c2 * w0, first.c3 * w0};
        for (int k = 1; k < kBones; ++k)
            sum = AddWeightedBone(sum, bones[record.boneIndex[k]], record.weight[k]);
        return sum;
    }
}

// Any count other than 1 or 2 is taken as 4; the static_assert in SkinVertices keeps other counts
// out.
constexpr int InfluenceSize(int bones)
{
    return bones == 1 ? int(sizeof(BoneInfluence1)) : bones == 2 ? int(sizeof(BoneInfluence2)) : int(sizeof(BoneInfluence4));
}

constexpr int VertexSize(SkinChannels channels)
{
    return channels == kSkinPosition ? 12 : channels == kSkinPositionNormal ? 24 : 40;
}
}

template <int kBones, SkinChannels kChannels>
void SkinVertices(const Matrix4x4f* bones, const void* source, const void* sourceEnd, const void* influences, void* destination)
{
    static_assert(kBones == 1 || kBones == 2 || kBones == 4);
    constexpr int kVertexSize = VertexSize(kChannels);
    constexpr int kInfluenceSize = InfluenceSize(kBones);

    const unsigned char* in = static_cast<const unsigned char*>(source);
    // The loop tests only in < end, so the range must be a whole number of vertices; a partial
    // last one would be processed as a full record.
    const unsigned char* const end = static_cast<const unsigned char*>(sourceEnd);
    const unsigned char* influence = static_cast<const unsigned char*>(influences);
    unsigned char* out = static_cast<unsigned char*>(destination);

    // Exact-size stores for every field: nothing past the last vertex, and each vertex is read
    // completely before anything of it is written.
    for (; in < end; in += kVertexSize, out += kVertexSize, influence += kInfluenceSize)
    {
        const BlendedMatrix b = BlendBones<kBones>(bones, influence);
        const Float4 position = LoadFloat3(in);
        if constexpr (kChannels == kSkinPosition)
        {
            StoreFloat3(out, TransformPointFloat4(b.c0, b.c1, b.c2, b.c3, position));
        }
        else
        {
            const Float4 normal = LoadFloat3(in + 12);
            if constexpr (kChannels == kSkinPositionNormalTangent)
            {
                const Float4 tangent = LoadFloat4(in + 24);
                Float4 skinnedTangent = TransformDirectionFloat4(b.c0, b.c1, b.c2, tangent);
                // The source's w goes through unblended, whatever the matrix product left in that
                // lane.
                skinnedTangent[3] = tangent[3];
                // Position and normal are already in locals, so writing the tangent first is
                // harmless even when destination equals source.
                StoreFloat4(out + 24, skinnedTangent);
            }
            StoreFloat3(out, TransformPointFloat4(b.c0, b.c1, b.c2, b.c3, position));
            // The length is not restored: a bone with uniform scale 2 yields a normal twice as
            // long.
            StoreFloat3(out + 12, TransformDirectionFloat4(b.c0, b.c1, b.c2, normal));
        }
    }
}

#define ORLEN_INSTANTIATE_SKIN_VERTICES(bones)                                                                                   \
    template void SkinVertices<bones, kSkinPosition>(const Matrix4x4f*, const void*, const void*, const void*, void*);          \
    template void SkinVertices<bones, kSkinPositionNormal>(const Matrix4x4f*, const void*, const void*, const void*, void*);    \
    template void SkinVertices<bones, kSkinPositionNormalTangent>(const Matrix4x4f*, const void*, const void*, const void*, void*);
// Another bone count would need the static_assert, InfluenceSize and the header's extern list
// extended along with this one.
ORLEN_INSTANTIATE_SKIN_VERTICES(1)
ORLEN_INSTANTIATE_SKIN_VERTICES(2)
ORLEN_INSTANTIATE_SKIN_VERTICES(4)
#undef ORLEN_INSTANTIATE_SKIN_VERTICES
