// Any bytes as a stored animator controller: every input ends in a controller with its states
// built and validated, or one left without states with a message; never a crash, a read past a
// store or a leak. A built controller also makes the runtime records an Animator playing it makes,
// so a count they are sized by that the build let through shows here.
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureAnimationAssetFuzzEnvironment();
    if (size == 0)
        return 0;
    AnimatorController* controller = ReadFuzzedAsset<AnimatorController>(data, size);
    dynamic_array<int32_t> clips(kMemTempAlloc);
    controller->GetAnimationClipIDs(clips);
    if (const kinetra::ControllerConstant* constant = controller->GetControllerConstant())
    {
        kinetra::memory::KinetraAllocator allocator(kMemAnimation);
        kinetra::DestroyControllerInput(kinetra::CreateControllerInput(*constant, allocator), allocator);
        kinetra::DestroyControllerMemory(kinetra::CreateControllerMemory(*constant, allocator), allocator);
        kinetra::DestroyControllerWorkspace(kinetra::CreateControllerWorkspace(*constant, allocator), allocator);
    }
    DestroyObject(controller);
    return 0;
}
