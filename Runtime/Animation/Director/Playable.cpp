/*
 * Links nodes into a graph, calls their script methods and walks the graph depth first. A
 * connection between two nodes is recorded at both ends, in the target's inputs and in the
 * source's outputs. The walk multiplies weights on the way down, calls the visitor where the
 * product is positive and folds input identities into a hash that reveals shape changes. Frame,
 * time and state calls reach the managed object through one dispatcher, CallScriptMethod; time and
 * state are also passed on to the input nodes.
 */
#include "Runtime/Animation/Director/Playable.h"
#include <bit>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"

namespace
{
// The multiplier is odd, so multiplication modulo 2^64 maps different node addresses to different
// values.
constexpr uint64_t kTopologyHashMultiplier = 0x106689D45497FDB5ull;

// True for a weight whose bits, read as a signed integer, are at least 1: positive and not -0.
bool HasPositiveWeightBits(float weight)
{
    // Copying the bits avoids an aliasing violation. 0.5f is 0x3F000000 and passes; 0.0f is 0 and
    // fails; a set sign bit makes the integer negative, so it fails too.
    int32_t bits;
    std::memcpy(&bits, &weight, sizeof(bits));
    return bits >= 1;
}
} // namespace

Playable::Playable()
{
    m_Connections = GetPlayableConnectionPool().Acquire(0);
    // Port 0 exists from the start, and SetOutputConnection relies on that because it never adds
    // ports.
    m_Connections->outputs.push_back(PlayableOutput{});
}

Playable::Playable(ScriptingClassPtr managedClass) : Playable()
{
    // The delegated constructor has already acquired the connections, so either early return
    // leaves a usable node without a script.
    if (managedClass == nullptr)
        return;
    m_ManagedObject = NewScriptingObject(managedClass);
    if (m_ManagedObject == nullptr)
        return;
    // The strong handle keeps the managed object alive; the raw pointer in native memory would
    // not.
    m_ManagedHandle = NewScriptingGCHandle(m_ManagedObject);
    SetManagedNativePointer(m_ManagedObject, this);
    GetDirectorManager().QueuePlayableRegistration(this);
    m_ScriptMethodIndex = GetDirectorManager().GetScriptMethodsIndex(managedClass);
}

// Returns the connection block only; the script handle is given up separately through
// ReleaseScriptHandle.
Playable::~Playable() { GetPlayableConnectionPool().Release(m_Connections); }

ScriptingObjectPtr Playable::GetManagedObject(const Playable* playable)
{
    return IsNode(playable) ? playable->m_ManagedObject : nullptr;
}

void Playable::ReleaseScriptHandle() { ReleaseScriptingGCHandle(m_ManagedHandle); }

void Playable::CallScriptMethod(int which, const FrameData* frameData, void* userData, float time, int32_t state)
{
    // Both -1 (no methods) and 0 (not resolved yet) end here, so a call made before the lookup
    // does nothing.
    if (m_ScriptMethodIndex < 1 || m_ManagedObject == nullptr)
        return;
    const ScriptPlayableMethods& methods = GetDirectorManager().GetScriptMethods(m_ScriptMethodIndex);
    const ScriptingMethod method = methods.methods[which];
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.target = m_ManagedObject;
    // The managed FrameData: the update counter, the time, the previous time and the time scale.
    struct ManagedFrameData
    {
        // Field order and types must match the managed struct that receives them.
        int32_t updateId;
        double time;
        double lastTime;
        float timeScale;
    } managedFrame{};
    // Only the two frame methods read frameData, which is why SetTime and SetPlayState may pass
    // null. ProcessFrame takes the user data object as its second argument.
    switch (which)
    {
        case ScriptPlayableMethods::kPrepareFrame:
        case ScriptPlayableMethods::kProcessFrame:
            managedFrame = ManagedFrameData{frameData->updateCounter, frameData->time, frameData->previousTime, frameData->timeScale};
            invocation.arguments.AddStruct(&managedFrame);
            if (which == ScriptPlayableMethods::kProcessFrame)
                invocation.arguments.AddObject(static_cast<ScriptingObjectPtr>(userData));
            break;
        case ScriptPlayableMethods::kOnSetTime: invocation.arguments.AddFloat(time); break;
        default: invocation.arguments.AddInt(state); break;
    }
    invocation.Invoke();
}

void Playable::PrepareFrame(const FrameData& frameData)
{
    CallScriptMethod(ScriptPlayableMethods::kPrepareFrame, &frameData, nullptr, 0.0f, 0);
}

void Playable::SetTime(double time)
{
    // The script gets the time narrowed to float, while the inputs below receive the full double.
    CallScriptMethod(ScriptPlayableMethods::kOnSetTime, nullptr, nullptr, static_cast<float>(time), 0);
    for (const PlayableInput& input : m_Connections->inputs)
        if (IsNode(input.node))
            input.node->SetTime(time);
}

void Playable::SetPlayState(int32_t state)
{
    // Walk reads this state: an input of weight 0 is entered only while its node is playing.
    m_PlayState = state;
    CallScriptMethod(ScriptPlayableMethods::kOnSetPlayState, nullptr, nullptr, 0.0f, state);
    for (const PlayableInput& input : m_Connections->inputs)
        if (IsNode(input.node))
            input.node->SetPlayState(state);
}

void Playable::ForwardToInputs(intptr_t first, intptr_t second)
{
    for (const PlayableInput& input : m_Connections->inputs)
        if (IsNode(input.node))
            input.node->ForwardToInputs(first, second);
}

void Playable::ProcessFrame(DirectorPlayer*, const FrameData& frameData, Playable*, int32_t)
{
    // Resolves an index still at 0 on first use. The lookup yields -1 or a 1-based record, so it
    // is not repeated.
    if (m_ScriptMethodIndex == 0 && m_ManagedObject != nullptr)
        m_ScriptMethodIndex = GetDirectorManager().GetScriptMethodsIndex(GetScriptingObjectClass(m_ManagedObject));
    CallScriptMethod(ScriptPlayableMethods::kProcessFrame, &frameData, frameData.userData, 0.0f, 0);
}

bool Playable::SetInputConnection(Playable* node, int32_t index)
{
    dynamic_array<PlayableInput>& inputs = m_Connections->inputs;
    if (index == -1)
    {
        // Grows while one slot is still free: with capacity 4 and 3 inputs, 3 + 1 reaches 4. Grow
        // returns the block to use from then on, so the push goes through m_Connections again and
        // not through the earlier reference.
        if (inputs.size() + 1 >= inputs.capacity())
            m_Connections = GetPlayableConnectionPool().Grow(m_Connections);
        m_Connections->inputs.push_back(PlayableInput{1.0f, node});
        return true;
    }
    if (index < 0 || static_cast<size_t>(index) >= inputs.size())
        return false;
    // An input holding the player marker cannot be replaced.
    if (inputs[index].node == kPlayerMarker)
        return false;
    inputs[index].node = node;
    return true;
}

bool Playable::SetOutputConnection(Playable* node, int32_t port)
{
    if (port == -1)
        port = 0;
    if (port < 0)
        return false;
    dynamic_array<PlayableOutput>& outputs = m_Connections->outputs;
    if (static_cast<size_t>(port) >= outputs.size())
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    // Null and the player marker are not nodes, so a port holding either can be overwritten; only
    // a link to a real node blocks the port.
    if (IsNode(outputs[port].node))
    {
        ErrorString(Format("Cannot connect output %d, it is already connected, the tree topology will be invalid. Disconnect it first",
                           port));
        return false;
    }
    outputs[port].node = node;
    return true;
}

bool Playable::Connect(Playable* source, Playable* target, int32_t sourcePort, int32_t targetPort)
{
    // A null or marker target has no inputs to write, so only the source's output changes. A null
    // source with an existing target index empties that input, unless it holds the marker.
    if (IsNode(target) && !target->SetInputConnection(source, targetPort))
        return false;
    if (source != nullptr && !source->SetOutputConnection(target, sourcePort))
        return false;
    return true;
}

void Playable::DisconnectInput(int32_t index)
{
    dynamic_array<PlayableInput>& inputs = m_Connections->inputs;
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295.
    if (static_cast<uint32_t>(index) >= inputs.size())
    {
        ErrorString(Format("Attempt to disconnect invalid input (%d)", index));
        return;
    }
    Playable* node = inputs[index].node;
    if (IsNode(node) && !node->m_Connections->outputs.empty())
        node->m_Connections->outputs[0].node = nullptr;
    // The entry is emptied and not erased, so the other inputs keep their indices.
    inputs[index].node = nullptr;
}

void Playable::SetInputWeight(int32_t index, float weight)
{
    if (weight < 0.0f || static_cast<uint32_t>(index) >= m_Connections->inputs.size())
        return;
    m_Connections->inputs[index].weight = weight;
}

float Playable::GetInputWeight(int32_t index) const
{
    // -1 cannot be confused with a stored weight, as SetInputWeight refuses negative ones.
    if (static_cast<uint32_t>(index) >= m_Connections->inputs.size())
        return -1.0f;
    return m_Connections->inputs[index].weight;
}

void Playable::Traverse(PlayableVisitor& visitor, FrameData& frameData, Playable* node, Playable* parent, void* a, intptr_t b,
                        intptr_t c, float weight)
{
    if (!IsNode(node))
        return;
    const WalkContext context{visitor, frameData, a, b, c};
    // A null parent marks the root and resets what the visitor has learned. With a parent, the
    // subtree's hash is XORed into the existing one and the worker flag carries on.
    if (parent == nullptr)
    {
        visitor.allAllowWorker = node->AllowsWorkerPrepare();
        visitor.topologyHash = Walk(context, node, parent, weight);
        return;
    }
    visitor.topologyHash ^= Walk(context, node, parent, weight);
}

// The visit of one node, before its inputs.
inline void Playable::VisitNode(const WalkContext& context, Playable* node, Playable* parent, float weight)
{
    PlayableVisitor& visitor = context.visitor;
    // The flag only ever goes from true to false. The root is left out because Traverse has
    // already set the flag from it.
    if (parent != nullptr && visitor.allAllowWorker && !node->AllowsWorkerPrepare())
        visitor.allAllowWorker = false;
    if (weight > 0.0f && visitor.callback != nullptr)
        visitor.callback(context.frameData, node, parent, context.a, context.b, context.c);
}

uint64_t Playable::Walk(const WalkContext& context, Playable* node, Playable* parent, float weight)
{
    VisitNode(context, node, parent, weight);

    // The hash of this node's inputs and of everything entered below, XORed: the order of the
    // folding does not change it, so each level keeps its share in a register.
    uint64_t hash = 0;
    // Read after the visit, so inputs changed by the node's own callback are walked in the same
    // pass.
    const dynamic_array<PlayableInput>& inputs = node->m_Connections->inputs;
    const size_t count = inputs.size();
    for (size_t i = 0; i < count; ++i)
    {
        const PlayableInput input = inputs[i];
        const uint64_t identity = reinterpret_cast<uintptr_t>(input.node);
        // The rotation ties each node to its position: input 0 turns by 1, input 62 by 63, input
        // 63 by 0. Without it, swapping two inputs would leave the hash unchanged and the same
        // node connected twice would cancel out. Inputs that are not entered count as well, while
        // a null one adds 0.
        hash ^= std::rotl(identity * kTopologyHashMultiplier, static_cast<int>((i + 1) % 64));
        // The weight first: a weighted input is entered whatever its state, so its state is asked
        // only of the unweighted ones, and only by walks that enter playing ones.
        const bool enter = HasPositiveWeightBits(input.weight) ||
                           (context.visitor.visitZeroWeightPlaying && IsNode(input.node) && input.node->GetPlayState() == kPlaying);
        // Weights multiply from here on: an input of 0.5 under a node at 0.5 is visited with 0.25.
        // Below an input of weight 0 the product stays 0, so nodes there add to the hash and the
        // worker flag but are not called.
        if (!enter || !IsNode(input.node))
            continue;
        // Most nodes of a graph are leaves: one without inputs is visited here, without a call,
        // and adds nothing to the hash.
        if (input.node->m_Connections->inputs.empty())
            VisitNode(context, input.node, node, input.weight * weight);
        else
            hash ^= Walk(context, input.node, node, input.weight * weight);
    }
    return hash;
}

// Being static, it fits the visitor's plain function pointer; the virtual call inside lets each
// kind of node prepare in its own way.
void Playable::CallPrepareFrame(FrameData& frameData, Playable* node, Playable*, void*, intptr_t, intptr_t)
{
    node->PrepareFrame(frameData);
}
