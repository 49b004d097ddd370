// Any bytes as a stored animation clip: every input ends in a clip that plays or one left empty
// with a message, never in a crash, a read past a store or a leak.
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureAnimationAssetFuzzEnvironment();
    if (size == 0)
        return 0;
    AnimationClip* clip = ReadFuzzedAsset<AnimationClip>(data, size);
    // A built clip goes into an animation set as a controller's clips do.
    if (clip->GetClipConstant() != nullptr)
    {
        kinetra::memory::KinetraAllocator allocator(kMemAnimation);
        const IAnimationClip* clips[] = {clip};
        DestroyAnimationSetBindings(CreateAnimationSetBindings(clips, 1, 1, nullptr, allocator), allocator);
    }
    DestroyObject(clip);
    return 0;
}
