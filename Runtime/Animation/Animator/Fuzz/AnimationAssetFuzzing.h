#pragma once
// What the load targets of the animation assets share: the environment, the reading of an input
// into a fresh asset and the seeds. The first byte of an input chooses the read (odd: the linear
// read; even: the type-tolerant read against the class's own layout); the rest is the stored form.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

inline void EnsureAnimationAssetFuzzEnvironment()
{
    static const bool s_Ready = [] {
        RegisterAnimatorClasses();
        EnsurePersistenceTestEnvironment();
        return true;
    }();
    (void)s_Ready;
}

// A fresh asset of the class with the input read into it and awakened as the loader does; the
// caller destroys it.
template<class T>
T* ReadFuzzedAsset(const uint8_t* data, size_t size)
{
    T* asset = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1)
    {
        ReadObjectStream<LinearRead>(*asset, bytes);
    }
    else
    {
        T* layout = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        TypeTree tree;
        BuildTypeTreeOfObject(*layout, tree, 0);
        DestroyObject(layout);
        ReadStoredObject(*asset, tree, bytes);
    }
    asset->AwakeAfterLoad(0);
    return asset;
}

// The seeds: sound assets as the content builder makes them, behind each first byte.
inline void WriteAnimationAssetSeed(const std::string& folder, const std::string& name, Object& asset)
{
    const StoredObject stored = StoreObject(asset);
    for (char way : {'\x01', '\x00'})
    {
        std::ofstream out(folder + "/" + name + (way != 0 ? "-linear" : "-matching"), std::ios::binary);
        out << way << std::string(stored.bytes.begin(), stored.bytes.end());
    }
}

// A clip that moves and turns a bone, with a constant scale and an event.
inline GenericClipDescription AnimationSeedClip()
{
    GenericBinding position;
    position.path = AnimatorStringToHash("Root/Bone");
    position.attribute = kBindPosition;
    position.classID = kTransformBindingClassID;
    GenericBinding rotation = position;
    rotation.attribute = kBindRotation;
    GenericBinding scale = position;
    scale.attribute = kBindScale;
    GenericClipDescription clip;
    clip.curves = {{position, {{{0, 0}, {0.5f, 1}, {1, 0}}, {{0, 0}}, {{0, 2}, {1, 3}}}},
                   {rotation, {{{0, 0}, {1, 0.7f}}, {{0, 0}}, {{0, 0}}, {{0, 1}, {1, 0.7f}}}},
                   {scale, {{{0, 1}}, {{0, 1}}, {{0, 1}}}}};
    clip.loop = true;
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    clip.events = {event};
    return clip;
}

// Two states over clips 0 and 1 with an exit-time transition, a trigger from any state and a
// 2-D blend tree in the second.
inline kinetra::ControllerDescription AnimationSeedController()
{
    kinetra::ControllerDescription description;
    description.parameters = {{AnimatorStringToHash("Go"), kinetra::kTriggerType, 0.0f},
                              {AnimatorStringToHash("X"), kinetra::kFloatType, 0.5f},
                              {AnimatorStringToHash("Y"), kinetra::kFloatType, 0.0f}};
    description.layers.emplace_back();
    kinetra::StateMachineDescription& machine = description.stateMachines.emplace_back();
    kinetra::StateDescription& idle = machine.states.emplace_back();
    idle.nameID = AnimatorStringToHash("Idle");
    idle.blendTreeIndices = {0};
    idle.blendTrees.emplace_back().Leaf(0);
    idle.loop = true;
    kinetra::TransitionDescription after;
    after.destination = 1;
    after.hasExitTime = true;
    after.exitTime = 1.0f;
    idle.transitions.push_back(after);
    kinetra::StateDescription& move = machine.states.emplace_back();
    move.nameID = AnimatorStringToHash("Move");
    move.blendTreeIndices = {0};
    kinetra::BlendTreeDescription& tree = move.blendTrees.emplace_back();
    kinetra::BlendNodeDescription& root = tree.nodes.emplace_back();
    root.kind = kinetra::kCartesianGradient2D;
    root.firstParameter = AnimatorStringToHash("X");
    root.secondParameter = AnimatorStringToHash("Y");
    root.children = {1, 2};
    root.positions = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    tree.Leaf(0);
    tree.Leaf(1);
    kinetra::TransitionDescription trigger;
    trigger.destination = 1;
    trigger.conditions = {{kinetra::kConditionIf, AnimatorStringToHash("Go"), 0.0f}};
    machine.anyStateTransitions.push_back(trigger);
    return description;
}
