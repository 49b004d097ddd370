#pragma once
#include <cstdint>
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;
class UserList;
class AnimatorControllerPlayable;

// The base of the nodes that produce an animated pose. Every evaluation operation defaults to
// walking the inputs (null inputs skipped, list order); the node kinds override what they do.
class AnimationPlayable : public Playable
{
public:
    AnimationPlayable();

    // Animation graphs are always prepared on the main thread.
    bool AllowsWorkerPrepare() const override { return false; }
    void ReleaseScriptHandle() override;
    bool SetInputConnection(Playable* node, int32_t index) override;

    virtual void AllocateBindings(const AnimationEvaluationConstant& constant);
    virtual void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationWorkspace& workspace,
                                  kinetra::AnimationNodeState& output);
    virtual void CollectClips(dynamic_array<const IAnimationClip*>& clips);
    virtual void PrepareEvaluation(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state);
    virtual void CollectAnimationEvents(dynamic_array<AnimationEventInterval>& intervals, float weight);
    virtual void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& controllers);
    virtual void InstantiateStateMachineBehaviours(Object* animator);
    virtual void DestroyStateMachineBehaviours();
    virtual bool HasConnectionsChanged() const;
    virtual void ReleaseBindings();
    virtual void AddControllerUsers(UserList& users);
    // Parameter access through the graph: 1 OR-ed with every input's result code.
    virtual int32_t SetFloat(uint32_t id, float value);
    virtual int32_t GetFloat(uint32_t id, float& value);
    virtual int32_t SetInteger(uint32_t id, int32_t value);
    virtual int32_t GetInteger(uint32_t id, int32_t& value);
    virtual int32_t SetBool(uint32_t id, bool value);
    virtual int32_t GetBool(uint32_t id, bool& value);
    virtual int32_t ResetTrigger(uint32_t id);
    virtual int32_t SetTrigger(uint32_t id);
    // The clip a clip node plays; null for every other node.
    virtual const IAnimationClip* GetClip() const { return nullptr; }
    virtual void SetStateMessageFlags(int32_t) {}
    // The subtree's nodes first, then this one, freed through the allocator that made them.
    virtual void DestroyGraph(kinetra::memory::Allocator& allocator);
    virtual void DestroyWithAllocator(kinetra::memory::Allocator& allocator);

    // Connections made and broken by the graph's own owners leave the changed flag clear.
    static bool Connect(AnimationPlayable* source, AnimationPlayable* target, int32_t sourcePort, int32_t targetPort);
    void DisconnectAnimationInput(int32_t index);
    // The input's node as an animation node, or null.
    AnimationPlayable* InputNode(int32_t index) const;

    kinetra::memory::Allocator& GetAllocator() { return m_Allocator; }
    void ClearConnectionsChanged() { m_ConnectionsChanged = false; }
    bool AreBindingsAllocated() const { return m_BindingsAllocated; }

    // A node of kind T made through the allocator; destroyed by DestroyGraph with the same one.
    // Null when the allocator is out of memory.
    template<class T, class... Arguments>
    static T* Create(kinetra::memory::Allocator& allocator, Arguments&&... arguments)
    {
        void* memory = allocator.Allocate(sizeof(T), alignof(T));
        return memory != nullptr ? new (memory) T(static_cast<Arguments&&>(arguments)...) : nullptr;
    }

protected:
    // Calls visit(node, input index) for every input with an animation node.
    template<class Visit>
    void ForEachInput(Visit visit) const
    {
        const dynamic_array<PlayableInput>& inputs = GetInputs();
        for (size_t i = 0; i < inputs.size(); ++i)
            if (AnimationPlayable* node = InputNode(int32_t(i)))
                visit(*node, int32_t(i));
    }
    template<class Access>
    int32_t ForwardParameter(Access access)
    {
        int32_t result = 1;
        ForEachInput([&](AnimationPlayable& node, int32_t) { result |= access(node); });
        return result;
    }

    bool m_ConnectionsChanged = false;
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    bool m_BindingsAllocated = false;
    bool m_PoseCaptureRequested = false;
};

// A node state's motion (with root motion or a humanoid) and muscle poses (humanoid) back to rest.
void ResetNodeStateMotion(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state);
// Clears a node state's outputs to "nothing evaluated": no value marked, no motion, rest poses.
void ClearNodeStateOutput(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state);
