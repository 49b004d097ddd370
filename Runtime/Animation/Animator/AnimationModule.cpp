/*
 * Connects the animation code to the rest of the engine through three hooks: an IAnimation
 * implementation, the binding cache and a skinning job. Initialisation installs them and cleanup
 * removes them. GetSkeletonIndices turns a mesh's bone hashes into skeleton node indices ahead of
 * time; the skinning job later reads the Animator's pose through indices of that kind and writes
 * one matrix per bone. The job also disposes of the input it was given, whatever path it took.
 */
#include "Runtime/Animation/Animator/AnimationModule.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorMath.h"
#include "Runtime/Animation/Animator/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Animator/PathHashIndex.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"

using namespace kinetra;

namespace
{
KinetraAnimation* gModule = nullptr;

void AnimationModulePerModule() {}

// The rotation is normalised first, since a blended or accumulated quaternion that is not of unit
// length would add scale to the matrix.
Matrix4x4f MatrixOf(const xform& x)
{
    Matrix4x4f m;
    m.SetTRS(ToVector3(x.t), ToQuaternion(QuatNormalize(x.q)), ToVector3(x.s));
    return m;
}
} // namespace

// Succeeds only for an Animator that keeps its skeleton without a transform hierarchy and whose
// avatar has a skeleton. Asking for the avatar constant may bind the Animator as a side effect. An
// empty bone list succeeds, but only after those checks.
bool KinetraAnimation::GetSkeletonIndices(Object* object, const uint32_t* boneHashes, int32_t count, uint16_t* outIndices)
{
    auto* animator = ObjectCast<Animator>(object);
    if (animator == nullptr || animator->m_HasTransformHierarchy)
        return false;
    const AvatarConstant* constant = animator->GetAvatarConstant();
    const Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    if (count == 0)
        return true;
    // Indexed once: a skinned mesh may name every bone of a large skeleton.
    const PathHashIndex nodes(skeleton->nodeCount, [&](uint32_t n) { return skeleton->nodeIDs[n]; });
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t node = nodes.First(boneHashes[i]);
        // Written before the check, so a failed lookup leaves 65535 (-1 cut to 16 bits) in its
        // slot and later slots untouched. Callers must ignore the output when the result is false.
        outIndices[i] = uint16_t(node);
        if (node == -1)
        {
            const IAvatarAsset* avatar = animator->GetAvatar();
            ErrorStringObject(Format("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated "
                                     "in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                                     avatar != nullptr ? avatar->GetAvatarName() : "NULL"),
                              avatar != nullptr ? avatar->GetAvatarInstanceID() : 0);
            return false;
        }
    }
    return true;
}

void KinetraAnimation::RegisterBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    // Requested here too, so that a subsystem can register its binding before
    // InitializeAnimationModule has run.
    CreateGenericAnimationBindingCache();
    GetGenericAnimationBindingCache()->RegisterBinding(classID, bindingType, binding);
}

// The pointer leads into the Animator itself, so it is valid only while that Animator lives; other
// objects give null.
JobGroupHandle* KinetraAnimation::GetEvaluationFence(Object* object)
{
    auto* animator = ObjectCast<Animator>(object);
    return animator != nullptr ? &animator->GetEvaluationFence() : nullptr;
}

// Takes ownership of the input: it is deleted at the end, on the error path as well, and the
// shared mesh data it holds is released.
void AnimatorSkinningJob(void* userData)
{
    auto* input = static_cast<SkinMeshJobInput*>(userData);
    auto* animator = ObjectCast<Animator>(input->animator);
    const AnimatorAvatarState* state = animator != nullptr ? &animator->GetAvatarState() : nullptr;
    const SkeletonPose* pose = nullptr;
    SkeletonPose* temporary = nullptr;
    memory::KinetraAllocator scratch(kMemTempAlloc);
    if (state != nullptr && state->output != nullptr && state->output->m_SkeletonPose != nullptr)
    {
        if (state->memory != nullptr && state->memory->m_SkeletonPoseOutputReady)
            pose = state->output->m_SkeletonPose;
        else if (state->constant->m_AvatarSkeleton.Get() != nullptr && state->constant->m_DefaultPose.Get() != nullptr)
        {
            // Before any evaluation: the default pose placed at the avatar's transform.
            const Skeleton& skeleton = *state->constant->m_AvatarSkeleton;
            temporary = CreateSkeletonPose(skeleton, scratch);
            CopySkeletonPose(*state->constant->m_DefaultPose, *temporary);
            // Node 0 must be placed before the local-to-global pass, which carries its placement
            // down to all descendants.
            if (state->memory != nullptr)
                (*temporary)[0] = state->memory->m_AvatarX;
            SkeletonPoseLocalToGlobal(skeleton, *temporary, *temporary);
            pose = temporary;
        }
    }
    if (pose != nullptr)
    {
        // The inverse is built from rotation and translation: conjugate the rotation, then rotate
        // the negated position by it. With an unrotated root at (0, 2, 0), a bone at (0, 3, 0)
        // comes out at (0, 1, 0), relative to the root.
        xform root = (*pose)[input->rootBoneIndex];
        xform inverse;
        inverse.q = QuatConj(root.q);
        inverse.t = QuatRotate(inverse.q, -root.t);
        const Matrix4x4f rootInverse = MatrixOf(inverse);
        for (int32_t i = 0; i < input->boneCount; ++i)
        {
            const Matrix4x4f global = MatrixOf((*pose)[input->skeletonIndices[i]]);
            Matrix4x4f bone = rootInverse * global;
            input->outputMatrices[i] = input->bindPoses != nullptr ? bone * input->bindPoses[i] : bone;
        }
    }
    else
    {
        ErrorString("no animated pose. thread failure.");
        for (int32_t i = 0; i < input->boneCount; ++i)
            input->outputMatrices[i] = Matrix4x4f::identity;
    }
    // Still null unless the default pose was built above; the Animator's own pose is never
    // destroyed here.
    DestroySkeletonPose(temporary, scratch);
    if (input->sharedMeshData != nullptr)
        input->sharedMeshData->Release(MemoryLabel(input->memoryLabel));
    ORLEN_DELETE(input, MemoryLabel(input->memoryLabel));
}

void InitializeAnimationModule()
{
    SetSkinMeshJobHook(&AnimatorSkinningJob);
    CreateGenericAnimationBindingCache();
    if (gModule == nullptr)
        gModule = ORLEN_NEW(KinetraAnimation, kMemDefault)();
    SetIAnimation(gModule);
}

void CleanupAnimationModule()
{
    // The hook goes first, so that no skinning work is handed to this module while the rest is
    // taken down.
    SetSkinMeshJobHook(nullptr);
    // Another implementation may have been installed since; only our own is withdrawn, and before
    // it is deleted.
    if (GetIAnimation() == gModule)
        SetIAnimation(nullptr);
    ORLEN_DELETE(gModule, kMemDefault);
    gModule = nullptr;
    DestroyGenericAnimationBindingCache();
}

void RegisterAnimationModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    callbacks.perModule.Register(&AnimationModulePerModule);
    callbacks.initialize.Register(&InitializeAnimationModule);
    callbacks.cleanup.Register(&CleanupAnimationModule);
}
