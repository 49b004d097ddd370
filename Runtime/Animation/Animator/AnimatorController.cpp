/*
 * Turns a controller description and its clip list into the constant the animation runtime plays,
 * plus the bindings over the clips. Building in memory and loading both end in BuildConstant,
 * which frees the earlier result, checks the numbers, builds the constant and then the bindings,
 * which need the constant's layer count and values. Motions name clips by index, so the clip list
 * keeps its order and length at each step, null entries included. A load that fails leaves the
 * object alive with neither constant nor bindings, so users of the getters must expect null.
 */
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

namespace
{
// A 2-D blend node keeps data for every pair of its children; more children than this are no
// blend tree anyone draws, and would make that data enormous.
constexpr size_t kMaxBlend2DChildren = 256;

bool Finite(float value) { return std::isfinite(value); }

// Faults are string literals, so the pointer can pass up through Build and Create to the caller
// without anyone owning it.
const char* TransitionFault(const kinetra::TransitionDescription& transition)
{
    // Tested before the sign: a NaN duration compares false with 0 and would pass the next test.
    if (!Finite(transition.duration) || !Finite(transition.offset) || !Finite(transition.exitTime))
        return "a transition time that is not a finite number";
    if (transition.duration < 0.0f)
        return "a transition duration below zero";
    for (const kinetra::ConditionDescription& condition : transition.conditions)
        if (!Finite(condition.threshold))
            return "a condition threshold that is not a finite number";
    return nullptr;
}

const char* BlendTreeFault(const kinetra::BlendTreeDescription& tree)
{
    for (const kinetra::BlendNodeDescription& node : tree.nodes)
    {
        // The limit is inclusive: 256 positions pass, which already makes 65,536 ordered pairs,
        // and 257 are refused.
        if (node.positions.size() > kMaxBlend2DChildren)
            return "a 2-D blend node with too many children";
        if (!Finite(node.durationFactor))
            return "a blend-tree duration that is not a finite number";
        for (float threshold : node.thresholds)
            if (!Finite(threshold))
                return "a blend threshold that is not a finite number";
        for (const std::pair<float, float>& position : node.positions)
            if (!Finite(position.first) || !Finite(position.second))
                return "a blend position that is not a finite number";
    }
    return nullptr;
}

// What the controller builder takes on trust (the validator checks the structure it builds):
// finite times, speeds, weights and thresholds, transition durations of at least zero, and 2-D
// blend nodes of a bounded size. Null when the description is sound.
const char* DescriptionFault(const kinetra::ControllerDescription& description)
{
    for (const kinetra::ParameterDescription& parameter : description.parameters)
        if (!Finite(parameter.defaultValue))
            return "a parameter default that is not a finite number";
    for (const kinetra::LayerDescription& layer : description.layers)
    {
        if (!Finite(layer.defaultWeight))
            return "a layer weight that is not a finite number";
        for (const std::pair<uint32_t, float>& element : layer.skeletonMask)
            if (!Finite(element.second))
                return "a mask weight that is not a finite number";
    }
    for (const kinetra::StateMachineDescription& machine : description.stateMachines)
    {
        for (const kinetra::StateDescription& state : machine.states)
        {
            if (!Finite(state.speed) || !Finite(state.cycleOffset))
                return "a state speed or offset that is not a finite number";
            for (const kinetra::TransitionDescription& transition : state.transitions)
                if (const char* fault = TransitionFault(transition))
                    return fault;
            for (const kinetra::BlendTreeDescription& tree : state.blendTrees)
                if (const char* fault = BlendTreeFault(tree))
                    return fault;
        }
        for (const kinetra::TransitionDescription& transition : machine.anyStateTransitions)
            if (const char* fault = TransitionFault(transition))
                return fault;
        // A selector's transitions are pairs whose second part is the condition list; only
        // thresholds are checked here, as TransitionFault takes the full transition description.
        for (const kinetra::SelectorDescription& selector : machine.selectors)
            for (const auto& transition : selector.transitions)
                for (const kinetra::ConditionDescription& condition : transition.second)
                    if (!Finite(condition.threshold))
                        return "a condition threshold that is not a finite number";
    }
    return nullptr;
}

// The behaviour map names runs of positions in key order, and every position a behaviour.
const char* BehaviourMapFault(const StateMachineBehaviourMap& map, size_t behaviourCount)
{
    for (size_t i = 0; i < map.entries.size(); ++i)
    {
        const StateMachineBehaviourMap::Entry& entry = map.entries[i];
        // Added in 64 bits so that a huge first cannot wrap: 4294967295 + 2 would be 1 in 32 bits
        // and pass. With 5 positions, first 3 and count 2 fit, and count 3 does not.
        if (uint64_t(entry.first) + entry.count > map.positions.size())
            return "a behaviour run past the behaviour positions";
        if (i > 0)
        {
            const StateMachineBehaviourMap::Entry& before = map.entries[i - 1];
            // Keys must rise strictly by state key, then by layer: (7, 0), (7, 1), (9, 0) passes,
            // while a repeated (7, 1) is refused through the >= on the layer.
            if (before.stateKey > entry.stateKey || (before.stateKey == entry.stateKey && before.layer >= entry.layer))
                return "behaviour map entries out of order";
        }
    }
    // With no behaviours at all, only an empty position list passes.
    for (uint32_t position : map.positions)
        if (position >= behaviourCount)
            return "a behaviour position past the behaviours";
    return nullptr;
}
} // namespace

void RegisterClassCallbacks_AnimatorController()
{
    RegisterClassCallbacks(AnimatorController::kClassID, &RegisterObjectClass<AnimatorController>, nullptr, nullptr, nullptr);
}

AnimatorController::~AnimatorController() { Free(); }

void AnimatorController::Free()
{
    // Bindings go first because they were created over the constant's values. Clearing both
    // pointers lets Free run again, as it does on each rebuild and in the destructor.
    DestroyAnimationSetBindings(m_Bindings, m_Allocator);
    kinetra::DestroyBuiltConstant(m_Constant, m_Allocator);
    m_Bindings = nullptr;
    m_Constant = nullptr;
}

AnimatorController* AnimatorController::Create(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips,
                                               const char** fault)
{
    auto* controller = ORLEN_NEW(AnimatorController, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(controller);
    // The object is already registered when Build fails, so it is taken down with DestroyObject
    // and the caller receives null instead of a half-built controller.
    if (!controller->Build(description, clips, fault))
    {
        DestroyObject(controller);
        return nullptr;
    }
    return controller;
}

AnimatorController* AnimatorController::CreateForClip(AnimationClip& clip, bool loop)
{
    kinetra::ControllerDescription description;
    description.layers.emplace_back();
    // The reference stays valid because no further machine or state is added after it.
    kinetra::StateDescription& state = description.stateMachines.emplace_back().states.emplace_back();
    state.nameID = AnimatorStringToHash("Play");
    state.pathID = state.fullPathID = AnimatorStringToHash("Base Layer.Play");
    state.loop = loop;
    state.blendTreeIndices = {0};
    // Leaf(0) is the clip's index in the one-element list handed to Create below.
    state.blendTrees.emplace_back().Leaf(0);
    return Create(description, {&clip});
}

bool AnimatorController::Build(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips,
                               const char** fault)
{
    // Description and clip IDs are stored before the checks, so after a false return they hold the
    // refused input while no usable constant exists.
    m_Description = description;
    m_ClipIDs.clear();
    // A null clip keeps its place as ID 0: {A, null, B} becomes {A's ID, 0, B's ID}, and a motion
    // with index 2 still names B.
    for (AnimationClip* clip : clips)
        m_ClipIDs.push_back(clip != nullptr ? clip->GetInstanceID() : 0);
    return BuildConstant(clips, fault);
}

// The map is taken as given; its order and ranges are tested in AwakeAfterLoad, so a caller must
// pass sorted runs whose positions lie within the behaviours.
void AnimatorController::SetBehaviours(const dynamic_array<int32_t>& behaviours, const StateMachineBehaviourMap& map)
{
    m_Behaviours = behaviours;
    m_BehaviourMap.entries = map.entries;
    m_BehaviourMap.positions = map.positions;
}

void AnimatorController::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The clips may be awakened after this controller: each builds its constant when first asked.
    std::vector<AnimationClip*> clips;
    for (int32_t clipID : m_ClipIDs)
    {
        PPtr<AnimationClip> reference;
        reference.SetInstanceID(clipID);
        AnimationClip* clip = reference.Resolve();
        if (clip != nullptr)
            clip->BuildFromStoredDescription();
        // Null is pushed too, both to keep the later indices right and so that the search below
        // finds it.
        clips.push_back(clip);
    }
    // Loading is stricter than Build, which accepts a null entry in the list and goes on. The
    // first fault found is the one reported.
    const char* fault = std::find(clips.begin(), clips.end(), nullptr) != clips.end() ? "a clip of its clip list is missing" : nullptr;
    if (fault == nullptr)
        fault = BehaviourMapFault(m_BehaviourMap, m_Behaviours.size());
    // Behaviours and map are dropped together, since the positions mean nothing without the list
    // they index.
    if (fault != nullptr)
    {
        m_Behaviours.clear();
        m_BehaviourMap.entries.clear();
        m_BehaviourMap.positions.clear();
    }
    // BuildConstant returns false without writing a fault when the bindings cannot be made, hence
    // the fallback text.
    if (fault == nullptr && !BuildConstant(clips, &fault))
        fault = fault != nullptr ? fault : "out of memory";
    if (fault != nullptr)
    {
        // The constant may exist although its bindings failed; freeing here makes both null.
        Free();
        ErrorStringObject(Format("AnimatorController %s has corrupt stored data (%s); it is left without states.",
                                 ObjectNameForMessage(*this).c_str(), fault),
                          GetInstanceID());
    }
}

bool AnimatorController::BuildConstant(const std::vector<AnimationClip*>& clips, const char** fault)
{
    Free();
    if (const char* problem = DescriptionFault(m_Description))
    {
        if (fault != nullptr)
            *fault = problem;
        return false;
    }
    m_Constant = kinetra::BuildControllerConstant(m_Description, uint32_t(clips.size()), m_Allocator, fault);
    if (m_Constant == nullptr)
        return false;
    // An array of AnimationClip pointers cannot be passed as an array of interface pointers, so
    // each one is converted into a list of its own.
    std::vector<const IAnimationClip*> interfaces(clips.begin(), clips.end());
    m_Bindings = CreateAnimationSetBindings(interfaces.data(), uint32_t(interfaces.size()), m_Constant->m_LayerCount,
                                            m_Constant->m_Values.Get(), m_Allocator);
    // On failure m_Constant stays set until Free runs: through DestroyObject in Create, directly
    // in AwakeAfterLoad, or at the next build.
    return m_Bindings != nullptr;
}

void AnimatorController::GetAnimationClipIDs(dynamic_array<int32_t>& clipIDs) const
{
    clipIDs.clear();
    for (int32_t id : m_ClipIDs)
        clipIDs.push_back(id);
}
