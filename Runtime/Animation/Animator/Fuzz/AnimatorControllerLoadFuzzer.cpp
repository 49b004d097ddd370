// Any bytes as a stored animator controller: every input ends in a controller with its states
// built and validated, or one left without states with a message; never a crash, a read past a
// store or a leak.
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureAnimationAssetFuzzEnvironment();
    if (size == 0)
        return 0;
    AnimatorController* controller = ReadFuzzedAsset<AnimatorController>(data, size);
    dynamic_array<int32_t> clips(kMemTempAlloc);
    controller->GetAnimationClipIDs(clips);
    DestroyObject(controller);
    return 0;
}
