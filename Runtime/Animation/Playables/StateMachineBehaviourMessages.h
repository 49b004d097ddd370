#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;
class Playable;
struct ScriptingArguments;

// Which behaviours a controller attaches to which (state key, layer): sorted entries (key unsigned,
// then layer signed; unique) naming runs of positions; a position is an index into the behaviours.
struct StateMachineBehaviourMap
{
    struct Entry
    {
        uint32_t stateKey = 0;
        int32_t layer = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    dynamic_array<Entry> entries{kMemAnimation};
    dynamic_array<uint32_t> positions{kMemAnimation};
};

// What the controller playable tells the dispatcher: whether it still has its controller, and the
// controller's behaviours (instance IDs) and behaviour map.
class IStateMachineBehaviourSender
{
public:
    virtual ~IStateMachineBehaviourSender() = default;
    virtual bool IsValid() const = 0;
    virtual bool HasBehaviours() const = 0;
    virtual const dynamic_array<int32_t>& GetBehaviours() const = 0;
    virtual const StateMachineBehaviourMap* GetBehaviourMap() const = 0;
};

// One per controller playable: the Animator (context of warnings, first argument), the controller
// playable (the optional last argument) and its sender. It delivers the state machine's
// sub-state-machine messages too.
class StateMachineBehaviourHost final : public kinetra::StateMachineMessageHost
{
public:
    Object* animator = nullptr;
    Playable* controllerPlayable = nullptr;
    IStateMachineBehaviourSender* sender = nullptr;

    bool IsValid() const override { return sender != nullptr && sender->IsValid(); }
    void SendStateMachineMessage(uint32_t pathID, int32_t layer, uint32_t message) override;
};

struct StateMachineBehaviourKey
{
    uint32_t stateKey = 0;
    int32_t layer = 0;
};

// The run of behaviour positions of the key: (first, count), or (0, 0) without an entry.
std::pair<uint32_t, uint32_t> FindBehaviourRange(const StateMachineBehaviourHost& host, const StateMachineBehaviourKey& key);
// Calls the message's method on every behaviour of the key that implements it. True when at least
// one method ran without raising a managed exception.
bool SendStateMachineBehaviourMessage(const StateMachineBehaviourHost& host, const StateMachineBehaviourKey& key,
                                      const ScriptingArguments& arguments, uint32_t message, bool stateMessageForm);
// (Animator, state information, layer) to the behaviours of the state the information names.
bool SendStateMessage(const StateMachineBehaviourHost& host, const AnimatorStateInfo& info, int32_t layer, uint32_t message);
// (Animator, path identifier) to the behaviours of a sub-state machine.
bool SendStateMachineMessage(const StateMachineBehaviourHost& host, uint32_t pathID, int32_t layer, uint32_t message);
