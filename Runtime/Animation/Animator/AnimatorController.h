#pragma once
#include <vector>
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Animation/Playables/StateMachineBehaviourMessages.h"

class AnimationClip;

// A controller asset made in memory from a controller description and its clips (motions name
// clips by index): its constant, the animation-set bindings over the clips and their instance
// IDs. Controllers have no stored class in this engine.
class AnimatorController final : public RuntimeAnimatorController
{
public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode) {}
    ~AnimatorController() override;

    // A registered controller; null (with the reason) when the description does not validate.
    static AnimatorController* Create(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips,
                                      const char** fault = nullptr);
    // One layer whose one state plays the clip, looping when asked.
    static AnimatorController* CreateForClip(AnimationClip& clip, bool loop = true);
    bool Build(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips, const char** fault = nullptr);

    const kinetra::ControllerConstant* GetControllerConstant() const override { return m_Constant; }
    const ::AnimationSetBindings* GetAnimationSetBindings() const override { return m_Bindings; }
    void GetAnimationClipIDs(dynamic_array<int32_t>& clipIDs) const override;
    const dynamic_array<int32_t>& GetBehaviours() const override { return m_Behaviours; }
    const StateMachineBehaviourMap* GetBehaviourMap() const override { return &m_BehaviourMap; }

private:
    void Free();

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::ControllerConstant* m_Constant = nullptr;
    ::AnimationSetBindings* m_Bindings = nullptr;
    std::vector<int32_t> m_ClipIDs;
    dynamic_array<int32_t> m_Behaviours{kMemAnimation};
    StateMachineBehaviourMap m_BehaviourMap;
};
