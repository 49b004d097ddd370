/*
 * Turns keyframe lists, controller specs and transform hierarchies into engine animation assets.
 * The key functions split vectors and quaternions into float components and return the curves that
 * a clip description holds. DescribeController hashes the names of a spec into a controller
 * description, which BuildAnimatorController hands to creation together with the clips. The Build
 * functions pass what they create to the caller's WriterObjects, and log an error and return null
 * when creation fails.
 */
#include "Tools/AnimationContent/AnimationContent.h"
#include <array>
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
// The curve carries the path only as a hash, the same one an avatar's bone holds as its pathHash.
GenericBinding TransformBinding(const char* path, TransformBindingKind kind)
{
    GenericBinding binding;
    binding.path = AnimatorStringToHash(path);
    binding.attribute = uint32_t(kind);
    binding.classID = kTransformBindingClassID;
    return binding;
}

// One key list per component of the values.
template<size_t Components, class Value>
GenericClipCurve Keys(const char* path, TransformBindingKind kind, const std::vector<float>& times, const std::vector<Value>& values,
                      std::array<float, Components> (*split)(const Value&))
{
    // The component lists are made up front, so a curve without keys still has its three or four
    // empty lists.
    GenericClipCurve curve{TransformBinding(path, kind), std::vector<std::vector<ClipKey>>(Components)};
    // The shorter list decides: three times with two values give two keys, and the last time is
    // dropped without a message.
    for (size_t i = 0; i < times.size() && i < values.size(); ++i)
    {
        const std::array<float, Components> components = split(values[i]);
        for (size_t c = 0; c < Components; ++c)
            curve.components[c].push_back({times[i], components[c]});
    }
    return curve;
}

std::array<float, 3> Split(const Vector3f& v) { return {v.x, v.y, v.z}; }
std::array<float, 4> Split(const Quaternionf& q) { return {q.x, q.y, q.z, q.w}; }

std::string FullPath(const std::string& state) { return "Base Layer." + state; }
} // namespace

GenericClipCurve PositionKeys(const char* path, const std::vector<float>& times, const std::vector<Vector3f>& positions)
{
    // The explicit template arguments fix the type of the function pointer, which is what picks
    // the right Split overload.
    return Keys<3, Vector3f>(path, kBindPosition, times, positions, &Split);
}

GenericClipCurve RotationKeys(const char* path, const std::vector<float>& times, const std::vector<Quaternionf>& rotations)
{
    return Keys<4, Quaternionf>(path, kBindRotation, times, rotations, &Split);
}

GenericClipCurve ScaleKeys(const char* path, const std::vector<float>& times, const std::vector<Vector3f>& scales)
{
    return Keys<3, Vector3f>(path, kBindScale, times, scales, &Split);
}

kinetra::ControllerDescription DescribeController(const ControllerSpec& spec)
{
    kinetra::ControllerDescription description;
    for (const std::string& trigger : spec.triggers)
        description.parameters.push_back({AnimatorStringToHash(trigger.c_str()), kinetra::kTriggerType, 0.0f});
    description.layers.emplace_back();
    // This reference stays valid through the function because no second state machine is added to
    // the vector.
    kinetra::StateMachineDescription& machine = description.stateMachines.emplace_back();
    for (const ControllerStateSpec& state : spec.states)
    {
        kinetra::StateDescription& described = machine.states.emplace_back();
        described.nameID = AnimatorStringToHash(state.name.c_str());
        // Both path hashes include the layer: "Idle" is hashed as "Base Layer.Idle" here, while
        // nameID hashes plain "Idle".
        described.pathID = described.fullPathID = AnimatorStringToHash(FullPath(state.name).c_str());
        described.loop = state.loop;
        described.speed = state.speed;
        // Each state has a single blend tree of one leaf, so index 0 is the tree added on the next
        // line.
        described.blendTreeIndices = {0};
        described.blendTrees.emplace_back().Leaf(state.clip);
    }
    // Runs after the states are made, since a transition is stored inside the state it leaves. A
    // from index past the last state drops the transition silently, while a bad destination is
    // passed on for creation to refuse.
    for (const ControllerTransitionSpec& transition : spec.transitions)
    {
        kinetra::TransitionDescription described;
        described.destination = transition.to;
        described.duration = transition.duration;
        // Zero is a real exit time; only a negative one means none, so -1 is stored as no exit
        // time with the value 0.
        described.hasExitTime = transition.exitTime >= 0.0f;
        described.exitTime = described.hasExitTime ? transition.exitTime : 0.0f;
        if (!transition.trigger.empty())
            described.conditions.push_back({kinetra::kConditionIf, AnimatorStringToHash(transition.trigger.c_str()), 0.0f});
        if (transition.from < 0)
        {
            // Setting the trigger again while the destination state is already playing must not
            // restart it.
            described.canTransitionToSelf = false;
            machine.anyStateTransitions.push_back(described);
        }
        else if (size_t(transition.from) < machine.states.size())
            machine.states[size_t(transition.from)].transitions.push_back(described);
    }
    return description;
}

AnimationClip* BuildAnimationClip(WriterObjects& objects, const char* name, const GenericClipDescription& description)
{
    // Stays null when creation gives no reason, hence the fallback text in the message.
    const char* fault = nullptr;
    AnimationClip* clip = objects.Keep(AnimationClip::Create(description, &fault));
    if (clip == nullptr)
        ErrorString(Format("The clip '%s' does not build: %s.", name, fault != nullptr ? fault : "no sound clip"));
    else
        clip->SetName(name);
    return clip;
}

AnimatorController* BuildAnimatorController(WriterObjects& objects, const char* name, const ControllerSpec& spec,
                                            const std::vector<AnimationClip*>& clips)
{
    const char* fault = nullptr;
    // The description refers to clips by index, so the order of the clips must match the clip
    // numbers in the spec's states.
    AnimatorController* controller = objects.Keep(AnimatorController::Create(DescribeController(spec), clips, &fault));
    if (controller == nullptr)
        ErrorString(Format("The controller '%s' does not build: %s.", name, fault != nullptr ? fault : "out of memory"));
    else
        controller->SetName(name);
    return controller;
}

Avatar* BuildAvatar(WriterObjects& objects, const Transform& root, const char* name)
{
    // The name goes in at creation, so unlike the clip and the controller there is no SetName
    // afterwards.
    Avatar* avatar = objects.Keep(Avatar::CreateFromHierarchy(root, name));
    if (avatar == nullptr)
        ErrorString(Format("The avatar '%s' does not build from its hierarchy.", name));
    return avatar;
}
