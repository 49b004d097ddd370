// Any bytes as a stored avatar: every input ends in an avatar whose skeleton poses, or one left
// without skeleton with a message; never a crash, a read past a store or a leak.
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureAnimationAssetFuzzEnvironment();
    if (size == 0)
        return 0;
    Avatar* avatar = ReadFuzzedAsset<Avatar>(data, size);
    // A built skeleton takes its default pose from local to global, as the avatar stages do.
    if (const kinetra::AvatarConstant* constant = avatar->GetAvatarConstant())
    {
        kinetra::memory::KinetraAllocator allocator(kMemAnimation);
        const kinetra::Skeleton& skeleton = *constant->m_AvatarSkeleton;
        kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(skeleton, allocator);
        kinetra::SkeletonPoseLocalToGlobal(skeleton, *constant->m_DefaultPose, *global);
        kinetra::DestroySkeletonPose(global, allocator);
    }
    DestroyObject(avatar);
    return 0;
}
