#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Playables/StateMachineBehaviourMessages.h"
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"

class AnimationLayerMixerPlayable;
class RuntimeAnimatorController;

// Runs an animation controller: owns its runtime records, builds below itself one layer mixer with
// one two-input state mixer per layer, advances the state machines each frame, gives scripts the
// parameters and hosts the controller's state-machine behaviours.
class AnimatorControllerPlayable final : public AnimationPlayable, public IStateMachineBehaviourSender
{
public:
    // Parameter access results, as bit flags.
    enum ParameterResult : int32_t
    {
        kParameterDone = 1,
        kParameterWrongType = 2,
        kParameterMissing = 4,
        kParameterNoController = 8,
        kParameterDrivenByCurve = 16,
    };

    AnimatorControllerPlayable();
    ~AnimatorControllerPlayable() override;

    void PrepareFrame(const FrameData& frameData) override;
    void ReleaseScriptHandle() override;
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationWorkspace& workspace,
                          kinetra::AnimationNodeState& output) override;
    void CollectClips(dynamic_array<const IAnimationClip*>& clips) override;
    void PrepareEvaluation(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state) override;
    void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& controllers) override;
    void InstantiateStateMachineBehaviours(Object* animator) override;
    void DestroyStateMachineBehaviours() override;
    void ReleaseBindings() override;
    void AddControllerUsers(UserList& users) override;
    int32_t SetFloat(uint32_t id, float value) override;
    int32_t GetFloat(uint32_t id, float& value) override;
    int32_t SetInteger(uint32_t id, int32_t value) override;
    int32_t GetInteger(uint32_t id, int32_t& value) override;
    int32_t SetBool(uint32_t id, bool value) override;
    int32_t GetBool(uint32_t id, bool& value) override;
    int32_t ResetTrigger(uint32_t id) override { return SetBool(id, false); }
    int32_t SetTrigger(uint32_t id) override { return SetBool(id, true); }
    void DestroyWithAllocator(kinetra::memory::Allocator& allocator) override;

    bool IsValid() const override { return m_Memory != nullptr; }
    bool HasBehaviours() const override { return !m_Behaviours.empty(); }
    const dynamic_array<int32_t>& GetBehaviours() const override { return m_Behaviours; }
    const StateMachineBehaviourMap* GetBehaviourMap() const override;

    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }
    // Drops the records and the tree and makes them again from the controller's constant.
    void Rebuild();
    // Rebuilds when the controller's constant is no longer the one held.
    void CheckController();
    void UpdateLayers(float deltaTime);
    void MarkEvaluated();
    uint32_t GetLayerCount() const;
    bool ValidateLayerIndex(int32_t layer) const;
    bool IsLayerInTransition(int32_t layer) const;
    // which 0 the current state, 1 the next (only during a transition), 2 the one last left.
    bool GetStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const;
    // The memory as one block of the allocator (the recorder's form), and back from a recording.
    void ConvertMemoryToBlob(kinetra::memory::Allocator& allocator);
    void RestoreMemory(const kinetra::ControllerMemory& recorded);

    const kinetra::ControllerConstant* GetConstant() const { return m_Constant; }
    kinetra::ControllerInput* GetInput() const { return m_Input; }
    kinetra::ControllerMemory* GetMemory() const { return m_Memory; }
    kinetra::ControllerWorkspace* GetWorkspace() const { return m_Workspace; }
    StateMachineBehaviourHost& GetHost() { return m_Host; }
    AnimationLayerMixerPlayable* GetLayerMixer() const;
    const LayerTableEntry& GetLayerTableEntry(uint32_t stateMachine) const { return m_LayerTable[stateMachine]; }

private:
    void ReleaseRecords();
    // False when the layer table could not be allocated.
    bool BuildTree();
    void FreeLayerTable();
    template<class T>
    int32_t AccessParameter(uint32_t id, bool setter, bool (*typeAccepts)(uint32_t), T&& access);

    RuntimeAnimatorController* m_Controller = nullptr;
    const kinetra::ControllerConstant* m_Constant = nullptr;
    kinetra::ControllerInput* m_Input = nullptr;
    kinetra::ControllerMemory* m_Memory = nullptr;
    kinetra::ControllerWorkspace* m_Workspace = nullptr;
    size_t m_MemoryBlobSize = 0; // nonzero: the memory is one block restored from a recording
    dynamic_array<int32_t> m_Behaviours{kMemDynamicArray};
    StateMachineBehaviourHost m_Host;
    dynamic_array<LayerTableEntry> m_LayerTable{kMemAnimation};
};
