#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Kinetra/Memories.h"

namespace kinetra
{
struct MotionOutput;
struct Skeleton;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayMask;
struct ValueTable;

// What an avatar is: its skeleton with bind and default poses, the human description of a humanoid
// avatar with the node maps between the two skeletons, or the bone carrying a generic avatar's
// root motion with its own small skeleton and map. The skeletons, poses and human belong to the
// avatar asset; the maps to the constant.
struct alignas(16) AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonPathIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonPathIDs;
    OffsetPtr<HumanConstant> m_Human;
    uint32_t m_HumanToAvatarIndicesCount = 0;
    OffsetPtr<int32_t> m_HumanToAvatarIndices; // per human-skeleton node, -1 when the avatar lacks it
    uint32_t m_AvatarToHumanIndicesCount = 0;
    OffsetPtr<int32_t> m_AvatarToHumanIndices;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    uint32_t m_RootMotionToAvatarIndicesCount = 0;
    OffsetPtr<int32_t> m_RootMotionToAvatarIndices;

    // A human whose skeleton has at least one node: what every humanoid stage asks first.
    bool HasHuman() const;
};

// Filled by the Animator before each evaluation.
struct AvatarInput
{
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1; // -1 none, 0 root, 1 body, 2-5 the goals
    float m_TargetTime = 1.0f;
    bool m_LinearVelocityBlending = false;
    bool m_IKPass = false;
};

// The humanoid evaluation's scratch: three poses of the human skeleton (humanoid avatars with a
// skeleton only), the avatar transform after this frame's motion, and what the update still owes.
struct alignas(16) AvatarWorkspace
{
    SkeletonPose* m_WorkPoses[3] = {nullptr, nullptr, nullptr};
    xform m_NextAvatarX;
    bool m_ComputeDefaultHints = false;
    bool m_RunIKStage = false;
    bool m_WritePending = false;
};

// What the controller graph produced for the avatar: values and their mask (set by the Animator),
// the avatar skeleton's pose, the root motion, and the two muscle poses of a humanoid.
struct AvatarOutput
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValuesMask = nullptr;
    SkeletonPose* m_SkeletonPose = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanMusclePose* m_HumanPoses[2] = {nullptr, nullptr};
};

// One animation node's output: values, mask, and as the node needs them, root motion and poses.
struct AnimationNodeState
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_Mask = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanMusclePose* m_HumanPoses[2] = {nullptr, nullptr};
};

// Null (nothing left allocated) when the allocator runs out.
AvatarConstant* CreateAvatarConstant(const Skeleton* skeleton, const SkeletonPose* skeletonPose, const SkeletonPose* defaultPose,
                                     const HumanConstant* human, const Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator);
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);
AvatarInput* CreateAvatarInput(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarMemory* CreateAvatarMemory(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, bool hasTransformHierarchy, bool applyRootMotion,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

AnimationNodeState* CreateAnimationNodeState(const ValueTable& table, int32_t rootMotion, bool humanoid, int32_t singlePose,
                                             memory::Allocator& allocator);
void DestroyAnimationNodeState(AnimationNodeState* state, memory::Allocator& allocator);
void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination, int32_t rootMotion, bool humanoid,
                            const MusclePoseMask& mask);
} // namespace kinetra
