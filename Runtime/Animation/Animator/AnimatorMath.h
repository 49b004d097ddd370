#pragma once
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// Between the engine's vectors and the animation runtime's four-float ones.
inline kinetra::float4 ToFloat4(const Vector3f& v, float w) { return kinetra::float4(v.x, v.y, v.z, w); }
inline kinetra::float4 ToFloat4(const Quaternionf& q) { return kinetra::float4(q.x, q.y, q.z, q.w); }
inline Vector3f ToVector3(const kinetra::float4& v) { return Vector3f(v.x, v.y, v.z); }
inline Quaternionf ToQuaternion(const kinetra::float4& q) { return Quaternionf(q.x, q.y, q.z, q.w); }

// Whether the layer moves the avatar's root-motion node: every layer without a skeleton mask does;
// a masked one when the mask weighs the node (ID 0 without a root-motion bone) above 0.
inline bool LayerMovesRootNode(const kinetra::LayerConstant& layer, const kinetra::AvatarConstant* avatar)
{
    const kinetra::SkeletonMask* mask = layer.m_SkeletonMask.Get();
    if (mask == nullptr)
        return true;
    uint32_t id = 0;
    if (avatar != nullptr && avatar->m_RootMotionBoneIndex >= 0 && avatar->m_AvatarSkeleton.Get() != nullptr)
        id = avatar->m_AvatarSkeleton->nodeIDs[avatar->m_RootMotionBoneIndex];
    for (uint32_t i = 0; i < mask->m_Count; ++i)
        if (mask->m_Data[i].m_PathHash == id)
            return mask->m_Data[i].m_Weight > 0.0f;
    return false;
}
