/*
 * Supplies the default behaviour of animation nodes, mostly by passing a call on to each input
 * that is an animation node, so a call on the root reaches the whole graph. A changed flag on each
 * node records new input connections: SetInputConnection raises it, HasConnectionsChanged gathers
 * it from the subtree, and PrepareEvaluation clears it on the way down. Bindings have their own
 * flag, set by AllocateBindings and dropped when the script handle is released.
 */
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

AnimationPlayable::AnimationPlayable() = default;

void AnimationPlayable::ReleaseScriptHandle()
{
    m_BindingsAllocated = false;
    Playable::ReleaseScriptHandle();
}

bool AnimationPlayable::SetInputConnection(Playable* node, int32_t index)
{
    const bool connected = Playable::SetInputConnection(node, index);
    // Raised even when the base call reports failure.
    m_ConnectionsChanged = true;
    return connected;
}

// The cast relies on the IsNode test before it. A negative index, one past the end or a rejected
// node gives null, which is what lets ForEachInput skip such inputs.
AnimationPlayable* AnimationPlayable::InputNode(int32_t index) const
{
    const dynamic_array<PlayableInput>& inputs = GetInputs();
    if (index < 0 || size_t(index) >= inputs.size() || !IsNode(inputs[size_t(index)].node))
        return nullptr;
    return static_cast<AnimationPlayable*>(inputs[size_t(index)].node);
}

// Marks this node alone; unlike the walking defaults, it does not go on to the inputs.
void AnimationPlayable::AllocateBindings(const AnimationEvaluationConstant&) { m_BindingsAllocated = true; }

void AnimationPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationWorkspace& workspace,
                                         kinetra::AnimationNodeState& output)
{
    // The inputs share one output, so where two of them write the same value, the later one in
    // list order wins.
    ForEachInput([&](AnimationPlayable& node, int32_t) { node.ProcessAnimation(constant, workspace, output); });
}

void AnimationPlayable::CollectClips(dynamic_array<const IAnimationClip*>& clips)
{
    ForEachInput([&](AnimationPlayable& node, int32_t) { node.CollectClips(clips); });
}

void AnimationPlayable::PrepareEvaluation(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state)
{
    m_ConnectionsChanged = false;
    ForEachInput([&](AnimationPlayable& node, int32_t) { node.PrepareEvaluation(constant, state); });
}

void AnimationPlayable::CollectAnimationEvents(dynamic_array<AnimationEventInterval>& intervals, float weight)
{
    // Weights multiply on the way down: a call with 1, an input of 0.5 and below it one of 0.4
    // reach the last node as 0.2.
    ForEachInput([&](AnimationPlayable& node, int32_t i) { node.CollectAnimationEvents(intervals, weight * GetInputWeight(i)); });
}

void AnimationPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& controllers)
{
    ForEachInput([&](AnimationPlayable& node, int32_t) { node.CollectControllerPlayables(controllers); });
}

void AnimationPlayable::InstantiateStateMachineBehaviours(Object* animator)
{
    ForEachInput([&](AnimationPlayable& node, int32_t) { node.InstantiateStateMachineBehaviours(animator); });
}

void AnimationPlayable::DestroyStateMachineBehaviours()
{
    ForEachInput([](AnimationPlayable& node, int32_t) { node.DestroyStateMachineBehaviours(); });
}

bool AnimationPlayable::HasConnectionsChanged() const
{
    bool changed = m_ConnectionsChanged;
    // Once a change is found, the short circuit spares the remaining inputs their own subtree
    // walks.
    ForEachInput([&](AnimationPlayable& node, int32_t) { changed = changed || node.HasConnectionsChanged(); });
    return changed;
}

void AnimationPlayable::ReleaseBindings()
{
    ForEachInput([](AnimationPlayable& node, int32_t) { node.ReleaseBindings(); });
}

void AnimationPlayable::AddControllerUsers(UserList& users)
{
    ForEachInput([&](AnimationPlayable& node, int32_t) { node.AddControllerUsers(users); });
}

int32_t AnimationPlayable::SetFloat(uint32_t id, float value)
{
    // Result codes of 1 and 2 from two inputs combine to 3, and a node without inputs returns 1.
    return ForwardParameter([&](AnimationPlayable& node) { return node.SetFloat(id, value); });
}
int32_t AnimationPlayable::GetFloat(uint32_t id, float& value)
{
    // Each input gets the same reference, so the last one that writes to it decides the value the
    // caller sees.
    return ForwardParameter([&](AnimationPlayable& node) { return node.GetFloat(id, value); });
}
int32_t AnimationPlayable::SetInteger(uint32_t id, int32_t value)
{
    return ForwardParameter([&](AnimationPlayable& node) { return node.SetInteger(id, value); });
}
int32_t AnimationPlayable::GetInteger(uint32_t id, int32_t& value)
{
    return ForwardParameter([&](AnimationPlayable& node) { return node.GetInteger(id, value); });
}
int32_t AnimationPlayable::SetBool(uint32_t id, bool value)
{
    return ForwardParameter([&](AnimationPlayable& node) { return node.SetBool(id, value); });
}
int32_t AnimationPlayable::GetBool(uint32_t id, bool& value)
{
    return ForwardParameter([&](AnimationPlayable& node) { return node.GetBool(id, value); });
}
int32_t AnimationPlayable::ResetTrigger(uint32_t id)
{
    return ForwardParameter([&](AnimationPlayable& node) { return node.ResetTrigger(id); });
}
int32_t AnimationPlayable::SetTrigger(uint32_t id)
{
    return ForwardParameter([&](AnimationPlayable& node) { return node.SetTrigger(id); });
}

void AnimationPlayable::DestroyGraph(kinetra::memory::Allocator& allocator)
{
    // The inputs go first because the walk reads this node's input list, which ends with the node.
    // Each node must be reachable by one path only, or it would be destroyed twice.
    ForEachInput([&](AnimationPlayable& node, int32_t) { node.DestroyGraph(allocator); });
    DestroyWithAllocator(allocator);
}

void AnimationPlayable::DestroyWithAllocator(kinetra::memory::Allocator& allocator)
{
    // Counterpart of the placement new in Create. The destructor also ends m_Allocator, so the
    // allocator passed in must not be this node's own.
    this->~AnimationPlayable();
    allocator.Deallocate(this);
}

bool AnimationPlayable::Connect(AnimationPlayable* source, AnimationPlayable* target, int32_t sourcePort, int32_t targetPort)
{
    const bool connected = Playable::Connect(source, target, sourcePort, targetPort);
    // Cleared after the base call, so that a flag raised while connecting is dropped as well;
    // clearing it earlier would let the graph's own wiring count as a change.
    if (source != nullptr)
        source->m_ConnectionsChanged = false;
    if (target != nullptr)
        target->m_ConnectionsChanged = false;
    return connected;
}

void AnimationPlayable::DisconnectAnimationInput(int32_t index)
{
    DisconnectInput(index);
    m_ConnectionsChanged = false;
}

void ClearNodeStateOutput(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state)
{
    // Only the marks are cleared; the numbers in the value array stay and count as not evaluated.
    kinetra::ValueArrayMask::Clear(*state.m_Mask);
    ResetNodeStateMotion(constant, state);
}

void ResetNodeStateMotion(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state)
{
    if ((constant.rootMotion || constant.humanoid) && state.m_MotionOutput != nullptr)
        state.m_MotionOutput->Reset();
    if (constant.humanoid)
        for (kinetra::HumanMusclePose* pose : state.m_HumanPoses)
            if (pose != nullptr)
                kinetra::HumanMusclePose::Reset(*pose);
}
