/*
 * Allocates, frees and copies the records an avatar and its animation nodes are evaluated with.
 * The constant comes first: the workspace and output creators ask it whether there is a human, and
 * size their poses from its skeletons. Creators for the constant, workspace and output hand a
 * half-built record to the matching destroyer on failure, so a caller gets a whole record or null.
 * That works because each pointer is stored in the record as soon as it is made. A record must go
 * back to the allocator that made it.
 */
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
// A node map of count entries (none for a count of 0).
int32_t* NewNodeMap(uint32_t count, memory::Allocator& allocator) { return allocator.AllocateArray(count, 4, int32_t(-1)); }

// Whether both maps were allocated: a map is missing only when its count is 0.
bool MapsMade(uint32_t firstCount, const int32_t* first, uint32_t secondCount, const int32_t* second)
{
    return (firstCount == 0 || first != nullptr) && (secondCount == 0 || second != nullptr);
}

// Takes the array by reference so that its entries are null afterwards and no freed pose stays
// reachable through the record.
void DeleteHumanPoses(HumanMusclePose* (&poses)[2], memory::Allocator& allocator)
{
    for (HumanMusclePose*& pose : poses)
    {
        allocator.Delete(pose);
        pose = nullptr;
    }
}
} // namespace

bool AvatarConstant::HasHuman() const
{
    // A null human, a human without a skeleton and a skeleton of zero nodes all count as no human,
    // so after a true result callers can dereference m_Human and its skeleton.
    const HumanConstant* human = m_Human.Get();
    return human != nullptr && !human->skeleton.IsNull() && human->skeleton->nodeCount > 0;
}

AvatarConstant* CreateAvatarConstant(const Skeleton* skeleton, const SkeletonPose* skeletonPose, const SkeletonPose* defaultPose,
                                     const HumanConstant* human, const Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator)
{
    AvatarConstant* constant = allocator.New<AvatarConstant>(16);
    if (constant == nullptr)
        return nullptr;
    // The assets are borrowed: the casts only fit the pointer type of the fields, and
    // DestroyAvatarConstant leaves these objects alone. They must outlive the constant.
    constant->m_AvatarSkeleton.Set(const_cast<Skeleton*>(skeleton));
    constant->m_AvatarSkeletonPose.Set(const_cast<SkeletonPose*>(skeletonPose));
    constant->m_DefaultPose.Set(const_cast<SkeletonPose*>(defaultPose));
    constant->m_Human.Set(const_cast<HumanConstant*>(human));
    constant->m_RootMotionSkeleton.Set(const_cast<Skeleton*>(rootMotionSkeleton));
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;
    const uint32_t avatarNodes = skeleton != nullptr ? skeleton->nodeCount : 0;
    // Looser than HasHuman: a human skeleton with zero nodes also takes this branch, and the
    // root-motion map below is then not built.
    if (human != nullptr && !human->skeleton.IsNull() && skeleton != nullptr)
    {
        const Skeleton& humanSkeleton = *human->skeleton;
        // Each map is as long as the skeleton it is indexed by. With 20 human and 60 avatar nodes,
        // humanToAvatar has 20 entries and avatarToHuman 60. Entries start at -1, the mark for no
        // counterpart.
        int32_t* humanToAvatar = NewNodeMap(humanSkeleton.nodeCount, allocator);
        constant->m_HumanToAvatarIndicesCount = humanSkeleton.nodeCount;
        constant->m_HumanToAvatarIndices.Set(humanToAvatar);
        int32_t* avatarToHuman = NewNodeMap(avatarNodes, allocator);
        constant->m_AvatarToHumanIndicesCount = avatarNodes;
        constant->m_AvatarToHumanIndices.Set(avatarToHuman);
        // Checked once, after both maps are stored in the constant, so that the destroyer also
        // frees the one that was made when the other failed.
        if (!MapsMade(humanSkeleton.nodeCount, humanToAvatar, avatarNodes, avatarToHuman))
        {
            DestroyAvatarConstant(constant, allocator);
            return nullptr;
        }
        BuildSkeletonNodeMap(humanToAvatar, humanSkeleton, *skeleton);
        // Must follow the line above, since the inverse is read from the finished human-to-avatar
        // map.
        InvertNodeMap(avatarToHuman, humanToAvatar, humanSkeleton.nodeCount, avatarNodes);
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        int32_t* rootToAvatar = NewNodeMap(rootMotionSkeleton->nodeCount, allocator);
        constant->m_RootMotionToAvatarIndicesCount = rootMotionSkeleton->nodeCount;
        constant->m_RootMotionToAvatarIndices.Set(rootToAvatar);
        if (!MapsMade(rootMotionSkeleton->nodeCount, rootToAvatar, 0, nullptr))
        {
            DestroyAvatarConstant(constant, allocator);
            return nullptr;
        }
        BuildSkeletonNodeMap(rootToAvatar, *rootMotionSkeleton, *skeleton);
    }
    return constant;
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // Only the three maps are owned here, so they go before the record that holds their pointers.
    allocator.Deallocate(constant->m_HumanToAvatarIndices.Get());
    allocator.Deallocate(constant->m_AvatarToHumanIndices.Get());
    allocator.Deallocate(constant->m_RootMotionToAvatarIndices.Get());
    allocator.Delete(constant);
}

AvatarInput* CreateAvatarInput(const AvatarConstant&, memory::Allocator& allocator) { return allocator.New<AvatarInput>(4); }
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator) { allocator.Delete(input); }

AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& allocator) { return allocator.New<AvatarMemory>(16); }
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator) { allocator.Delete(memory); }

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = allocator.New<AvatarWorkspace>(16);
    if (workspace == nullptr)
        return nullptr;
    // A generic avatar keeps three null work poses; the humanoid stages return before touching
    // them.
    if (constant.HasHuman() && !constant.m_AvatarSkeleton.IsNull())
        for (SkeletonPose*& pose : workspace->m_WorkPoses)
            if ((pose = CreateSkeletonPose(*constant.m_Human->skeleton, allocator)) == nullptr)
            {
                DestroyAvatarWorkspace(workspace, allocator);
                return nullptr;
            }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (SkeletonPose* pose : workspace->m_WorkPoses)
        DestroySkeletonPose(pose, allocator);
    allocator.Delete(workspace);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, bool hasTransformHierarchy, bool applyRootMotion,
                                 memory::Allocator& allocator)
{
    AvatarOutput* output = allocator.New<AvatarOutput>(8);
    if (output == nullptr)
        return nullptr;
    const bool hasHuman = constant.HasHuman();
    const Skeleton* skeleton = constant.m_AvatarSkeleton.Get();
    bool missing = false;
    // With a transform hierarchy a generic avatar needs no pose of its own here. A humanoid gets
    // one either way, because WriteHumanPoseToAvatarPose writes into it.
    if (skeleton != nullptr && skeleton->nodeCount > 0 && (!hasTransformHierarchy || hasHuman))
        missing = (output->m_SkeletonPose = CreateSkeletonPose(*skeleton, allocator)) == nullptr;
    if (hasHuman || constant.m_RootMotionBoneIndex != -1 || applyRootMotion)
        missing = (output->m_MotionOutput = allocator.New<MotionOutput>(16)) == nullptr || missing;
    if (hasHuman)
        for (HumanMusclePose*& pose : output->m_HumanPoses)
            missing = (pose = allocator.New<HumanMusclePose>(16)) == nullptr || missing;
    if (missing)
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The values and mask are not made by CreateAvatarOutput, yet the output owns them once they
    // are set, so whoever sets them must not free them too.
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValuesMask, allocator);
    DestroySkeletonPose(output->m_SkeletonPose, allocator);
    allocator.Delete(output->m_MotionOutput);
    DeleteHumanPoses(output->m_HumanPoses, allocator);
    allocator.Delete(output);
}

AnimationNodeState* CreateAnimationNodeState(const ValueTable& table, int32_t rootMotion, bool humanoid, int32_t singlePose,
                                             memory::Allocator& allocator)
{
    AnimationNodeState* state = allocator.New<AnimationNodeState>(8);
    state->m_Values = CreateValueArray(table, allocator);
    state->m_Mask = CreateValueArrayMask(table, allocator);
    // Only bit 0 of rootMotion counts here: 1 or 3 gives a motion output, 2 gives none unless the
    // node is humanoid.
    if ((rootMotion & 1) != 0 || humanoid)
        state->m_MotionOutput = allocator.New<MotionOutput>(16);
    if (humanoid)
    {
        state->m_HumanPoses[0] = allocator.New<HumanMusclePose>(16);
        // Bit 0 of singlePose leaves the second pose null, which is why the copy below tests that
        // pose but not the first.
        if ((singlePose & 1) == 0)
            state->m_HumanPoses[1] = allocator.New<HumanMusclePose>(16);
    }
    return state;
}

void DestroyAnimationNodeState(AnimationNodeState* state, memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    DestroyValueArray(state->m_Values, allocator);
    DestroyValueArrayMask(state->m_Mask, allocator);
    allocator.Delete(state->m_MotionOutput);
    DeleteHumanPoses(state->m_HumanPoses, allocator);
    allocator.Delete(state);
}

void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination, int32_t rootMotion, bool humanoid,
                            const MusclePoseMask& mask)
{
    // Both states must have values and a mask, made for matching tables. Motion output is optional
    // and is copied only when both sides have it.
    ValueArrayCopy(*source.m_Values, *destination.m_Values);
    ValueArrayMask::Copy(*destination.m_Mask, *source.m_Mask);
    if (source.m_MotionOutput != nullptr && destination.m_MotionOutput != nullptr)
        destination.m_MotionOutput->Copy(*source.m_MotionOutput, rootMotion, humanoid, mask);
    if (!humanoid)
        return;
    // A humanoid copy needs the first pose on both sides. If either side lacks the second one, the
    // destination's second pose keeps what it held.
    HumanMusclePose::CopyMasked(*destination.m_HumanPoses[0], *source.m_HumanPoses[0], mask);
    if (destination.m_HumanPoses[1] != nullptr && source.m_HumanPoses[1] != nullptr)
        HumanMusclePose::CopyMasked(*destination.m_HumanPoses[1], *source.m_HumanPoses[1], mask);
}
} // namespace kinetra
