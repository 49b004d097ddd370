// Any bytes as a stored animator controller: every input ends in a controller with its states
// built and validated, or one left without states with a message; never a crash, a read past a
// store or a leak. The clips a stored controller names live in the process that wrote it, so the
// read description is built again over one clip of this process in every slot of its clip list.
// A built controller is then played as an Animator plays it: a controller playable makes its
// runtime records and steps its state machines for some frames, with its parameters moving and its
// triggers set, so every state, transition and blend tree it reaches is evaluated; whatever the
// validator lets through shows here.
#include <cstdlib>
#include <cstring>
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"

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

constexpr int kFrames = 8;
// The values a float parameter takes, frame by frame: below, on and between the thresholds and
// positions a controller is likely to hold, and far out.
constexpr float kFloatValues[] = {0.0f, 0.5f, 1.0f, -1.0f, 0.25f, 3.0f, -0.75f, 100.0f};

// Steps the controller as an Animator would for some frames, its parameters set from the input's
// bytes before each (the same bytes each time the input runs).
void PlayController(AnimatorController& controller, const uint8_t* data, size_t size)
{
    kinetra::memory::KinetraAllocator allocator(kMemAnimation);
    AnimatorControllerPlayable* playable = AnimationPlayable::Create<AnimatorControllerPlayable>(allocator);
    playable->SetController(&controller);
    const kinetra::ValueTable* table = controller.GetControllerConstant()->m_Values.Get();
    FrameData frame;
    for (int f = 0; f < kFrames; ++f)
    {
        for (uint32_t p = 0; p < table->count; ++p)
        {
            const uint8_t byte = data[(uint64_t(f) * 31 + p * 7) % size];
            const kinetra::ValueTableEntry& entry = table->entries[p];
            switch (entry.type)
            {
                case kinetra::kFloatType: playable->SetFloat(entry.id, kFloatValues[(byte + f) % 8]); break;
                case kinetra::kIntType: playable->SetInteger(entry.id, int32_t(byte % 8) - 2); break;
                case kinetra::kBoolType: playable->SetBool(entry.id, (byte >> (f % 8)) & 1); break;
                case kinetra::kTriggerType:
                    if ((byte >> (f % 8)) & 1)
                        playable->SetTrigger(entry.id);
                    break;
                default: break;
            }
        }
        frame.updateCounter = f + 1;
        frame.previousTime = frame.time;
        // Mostly a frame's step, now and then none or a long one.
        frame.time += f == 3 ? 0.0 : f == 5 ? 1.5 : 1.0 / 30.0;
        playable->PrepareFrame(frame);
        playable->MarkEvaluated();
    }
    playable->DestroyGraph(allocator);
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
    const char* fault = nullptr;
    if (controller->Build(description, clips, &fault))
        PlayController(*controller, data, size);
    else if (fault != nullptr && std::strcmp(fault, "the build outgrew the size measured for it") == 0)
        std::abort(); // the measure of the build's block missed something the build makes
    DestroyObject(controller);
    return 0;
}
