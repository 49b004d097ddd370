#pragma once

#include <cstdint>

#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

// CPU skinning. Source and destination vertices share one packed layout: position (12 bytes),
// then normal (12) and tangent (16) when the member handles them: 12-, 24- or 40-byte records.
// Each vertex is transformed by B = Σ weight_k · bones[index_k] (for one bone, bones[index]):
// position B·(p, 1), normal and tangent xyz by B's 3x3, tangent w copied. Weights are used as
// given (not normalised) and indices are trusted. Nothing is written past the last vertex and an
// empty range (end equal to the start) writes nothing.
enum SkinChannels
{
    kSkinPosition = 0,
    kSkinPositionNormal = 1,
    kSkinPositionNormalTangent = 2,
};

// Influence records, one per vertex.
struct BoneInfluence1
{
    int32_t boneIndex = 0;
};

struct BoneInfluence2
{
    float weight[2] = {};
    int32_t boneIndex[2] = {};
};

struct BoneInfluence4
{
    float weight[4] = {};
    int32_t boneIndex[4] = {};
};

// kBones is 1, 2 or 4; influences points at records of BoneInfluence1, 2 or 4.
template <int kBones, SkinChannels kChannels>
void SkinVertices(const Matrix4x4f* bones, const void* source, const void* sourceEnd, const void* influences, void* destination);

#define ORLEN_DECLARE_SKIN_VERTICES(bones)                                                                                              \
    extern template void SkinVertices<bones, kSkinPosition>(const Matrix4x4f*, const void*, const void*, const void*, void*);          \
    extern template void SkinVertices<bones, kSkinPositionNormal>(const Matrix4x4f*, const void*, const void*, const void*, void*);    \
    extern template void SkinVertices<bones, kSkinPositionNormalTangent>(const Matrix4x4f*, const void*, const void*, const void*, void*);
ORLEN_DECLARE_SKIN_VERTICES(1)
ORLEN_DECLARE_SKIN_VERTICES(2)
ORLEN_DECLARE_SKIN_VERTICES(4)
#undef ORLEN_DECLARE_SKIN_VERTICES
