#pragma once
#include <vector>
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Animation/Playables/StateMachineBehaviourMessages.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

class AnimationClip;

// A controller asset (class 91): a controller description and its clips (motions name clips by
// index), made in memory or loaded from its stored form, which is that description with the clips
// and the state-machine behaviours as references. Its constant is built by the runtime's
// controller builder and validator, with the animation-set bindings over the clips and their
// instance IDs. A stored controller that does not validate is reported and left without constant.
class AnimatorController final : public RuntimeAnimatorController
{
    ORLEN_DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController, false)
public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode) {}
    ~AnimatorController() override;

    // A registered controller; null (with the reason) when the description does not validate.
    static AnimatorController* Create(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips,
                                      const char** fault = nullptr);
    // One layer whose one state plays the clip, looping when asked.
    static AnimatorController* CreateForClip(AnimationClip& clip, bool loop = true);
    bool Build(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips, const char** fault = nullptr);
    // The state-machine behaviours (instance IDs) and which states run them; the map's positions
    // index the behaviours. Kept with the stored form.
    void SetBehaviours(const dynamic_array<int32_t>& behaviours, const StateMachineBehaviourMap& map);

    void AwakeAfterLoad(int awakeMode) override;
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    const kinetra::ControllerConstant* GetControllerConstant() const override { return m_Constant; }
    const ::AnimationSetBindings* GetAnimationSetBindings() const override { return m_Bindings; }
    void GetAnimationClipIDs(dynamic_array<int32_t>& clipIDs) const override;
    const dynamic_array<int32_t>& GetBehaviours() const override { return m_Behaviours; }
    const StateMachineBehaviourMap* GetBehaviourMap() const override { return &m_BehaviourMap; }
    const kinetra::ControllerDescription& GetDescription() const { return m_Description; }

private:
    void Free();
    bool BuildConstant(const std::vector<AnimationClip*>& clips, const char** fault);

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::ControllerDescription m_Description;
    kinetra::ControllerConstant* m_Constant = nullptr;
    ::AnimationSetBindings* m_Bindings = nullptr;
    std::vector<int32_t> m_ClipIDs;
    dynamic_array<int32_t> m_Behaviours{kMemAnimation};
    StateMachineBehaviourMap m_BehaviourMap;
};

void RegisterClassCallbacks_AnimatorController();
