// Any bytes as a stored animator controller: every input ends in a controller with its states
// built and validated, or one left without states with a message; never a crash, a read past a
// store or a leak. The clips a stored controller names live in the process that wrote it, so the
// read description is built again over one clip of this process in every slot of its clip list;
// a built controller then makes the runtime records an Animator playing it makes, so a count they
// are sized by that the build let through shows here.
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"

namespace
{
// A clip of one moving value, made once.
AnimationClip& FuzzClip()
{
    static AnimationClip* s_Clip = [] {
        GenericClipDescription description;
        GenericClipCurve& curve = description.curves.emplace_back();
        curve.binding.path = AnimatorStringToHash("Bone");
        curve.binding.classID = kTransformBindingClassID;
        curve.binding.attribute = kBindScale;
        curve.components.assign(BindingCurveCount(curve.binding), {{0.0f, 1.0f}, {1.0f, 2.0f}});
        return AnimationClip::Create(description);
    }();
    return *s_Clip;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureAnimationAssetFuzzEnvironment();
    if (size == 0)
        return 0;
    AnimatorController* controller = ReadFuzzedAsset<AnimatorController>(data, size);
    dynamic_array<int32_t> clipIDs(kMemTempAlloc);
    controller->GetAnimationClipIDs(clipIDs);
    const std::vector<AnimationClip*> clips(clipIDs.size(), &FuzzClip());
    const kinetra::ControllerDescription description = controller->GetDescription();
    if (controller->Build(description, clips))
    {
        const kinetra::ControllerConstant& constant = *controller->GetControllerConstant();
        kinetra::memory::KinetraAllocator allocator(kMemAnimation);
        kinetra::DestroyControllerInput(kinetra::CreateControllerInput(constant, allocator), allocator);
        kinetra::DestroyControllerMemory(kinetra::CreateControllerMemory(constant, allocator), allocator);
        kinetra::DestroyControllerWorkspace(kinetra::CreateControllerWorkspace(constant, allocator), allocator);
    }
    DestroyObject(controller);
    return 0;
}
