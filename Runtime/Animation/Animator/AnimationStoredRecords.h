/*
 * Describes, for each animation record, which fields are stored, under which names and in which
 * order. Each SerializeTraits specialisation has one Transfer template that serves reading,
 * writing and any other kind of transfer, so the directions cannot drift apart. List fields go
 * through TransferListField, which uses the traits of the element type; a controller therefore
 * reaches its layers, machines, states, transitions and conditions by nesting. Specialisations
 * stand before the records that contain them, because C++ requires a specialisation to be declared
 * before its first use.
 */
#pragma once
// The stored forms of what clips, controllers and avatars are made of: a clip's curves and events,
// a controller's description (parameters, layers, state machines, states, transitions, blend
// trees), an avatar's skeleton. Assets store their descriptions and rebuild their runtime records
// from them on load, through the runtime's builders and validators. Byte-sized fields come in runs
// closed by an alignment, so every record is a whole number of 4-byte words. Included only by the
// files that define the assets' stored forms.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"

// The traits every record here shares: a record of fields, never copied as raw bytes.
template<uint32_t MinimumStoredSize, bool MightContainPPtr = false>
struct StoredAnimationRecordTraits
{
    // Shared flags for records that hold lists, strings or references. Their memory holds pointers
    // or IDs that mean nothing in a file, so each field has to be transferred by itself.
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = MightContainPPtr;
    static constexpr bool kIsRawCopyable = false;
    // The bytes a record takes with all its lists and strings empty, where each still stores a
    // four-byte count. A selector transition, for example, is 4 for the destination plus 4 for the
    // condition count, giving 8. Keep it in step when fields are added or removed, and never above
    // the true minimum.
    static constexpr uint32_t kMinimumStoredSize = MinimumStoredSize;
};

// An instance ID kept as a plain integer in memory and stored as a reference, so that files hold
// it as a file-local reference and the remap pass sees it.
template<class Kind>
void TransferInstanceIDAsReference(Kind& transfer, int32_t& instanceID, const char* name)
{
    // One body covers both directions. When writing, the reference carries the ID out and the same
    // ID comes back; when reading, the transfer replaces the reference and the new ID is copied to
    // the caller. The copy back must therefore stay after the transfer.
    PPtr<Object> reference;
    reference.SetInstanceID(instanceID);
    transfer.Transfer(reference, name);
    instanceID = reference.GetInstanceID();
}

// Clips ---------------------------------------------------------------------------------------

template<>
struct SerializeTraits<ClipKey> : SerializeTraitsForPlainRecord<ClipKey, 8>
{
    // A key is two floats, which is where the size of 8 in the base comes from.
    static const char* GetTypeString() { return "ClipKey"; }
    template<class Kind>
    static void Transfer(ClipKey& data, Kind& transfer)
    {
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
    }
};

// One curve's keys, as the element of a curve's component list.
template<>
struct SerializeTraits<std::vector<ClipKey>> : StoredAnimationRecordTraits<4>
{
    // The vector needs traits of its own because a curve's components are a list of lists:
    // TransferListField on the outer list looks for traits of its element, and here that element
    // is a whole vector of keys. An empty component is just its count, 4 bytes.
    static const char* GetTypeString() { return "ClipKeyList"; }
    template<class Kind>
    static void Transfer(std::vector<ClipKey>& data, Kind& transfer)
    {
        TransferListField(transfer, data, "keys", 0);
    }
};

// Marked as possibly containing a reference because of the script field; without that flag a pass
// that looks for references could skip the whole curve. The minimum of 32 is path 4, attribute 4,
// script reference 12, class ID 4, the two small fields padded to 4, and the component count 4.
template<>
struct SerializeTraits<GenericClipCurve> : StoredAnimationRecordTraits<32, true>
{
    static const char* GetTypeString() { return "GenericClipCurve"; }
    template<class Kind>
    static void Transfer(GenericClipCurve& data, Kind& transfer)
    {
        GenericBinding& binding = data.binding;
        transfer.Transfer(binding.path, "path");
        transfer.Transfer(binding.attribute, "attribute");
        TransferInstanceIDAsReference(transfer, binding.script, "script");
        transfer.Transfer(binding.classID, "classID");
        transfer.Transfer(binding.customType, "customType");
        transfer.Transfer(binding.isPPtrCurve, "isPPtrCurve");
        // Two single bytes precede this, so two bytes of padding bring the component count back to
        // a four-byte boundary.
        transfer.Align();
        TransferListField(transfer, data.components, "components", 0);
    }
};

// Holds an object reference, hence the true flag. With both strings empty the record is time 4,
// two string lengths 8, reference 12, and float, integer and options 12, which makes 36.
template<>
struct SerializeTraits<AnimationEvent> : StoredAnimationRecordTraits<36, true>
{
    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class Kind>
    static void Transfer(AnimationEvent& data, Kind& transfer)
    {
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.functionName, "functionName");
        // The stored name differs from the member name. Fields are known in files by the string,
        // so the member can be renamed freely but the string cannot.
        transfer.Transfer(data.stringParameter, "data");
        TransferInstanceIDAsReference(transfer, data.objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(data.floatParameter, "floatParameter");
        transfer.Transfer(data.intParameter, "intParameter");
        transfer.Transfer(data.messageOptions, "messageOptions");
    }
};

// Controllers ---------------------------------------------------------------------------------

template<>
struct SerializeTraits<kinetra::ParameterDescription> : SerializeTraitsForPlainRecord<kinetra::ParameterDescription, 12>
{
    // The parameter has fixed-size fields only, three of four bytes each, so it uses the
    // plain-record base rather than the one for records with lists.
    static const char* GetTypeString() { return "AnimatorParameter"; }
    template<class Kind>
    static void Transfer(kinetra::ParameterDescription& data, Kind& transfer)
    {
        transfer.Transfer(data.id, "m_ID");
        transfer.Transfer(data.type, "m_Type");
        transfer.Transfer(data.defaultValue, "m_DefaultValue");
    }
};

template<>
struct SerializeTraits<kinetra::ConditionDescription> : SerializeTraitsForPlainRecord<kinetra::ConditionDescription, 12>
{
    static const char* GetTypeString() { return "AnimatorCondition"; }
    template<class Kind>
    static void Transfer(kinetra::ConditionDescription& data, Kind& transfer)
    {
        transfer.Transfer(data.mode, "m_ConditionMode");
        transfer.Transfer(data.parameter, "m_ConditionEvent");
        // The spelling of this string is part of the stored form and has to stay exactly as it is
        // for existing data to match.
        transfer.Transfer(data.threshold, "m_EventTreshold");
    }
};

// Conditions come first as a list, so everything after them sits at an offset that depends on the
// number of conditions. With none, the record is 4 for the count, 20 for the five four-byte fields
// and 4 for the flags: 28.
template<>
struct SerializeTraits<kinetra::TransitionDescription> : StoredAnimationRecordTraits<28>
{
    static const char* GetTypeString() { return "AnimatorStateTransition"; }
    template<class Kind>
    static void Transfer(kinetra::TransitionDescription& data, Kind& transfer)
    {
        TransferListField(transfer, data.conditions, "m_Conditions", 0);
        transfer.Transfer(data.destination, "m_DestinationState");
        transfer.Transfer(data.duration, "m_TransitionDuration");
        transfer.Transfer(data.offset, "m_TransitionOffset");
        transfer.Transfer(data.exitTime, "m_ExitTime");
        transfer.Transfer(data.interruptionSource, "m_InterruptionSource");
        transfer.Transfer(data.hasExitTime, "m_HasExitTime");
        transfer.Transfer(data.hasFixedDuration, "m_HasFixedDuration");
        transfer.Transfer(data.orderedInterruption, "m_OrderedInterruption");
        transfer.Transfer(data.canTransitionToSelf, "m_CanTransitionToSelf");
        // Four one-byte flags already fill a word, so this adds no padding now. It keeps the
        // record whole if a flag is added: five flags would take eight bytes.
        transfer.Align();
    }
};

// Two floats, 8 bytes; the pair base supplies the transfer, so the body is empty. It serves lists
// of pairs such as blend positions.
template<>
struct SerializeTraits<std::pair<float, float>> : SerializeTraitsForPair<std::pair<float, float>, false, 8>
{
};

template<>
struct SerializeTraits<kinetra::BlendNodeDescription> : StoredAnimationRecordTraits<48>
{
    static const char* GetTypeString() { return "BlendTreeNode"; }
    template<class Kind>
    static void Transfer(kinetra::BlendNodeDescription& data, Kind& transfer)
    {
        transfer.Transfer(data.kind, "m_BlendType");
        transfer.Transfer(data.firstParameter, "m_BlendEventID");
        transfer.Transfer(data.secondParameter, "m_BlendEventYID");
        // Children are stored as indices, not as nested nodes. The tree is thus a flat node list
        // and its depth never turns into recursion during a transfer.
        TransferListField(transfer, data.children, "m_ChildIndices", 0);
        TransferListField(transfer, data.thresholds, "m_ChildThresholdArray", 0);
        TransferListField(transfer, data.positions, "m_ChildPositionArray", 0);
        TransferListField(transfer, data.directParameters, "m_ChildBlendEventIDArray", 0);
        transfer.Transfer(data.clipIndex, "m_ClipID");
        transfer.Transfer(data.durationFactor, "m_Duration");
        transfer.Transfer(data.cycleOffset, "m_CycleOffset");
        transfer.Transfer(data.normalize, "m_NormalizedBlendValues");
        transfer.Transfer(data.mirror, "m_Mirror");
        transfer.Align();
    }
};

// The wrapper adds nothing but the node list, so an empty tree is a count of zero, 4 bytes. Node
// order must survive storage, since nodes refer to each other by position.
template<>
struct SerializeTraits<kinetra::BlendTreeDescription> : StoredAnimationRecordTraits<4>
{
    static const char* GetTypeString() { return "BlendTree"; }
    template<class Kind>
    static void Transfer(kinetra::BlendTreeDescription& data, Kind& transfer)
    {
        TransferListField(transfer, data.nodes, "m_NodeArray", 0);
    }
};

template<>
struct SerializeTraits<kinetra::StateDescription> : StoredAnimationRecordTraits<56>
{
    static const char* GetTypeString() { return "AnimatorState"; }
    template<class Kind>
    static void Transfer(kinetra::StateDescription& data, Kind& transfer)
    {
        transfer.Transfer(data.nameID, "m_NameID");
        transfer.Transfer(data.pathID, "m_PathID");
        transfer.Transfer(data.fullPathID, "m_FullPathID");
        transfer.Transfer(data.tagID, "m_TagID");
        // Three lists in a row, each with its own count; the parameters and flags follow them and
        // can only be found by reading the lists first.
        TransferListField(transfer, data.transitions, "m_Transitions", 0);
        TransferListField(transfer, data.blendTreeIndices, "m_BlendTreeConstantIndexArray", 0);
        TransferListField(transfer, data.blendTrees, "m_BlendTrees", 0);
        transfer.Transfer(data.speedParameter, "m_SpeedParamID");
        transfer.Transfer(data.mirrorParameter, "m_MirrorParamID");
        transfer.Transfer(data.cycleOffsetParameter, "m_CycleOffsetParamID");
        transfer.Transfer(data.speed, "m_Speed");
        transfer.Transfer(data.cycleOffset, "m_CycleOffset");
        transfer.Transfer(data.footIK, "m_IKOnFeet");
        transfer.Transfer(data.writeDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(data.loop, "m_Loop");
        transfer.Transfer(data.mirror, "m_Mirror");
        // Closes the run of four flags, so that the next state in the list starts on a word
        // boundary.
        transfer.Align();
    }
};

// A selector's transition: its destination and the conditions that take it.
template<>
struct SerializeTraits<std::pair<uint32_t, std::vector<kinetra::ConditionDescription>>> : StoredAnimationRecordTraits<8>
{
    static const char* GetTypeString() { return "SelectorTransition"; }
    template<class Kind>
    static void Transfer(std::pair<uint32_t, std::vector<kinetra::ConditionDescription>>& data, Kind& transfer)
    {
        transfer.Transfer(data.first, "m_Destination");
        TransferListField(transfer, data.second, "m_Conditions", 0);
    }
};

template<>
struct SerializeTraits<kinetra::SelectorDescription> : StoredAnimationRecordTraits<12>
{
    static const char* GetTypeString() { return "SelectorState"; }
    template<class Kind>
    static void Transfer(kinetra::SelectorDescription& data, Kind& transfer)
    {
        transfer.Transfer(data.fullPathID, "m_FullPathID");
        transfer.Transfer(data.isEntry, "m_IsEntry");
        // The single flag takes one byte and is followed by three of padding. The alignment has to
        // come before the list, or its count would start in the middle of a word.
        transfer.Align();
        TransferListField(transfer, data.transitions, "m_TransitionConstantArray", 0);
    }
};

// States, any-state transitions and selectors are lists, 4 bytes each when empty, and the two
// trailing integers add 8, giving the minimum of 20.
template<>
struct SerializeTraits<kinetra::StateMachineDescription> : StoredAnimationRecordTraits<20>
{
    static const char* GetTypeString() { return "StateMachine"; }
    template<class Kind>
    static void Transfer(kinetra::StateMachineDescription& data, Kind& transfer)
    {
        TransferListField(transfer, data.states, "m_StateConstantArray", 0);
        TransferListField(transfer, data.anyStateTransitions, "m_AnyStateTransitionConstantArray", 0);
        TransferListField(transfer, data.selectors, "m_SelectorStateConstantArray", 0);
        transfer.Transfer(data.defaultState, "m_DefaultState");
        transfer.Transfer(data.motionSetCount, "m_MotionSetCount");
    }
};

// An integer and a float, 8 bytes, with no reference inside; the pair base does the transfer.
template<>
struct SerializeTraits<std::pair<uint32_t, float>> : SerializeTraitsForPair<std::pair<uint32_t, float>, false, 8>
{
};

// Three 32-bit words, 12 bytes, each stored as a named field of its own rather than as an array,
// so no count precedes them.
template<>
struct SerializeTraits<kinetra::MusclePoseMask> : SerializeTraitsForPlainRecord<kinetra::MusclePoseMask, 12>
{
    static const char* GetTypeString() { return "HumanPoseMask"; }
    template<class Kind>
    static void Transfer(kinetra::MusclePoseMask& data, Kind& transfer)
    {
        transfer.Transfer(data.words[0], "word0");
        transfer.Transfer(data.words[1], "word1");
        transfer.Transfer(data.words[2], "word2");
    }
};

template<>
struct SerializeTraits<kinetra::LayerDescription> : StoredAnimationRecordTraits<40>
{
    static const char* GetTypeString() { return "LayerConstant"; }
    template<class Kind>
    static void Transfer(kinetra::LayerDescription& data, Kind& transfer)
    {
        // The layer refers to its state machine by index into the controller's list. Several
        // layers can share one machine, and reordering the machines would break these indices.
        transfer.Transfer(data.stateMachine, "m_StateMachineIndex");
        transfer.Transfer(data.motionSet, "m_StateMachineMotionSetIndex");
        transfer.Transfer(data.bodyMask, "m_BodyMask");
        TransferListField(transfer, data.skeletonMask, "m_SkeletonMask", 0);
        transfer.Transfer(data.blendingMode, "m_LayerBlendingMode");
        transfer.Transfer(data.defaultWeight, "m_DefaultWeight");
        transfer.Transfer(data.ikPass, "m_IKPass");
        transfer.Transfer(data.syncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

// The root of the controller records. Three list counts make the minimum of 12, which is what a
// controller with no parameters, layers or machines takes.
template<>
struct SerializeTraits<kinetra::ControllerDescription> : StoredAnimationRecordTraits<12>
{
    static const char* GetTypeString() { return "ControllerDescription"; }
    template<class Kind>
    static void Transfer(kinetra::ControllerDescription& data, Kind& transfer)
    {
        TransferListField(transfer, data.parameters, "m_Parameters", 0);
        TransferListField(transfer, data.layers, "m_Layers", 0);
        TransferListField(transfer, data.stateMachines, "m_StateMachines", 0);
    }
};
