/*
 * Delivers state and state-machine messages to the script behaviours of an animation controller.
 * The two send functions pack the arguments and a key of path and layer, and
 * SendStateMachineBehaviourMessage looks that key up in the sender's map and calls the matching
 * script method on each behaviour found. Scripts run in the middle of that loop and may change the
 * controller, so the host is checked again before each behaviour.
 */
#include "Runtime/Animation/Playables/StateMachineBehaviourMessages.h"
#include <algorithm>
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"

namespace
{
// The script method slot of a message; -1 for an unknown one.
int SlotOfMessage(uint32_t message)
{
    // The slot is an index for MonoBehaviour::GetMethod, so a new message needs a case here before
    // a script can receive it.
    switch (message)
    {
        case kinetra::kStateMessageEnter: return kScriptSlotStateEnter;
        case kinetra::kStateMessageExit: return kScriptSlotStateExit;
        case kinetra::kStateMessageUpdate: return kScriptSlotStateUpdate;
        case kinetra::kStateMessageMove: return kScriptSlotStateMove;
        case kinetra::kStateMessageIK: return kScriptSlotStateIK;
        case kinetra::kStateMachineMessageEnter: return kScriptSlotStateMachineEnter;
        case kinetra::kStateMachineMessageExit: return kScriptSlotStateMachineExit;
        default: return -1;
    }
}

int32_t InstanceIDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }
} // namespace

void StateMachineBehaviourHost::SendStateMachineMessage(uint32_t pathID, int32_t layer, uint32_t message)
{
    ::SendStateMachineMessage(*this, pathID, layer, message);
}

// Finds the run of map positions that belongs to one state or state machine on one layer. A
// missing map and a missing key both give a count of 0.
std::pair<uint32_t, uint32_t> FindBehaviourRange(const StateMachineBehaviourHost& host, const StateMachineBehaviourKey& key)
{
    const StateMachineBehaviourMap* map = host.sender != nullptr ? host.sender->GetBehaviourMap() : nullptr;
    if (map == nullptr)
        return {0, 0};
    // Has to match the order of the map's entries, by stateKey and then by layer, or the binary
    // search misses keys that are there.
    const auto before = [](const StateMachineBehaviourMap::Entry& entry, const StateMachineBehaviourKey& k) {
        return entry.stateKey != k.stateKey ? entry.stateKey < k.stateKey : entry.layer < k.layer;
    };
    // lower_bound gives the first entry not before the key, which need not be the key itself. With
    // entries (10,0), (10,1) and (20,0), the key (10,1) finds the second, while (15,0) lands on
    // the third and is refused by the test below.
    const auto found = std::lower_bound(map->entries.begin(), map->entries.end(), key, before);
    if (found == map->entries.end() || found->stateKey != key.stateKey || found->layer != key.layer)
        return {0, 0};
    return {found->first, found->count};
}

bool SendStateMachineBehaviourMessage(const StateMachineBehaviourHost& host, const StateMachineBehaviourKey& key,
                                      const ScriptingArguments& arguments, uint32_t message, bool stateMessageForm)
{
    if (host.sender == nullptr)
        return false;
    const dynamic_array<int32_t>& behaviours = host.sender->GetBehaviours();
    const StateMachineBehaviourMap* map = host.sender->GetBehaviourMap();
    const auto [first, count] = FindBehaviourRange(host, key);
    if (count == 0 || map == nullptr)
        return false;
    bool delivered = false;
    for (uint32_t p = first; p < first + count; ++p)
    {
        // A behaviour may have taken the controller away from the Animator.
        if (!host.IsValid())
            return delivered;
        if (p >= map->positions.size())
            break;
        // Two steps lead to a behaviour: the range selects places in positions, and each of those
        // holds an index into the behaviour list. First 4 and count 2 read positions[4] and
        // positions[5].
        const uint32_t index = map->positions[p];
        if (index >= behaviours.size())
            continue;
        MonoBehaviour* behaviour = ObjectCast<MonoBehaviour>(ResolveInstanceIDToObject(behaviours[index]));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
            continue;
        const int slot = SlotOfMessage(message);
        if (slot < 0)
        {
            WarningStringObject(Format("Unknow Message ID: %x", message), InstanceIDOf(host.animator));
            continue;
        }
        // A script that does not implement the message has no method in the slot and is passed
        // over without a warning.
        const ScriptingMethod method = behaviour->GetMethod(slot);
        if (method.IsNull())
            continue;
        ScriptingInvocation invocation(method);
        invocation.target = behaviour->GetInstance();
        invocation.logContextInstanceID = behaviour->GetInstanceID(); // the invocation logs what the method raised
        // Copied anew for each behaviour, so the controller argument added below for one does not
        // carry over to the next.
        invocation.arguments = arguments;
        // Scripts may declare a form with the controller as an extra last parameter. State
        // messages carry three arguments, so four parameters mean that form; state-machine
        // messages carry two, so three do.
        const int parameters = GetScriptingMethodParamCount(method.method);
        if (parameters == (stateMessageForm ? 4 : 3))
            invocation.arguments.AddObject(Playable::GetManagedObject(host.controllerPlayable));
        ScriptingExceptionPtr exception = nullptr;
        invocation.InvokeWithOptions(&exception, 0);
        // One call that raised no exception is enough for true; an exception does not stop the
        // behaviours that follow.
        delivered = delivered || exception == nullptr;
    }
    return delivered;
}

bool SendStateMessage(const StateMachineBehaviourHost& host, const AnimatorStateInfo& info, int32_t layer, uint32_t message)
{
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(host.animator));
    // AddStruct gets the address of a local copy, which lives until the send below has returned.
    AnimatorStateInfo passed = info;
    arguments.AddStruct(&passed);
    arguments.AddInt(layer);
    // States are keyed by their full path, so states with the same short name stay apart.
    return SendStateMachineBehaviourMessage(host, {info.m_FullPath, layer}, arguments, message, true);
}

bool SendStateMachineMessage(const StateMachineBehaviourHost& host, uint32_t pathID, int32_t layer, uint32_t message)
{
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(host.animator));
    // The unsigned path ID is passed as a signed int with the same bits, so a script may see a
    // negative number, while the key below keeps the unsigned value.
    arguments.AddInt(int32_t(pathID));
    return SendStateMachineBehaviourMessage(host, {pathID, layer}, arguments, message, false);
}
