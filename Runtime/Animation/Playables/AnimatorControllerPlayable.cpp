/*
 * Plays one animation controller in the playable tree: it turns the controller's constant into
 * input, memory and workspace records and builds one layer mixer with a two-input state mixer for
 * each layer. PrepareFrame checks that the constant is still the one held, then UpdateLayers
 * evaluates the state machines and sets the layer weights, and ProcessAnimation writes
 * curve-driven parameters back into the memory. The parameter getters and setters reach that same
 * memory through AccessParameter. A non-null m_Memory is what makes the playable valid, and since
 * a rebuild replaces the records, pointers to them must be read again after one.
 */
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include <cstring>
#include "Runtime/Animation/Kinetra/MemoryBlob.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"

using namespace kinetra;

namespace
{
// Set on the cloned behaviours only; a template shared between Animators keeps the flags it has.
constexpr uint32_t kBehaviourCloneHideFlags = 61;

bool IsFloat(uint32_t type) { return type == kFloatType; }
bool IsInt(uint32_t type) { return type == kIntType; }
// Triggers live in the same array as plain bools, which lets SetTrigger and ResetTrigger go
// through SetBool.
bool IsBoolOrTrigger(uint32_t type) { return type == kBoolType || type == kTriggerType; }

// A behaviour without a script cache counts as not shared, so it is cloned on instantiation and
// its copy destroyed on teardown.
bool IsSharedBetweenAnimators(const MonoBehaviour& behaviour)
{
    const MonoScriptCache* cache = behaviour.GetScriptCache();
    return cache != nullptr && cache->hasSharedBetweenAnimatorsAttribute;
}

// Two types share this name: the global one holds the kinetra one in its core field. Null passes
// through, so callers test only the result.
const kinetra::AnimationSetBindings* CoreOf(const ::AnimationSetBindings* bindings) { return bindings != nullptr ? bindings->core : nullptr; }

// Has no range check; callers pass an index already held below m_LayerCount, by a loop bound or by
// ValidateLayerIndex.
const LayerConstant& LayerAt(const ControllerConstant& constant, uint32_t layer) { return *constant.m_LayerArray[layer]; }
} // namespace

AnimatorControllerPlayable::AnimatorControllerPlayable()
{
    // The host keeps raw pointers to this object, as the playable handed to scripts and as the
    // sender asked for behaviours, so the object must stay at one address.
    m_Host.controllerPlayable = this;
    m_Host.sender = this;
}

AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    ReleaseRecords();
    FreeLayerTable();
}

const StateMachineBehaviourMap* AnimatorControllerPlayable::GetBehaviourMap() const
{
    return m_Controller != nullptr ? m_Controller->GetBehaviourMap() : nullptr;
}

void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    // The same pointer does nothing, even if the asset has a new constant by now; CheckController
    // covers that case.
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    Rebuild();
}

// Also runs on a playable that has no records yet. The fields are nulled at the end, so a second
// call has nothing left to free.
void AnimatorControllerPlayable::ReleaseRecords()
{
    DestroyControllerInput(m_Input, m_Allocator);
    // A blob is one allocation and is freed whole; memory from CreateControllerMemory has to go
    // back through its own destroy function.
    if (m_MemoryBlobSize != 0)
        m_Allocator.Deallocate(m_Memory);
    else
        DestroyControllerMemory(m_Memory, m_Allocator);
    DestroyControllerWorkspace(m_Workspace, m_Allocator);
    m_Input = nullptr;
    m_Memory = nullptr;
    m_Workspace = nullptr;
    m_Constant = nullptr;
    m_MemoryBlobSize = 0;
}

// Frees the arrays of pointers, not the mixers they name: those belong to the tree and go with
// DestroyInputSubtree.
void AnimatorControllerPlayable::FreeLayerTable()
{
    for (LayerTableEntry& entry : m_LayerTable)
        m_Allocator.Deallocate(entry.stateMixers);
    m_LayerTable.clear();
}

void AnimatorControllerPlayable::Rebuild()
{
    // The release comes first because it also nulls m_Constant; after the assignment below it
    // would wipe the new one.
    ReleaseRecords();
    FreeLayerTable();
    m_Constant = m_Controller != nullptr ? m_Controller->GetControllerConstant() : nullptr;
    if (m_Constant != nullptr)
    {
        m_Input = CreateControllerInput(*m_Constant, m_Allocator);
        m_Memory = CreateControllerMemory(*m_Constant, m_Allocator);
        m_Workspace = CreateControllerWorkspace(*m_Constant, m_Allocator);
    }
    // No constant counts as success: BuildTree then removes the old tree and returns true. The
    // error path therefore runs only with a controller set, which is why it can use m_Controller
    // without a test.
    const bool recordsMade = m_Constant == nullptr || (m_Input != nullptr && m_Memory != nullptr && m_Workspace != nullptr);
    if (recordsMade && BuildTree())
        return;
    // Out of memory: the controller plays nothing (no memory, no tree), as with a damaged one.
    ErrorStringObject(Format("Could not allocate the runtime records of controller '%s'; it plays nothing.", m_Controller->GetName()),
                      m_Controller->GetInstanceID());
    // Counting down keeps the indices still to visit valid even if the input list shrinks.
    for (int32_t i = int32_t(GetInputs().size()) - 1; i >= 0; --i)
        DestroyInputSubtree(*this, i, m_Allocator);
    FreeLayerTable();
    // ReleaseRecords nulls m_Constant, so the pointer is carried over the call; the null m_Memory
    // alone then marks the playable as not valid.
    const ControllerConstant* refused = m_Constant;
    ReleaseRecords();
    // Kept, so the same constant is not tried again each frame.
    m_Constant = refused;
}

// Builds from the top down and connects each node as soon as it is made. A false return can leave
// a partial tree but no loose node, so Rebuild can reach all of it from this playable's inputs.
bool AnimatorControllerPlayable::BuildTree()
{
    for (int32_t i = int32_t(GetInputs().size()) - 1; i >= 0; --i)
        DestroyInputSubtree(*this, i, m_Allocator);
    if (m_Controller == nullptr || m_Constant == nullptr)
        return true;
    AnimationLayerMixerPlayable* layers = AnimationPlayable::Create<AnimationLayerMixerPlayable>(m_Allocator);
    if (layers == nullptr)
        return false;
    // With the old inputs destroyed, the layer mixer becomes input 0, where GetLayerMixer looks
    // for it.
    AnimationPlayable::Connect(layers, this, 0, -1);
    const ControllerConstant& constant = *m_Constant;
    if (m_LayerTable.empty())
        m_LayerTable.resize_initialized(constant.m_StateMachineCount, LayerTableEntry());
    for (uint32_t k = 0; k < constant.m_StateMachineCount; ++k)
    {
        const uint32_t sets = constant.m_StateMachineArray[k]->m_MotionSetCount;
        m_LayerTable[k].stateMixers = m_Allocator.AllocateArray<AnimationMixerPlayable*>(sets, 8, nullptr);
        if (memory::Missing(m_LayerTable[k].stateMixers, sets))
            return false;
        m_LayerTable[k].motionSetCount = sets;
    }
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant& layer = LayerAt(constant, l);
        AnimationMixerPlayable* stateMixer = AnimationPlayable::Create<AnimationMixerPlayable>(m_Allocator);
        if (stateMixer == nullptr)
            return false;
        // Layers are connected in index order, so input l of the layer mixer is layer l;
        // UpdateLayers and PrepareEvaluation index it that way.
        AnimationPlayable::Connect(stateMixer, layers, 0, -1);
        // The two calls give the mixer its two inputs, still empty. RestoreMemory clears a mixer
        // only when it finds exactly two.
        stateMixer->SetInputConnection(nullptr, -1);
        stateMixer->SetInputConnection(nullptr, -1);
        stateMixer->ClearConnectionsChanged();
        // Files the mixer by state machine and motion set, not by layer. If layer 2 uses machine 0
        // with motion set 1, its mixer goes to m_LayerTable[0].stateMixers[1]. Each layer needs a
        // pair of its own, or it would replace another's entry.
        m_LayerTable[layer.m_StateMachineIndex].stateMixers[layer.m_StateMachineMotionSetIndex] = stateMixer;
    }
    return true;
}

// Compares addresses, so a constant changed in place goes unnoticed. After a rebuild, pointers
// taken earlier to the records or the tree are stale, and m_Memory may be null.
void AnimatorControllerPlayable::CheckController()
{
    if (m_Controller != nullptr && m_Controller->GetControllerConstant() != m_Constant)
        Rebuild();
}

AnimationLayerMixerPlayable* AnimatorControllerPlayable::GetLayerMixer() const
{
    // The unchecked cast relies on BuildTree having put a layer mixer at input 0.
    return static_cast<AnimationLayerMixerPlayable*>(InputNode(0));
}

void AnimatorControllerPlayable::PrepareFrame(const FrameData& frameData)
{
    if (m_Controller == nullptr || InputNode(0) == nullptr || m_Memory == nullptr)
        return;
    CheckController();
    // Tested again because the rebuild may have failed or found no constant. Memory in playback
    // stays as recorded, so the state machines do not advance.
    if (m_Memory == nullptr || m_Memory->m_InPlayback)
        return;
    const float delta = float(frameData.time - frameData.previousTime);
    // m_FirstEval moves from 0 to 1 at the first frame with a non-zero time step, and from 1 to 2
    // in MarkEvaluated. Frames with no time step leave it at 0.
    if (m_Memory->m_FirstEval == 0 && delta != 0.0f)
        m_Memory->m_FirstEval = 1;
    UpdateLayers(delta);
}

void AnimatorControllerPlayable::UpdateLayers(float deltaTime)
{
    if (m_Memory == nullptr || m_Constant == nullptr)
        return;
    const ControllerConstant& constant = *m_Constant;
    ControllerMemory& memory = *m_Memory;
    ControllerWorkspace& workspace = *m_Workspace;
    ValueArray& values = *memory.m_Values;
    // Marks of the previous update have to go first, or the loop after the state machines would
    // reset bools that no transition took this time.
    if (workspace.m_TriggerFlags != nullptr)
        std::memset(workspace.m_TriggerFlags, 0, values.m_BoolCount);
    workspace.m_OutputFlags = 0;

    // Fetched once for all state machines. input.overrides points into this array, so it has to
    // live until the last one is evaluated.
    dynamic_array<AnimationClipOverride> overrides(kMemTempAlloc);
    m_Controller->GetAnimationClipOverrides(overrides);
    const kinetra::AnimationSetBindings* bindings = CoreOf(m_Controller->GetAnimationSetBindings());
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
    {
        StateMachineEvaluationInput input;
        int32_t mainLayer = 0;
        // Collects the timing weights of the layers that run machine i, in a buffer reused for
        // each machine. Say layers 0 and 2 use machine 0 with motion sets 0 and 1, and layer 2
        // affects timing at weight 0.5: the buffer starts with 1 and 0.5, and mainLayer is 0. If
        // layer 2 did not affect timing, the second value would be 0.
        for (uint32_t j = 0; j < constant.m_LayerCount; ++j)
        {
            const LayerConstant& layer = LayerAt(constant, j);
            if (layer.m_StateMachineIndex != i)
                continue;
            float weight;
            if (layer.m_StateMachineMotionSetIndex == 0)
            {
                mainLayer = int32_t(j);
                weight = 1.0f;
            }
            else
                weight = layer.m_SyncedLayerAffectsTiming ? memory.m_LayerWeights[j] : 0.0f;
            workspace.m_MotionSetWeights[layer.m_StateMachineMotionSetIndex] = weight;
        }
        input.machine.m_DeltaTime = deltaTime;
        input.machine.m_Speed = m_Input->m_Speed;
        input.machine.m_Values = &values;
        input.machine.m_MotionSetWeights = workspace.m_MotionSetWeights;
        // State requests are kept per layer, and a machine takes the one of its main layer, the
        // layer with motion set 0. With no layers there is no element to point to.
        input.machine.m_StateRequest = constant.m_LayerCount > 0 ? &m_Input->m_StateRequests[mainLayer] : nullptr;
        input.machine.m_FirstEval = memory.m_FirstEval;
        input.machine.m_BehaviourHost = &m_Host;
        input.machine.m_MainLayerIndex = mainLayer;
        input.overrides = overrides.data();
        input.overrideCount = uint32_t(overrides.size());
        input.clips = bindings != nullptr ? bindings->m_Clips : nullptr;
        input.clipCount = bindings != nullptr ? bindings->m_ClipCount : 0;
        input.allocator = &m_Allocator;
        StateMachineWorkspace& machineWorkspace = *workspace.m_StateMachineWorkspace[i];
        machineWorkspace.m_ValuesTable = constant.m_Values.Get();
        // All machines mark into the same array, and the bools are reset here only after the last
        // one, so a trigger taken by machine 0 is not reset between it and machine 1.
        machineWorkspace.m_TriggerFlags = workspace.m_TriggerFlags;
        StateMachineOutput& output = *workspace.m_StateMachineOutput[i];
        // Points into m_LayerTable and gives the evaluation the state mixers to fill. It is set on
        // each update because a rebuild replaces the table.
        output.m_LayerTableEntry = &m_LayerTable[i];
        EvaluateStateMachine(*constant.m_StateMachineArray[i], input, output, *memory.m_StateMachineMemory[i], machineWorkspace);
        // Behaviours called through m_Host can change the controller, and SetController frees the
        // records that memory, values and workspace refer to. The return comes before those are
        // read again, and it leaves the trigger reset and the layer weights undone for this
        // update.
        if (ShouldStopLayerEvaluation(input.machine))
            return;
        if (output.m_FootIK)
            workspace.m_OutputFlags |= 1;
    }
    // Triggers a transition took are spent.
    for (uint32_t b = 0; b < values.m_BoolCount && workspace.m_TriggerFlags != nullptr; ++b)
        if (workspace.m_TriggerFlags[b] != 0)
            values.m_BoolValues[b] = 0;
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    if (layers == nullptr)
        return;
    for (uint32_t l = 0; l < constant.m_LayerCount && l < layers->GetInputs().size(); ++l)
    {
        const LayerConstant& layer = LayerAt(constant, l);
        const StateMachineMemory& machine = *memory.m_StateMachineMemory[layer.m_StateMachineIndex];
        // Layer 0 plays at full weight whatever m_LayerWeights holds for it. Other layers multiply
        // the weight the machine worked out for their motion set by their own: 0.5 and 0.8 give
        // 0.4.
        const float weight = l == 0 ? 1.0f : machine.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex] * memory.m_LayerWeights[l];
        layers->SetInputWeight(int32_t(l), weight);
        layers->GetLayer(int32_t(l)).additive = layer.m_LayerBlendingMode == kLayerBlendingAdditive;
    }
}

void AnimatorControllerPlayable::MarkEvaluated()
{
    // Acts only at stage 1, so repeated calls, or calls before time has moved, change nothing.
    if (m_Controller != nullptr && m_Memory != nullptr && m_Memory->m_FirstEval == 1)
        m_Memory->m_FirstEval = 2;
}

// The constant alone is not enough: after a failed rebuild it is still held without memory, and
// the count has to be 0 then.
uint32_t AnimatorControllerPlayable::GetLayerCount() const { return IsValid() && m_Constant != nullptr ? m_Constant->m_LayerCount : 0; }

// Guards the methods that index the layer array. It fails silently without memory and warns only
// for a bad index; when it returns true, both m_Memory and m_Constant are non-null.
bool AnimatorControllerPlayable::ValidateLayerIndex(int32_t layer) const
{
    if (!IsValid())
        return false;
    if (layer >= 0 && uint32_t(layer) < GetLayerCount())
        return true;
    WarningStringObject(Format("Invalid Layer Index '%d'", layer), m_Controller != nullptr ? m_Controller->GetInstanceID() : 0);
    return false;
}

bool AnimatorControllerPlayable::IsLayerInTransition(int32_t layer) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    // The transition belongs to the state machine, so layers that share one get the same answer.
    return m_Memory->m_StateMachineMemory[LayerAt(*m_Constant, uint32_t(layer)).m_StateMachineIndex]->m_InTransition;
}

bool AnimatorControllerPlayable::GetStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const uint32_t machineIndex = LayerAt(*m_Constant, uint32_t(layer)).m_StateMachineIndex;
    const StateMachineConstant& machine = *m_Constant->m_StateMachineArray[machineIndex];
    const StateMachineMemory& memory = *m_Memory->m_StateMachineMemory[machineIndex];
    uint32_t state = StateMachineMemory::kNone;
    if (which == 0)
        state = memory.m_CurrentStateIndex;
    else if (which == 1)
        state = memory.m_InTransition ? memory.m_NextStateIndex : StateMachineMemory::kNone;
    else if (which == 2)
        state = memory.m_ExitStateIndex;
    // Refuses an index with no state behind it before the array is read. On each false return info
    // is left untouched.
    if (state >= machine.m_StateConstantCount)
        return false;
    const StateConstant& constant = *machine.m_StateConstantArray[state];
    info.m_Name = constant.m_NameID;
    info.m_Path = constant.m_PathID;
    info.m_FullPath = constant.m_FullPathID;
    info.m_Speed = constant.m_Speed;
    info.m_Tag = constant.m_TagID;
    info.m_Loop = constant.m_Loop ? 1 : 0;
    if (state == memory.m_CurrentStateIndex)
    {
        info.m_NormalizedTime = memory.m_CurrentStatePreviousTime;
        info.m_Length = memory.m_CurrentStateDuration;
        info.m_SpeedMultiplier = memory.m_CurrentStateSpeedModifier;
    }
    else if (state == memory.m_NextStateIndex)
    {
        info.m_NormalizedTime = memory.m_NextStatePreviousTime;
        info.m_Length = memory.m_NextStateDuration;
        info.m_SpeedMultiplier = memory.m_NextStateSpeedModifier;
    }
    else
    {
        // A state that is neither current nor next has been left, so it is reported as played to
        // its end.
        info.m_NormalizedTime = 1.0f;
        info.m_Length = memory.m_ExitStateDuration;
        info.m_SpeedMultiplier = memory.m_ExitStateSpeedModifier;
    }
    return true;
}

// Common path of the parameter getters and setters: finds the parameter, checks it and runs access
// on its slot. The tests have a fixed order and a single flag comes back, so a curve-driven
// parameter of the wrong type gives kParameterDrivenByCurve to a setter but kParameterWrongType to
// a getter.
template<class T>
int32_t AnimatorControllerPlayable::AccessParameter(uint32_t id, bool setter, bool (*typeAccepts)(uint32_t), T&& access)
{
    if (!IsValid() || m_Constant == nullptr)
        return kParameterNoController;
    const ValueTable* table = m_Constant->m_Values.Get();
    const int32_t entry = ValueTable::FindValue(table, id);
    if (entry < 0)
        return kParameterMissing;
    // Getters skip this test, since a curve-driven value can still be read. A value set by script
    // would be overwritten in ProcessAnimation. m_Indices is indexed by table entry, and -1 means
    // that no curve drives the parameter.
    if (setter && m_Controller != nullptr)
        if (const kinetra::AnimationSetBindings* bindings = CoreOf(m_Controller->GetAnimationSetBindings());
            bindings != nullptr && uint32_t(entry) < bindings->m_IndexCount && bindings->m_Indices[entry] != -1)
            return kParameterDrivenByCurve;
    // entry counts through the whole table, while found.index counts within the array of one type.
    // In a table of a float, a bool and a float, the last has entry 2 but its value is in
    // m_FloatValues[1].
    const ValueTableEntry& found = table->entries[entry];
    if (!typeAccepts(found.type))
        return kParameterWrongType;
    access(*m_Memory->m_Values, found.index);
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::SetFloat(uint32_t id, float value)
{
    return AccessParameter(id, true, IsFloat, [&](ValueArray& v, uint32_t i) { v.m_FloatValues[i] = value; });
}
int32_t AnimatorControllerPlayable::GetFloat(uint32_t id, float& value)
{
    // Written before the lookup, so on failure the caller reads 0 and not leftover data; the other
    // getters do the same.
    value = 0.0f;
    return AccessParameter(id, false, IsFloat, [&](ValueArray& v, uint32_t i) { value = v.m_FloatValues[i]; });
}
int32_t AnimatorControllerPlayable::SetInteger(uint32_t id, int32_t value)
{
    return AccessParameter(id, true, IsInt, [&](ValueArray& v, uint32_t i) { v.m_IntValues[i] = value; });
}
int32_t AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value)
{
    value = 0;
    return AccessParameter(id, false, IsInt, [&](ValueArray& v, uint32_t i) { value = v.m_IntValues[i]; });
}
int32_t AnimatorControllerPlayable::SetBool(uint32_t id, bool value)
{
    // Accepts triggers too. A trigger set this way goes back to 0 in UpdateLayers once a
    // transition has taken it.
    return AccessParameter(id, true, IsBoolOrTrigger, [&](ValueArray& v, uint32_t i) { v.m_BoolValues[i] = value ? 1 : 0; });
}
int32_t AnimatorControllerPlayable::GetBool(uint32_t id, bool& value)
{
    value = false;
    return AccessParameter(id, false, IsBoolOrTrigger, [&](ValueArray& v, uint32_t i) { value = v.m_BoolValues[i] != 0; });
}

void AnimatorControllerPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                                  const AnimationEvaluationWorkspace& workspace, AnimationNodeState& output)
{
    // The base call has to come first, because the copy below reads the values it leaves in
    // output.
    AnimationPlayable::ProcessAnimation(constant, workspace, output);
    if (m_Controller == nullptr || m_Memory == nullptr || m_Constant == nullptr)
        return;
    // A parameter a clip curve animates takes the evaluated value.
    const kinetra::AnimationSetBindings* bindings = CoreOf(m_Controller->GetAnimationSetBindings());
    // m_Indices relates each parameter to its place among the evaluated values. The results land
    // in m_Memory, so the state machines see them at their next update.
    if (bindings != nullptr && bindings->m_Indices != nullptr && constant.valueTable != nullptr)
        ValueArrayCopyByTable(*constant.valueTable, *output.m_Values, *m_Constant->m_Values, *m_Memory->m_Values, bindings->m_Indices);
}

void AnimatorControllerPlayable::CollectClips(dynamic_array<const IAnimationClip*>& clips)
{
    // Adds the clips the controller lists, whether or not they are playing now, and skips an ID
    // that does not resolve to a clip. Nothing here removes duplicates between these and what the
    // base call adds.
    if (m_Controller != nullptr && m_Memory != nullptr)
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        m_Controller->GetAnimationClipIDs(ids);
        for (int32_t id : ids)
            if (const IAnimationClip* clip = dynamic_cast<const IAnimationClip*>(ResolveInstanceIDToObject(id)))
                clips.push_back(clip);
    }
    AnimationPlayable::CollectClips(clips);
}

void AnimatorControllerPlayable::PrepareEvaluation(const AnimationEvaluationConstant& constant, AnimationNodeState& state)
{
    // m_Input stands for the whole set of records: it is made only from a constant and dropped
    // together with it, so m_Constant can be read below without a test.
    if (m_Controller == nullptr || m_Input == nullptr)
    {
        AnimationPlayable::PrepareEvaluation(constant, state);
        return;
    }
    ClearConnectionsChanged();
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    if (layers == nullptr)
        return;
    layers->ClearConnectionsChanged();
    // Steps past the layer mixer to the state mixers, so that each layer is prepared with its own
    // kept state; a layer without one uses the state passed in.
    for (uint32_t i = 0; i < layers->GetInputs().size() && i < m_Constant->m_LayerCount; ++i)
    {
        AnimationPlayable* node = layers->InputNode(int32_t(i));
        if (node == nullptr)
            continue;
        AnimationNodeState* kept = layers->GetLayerState(int32_t(i));
        node->PrepareEvaluation(constant, kept != nullptr ? *kept : state);
        // The mask stays inside the controller's constant and is only pointed to, so the constant
        // has to outlive this use. A rebuild replaces the mixers along with the records.
        layers->GetLayer(int32_t(i)).bodyMask = &LayerAt(*m_Constant, i).m_BodyMask;
    }
}

void AnimatorControllerPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& controllers)
{
    // Puts this controller ahead of any that the base call adds.
    controllers.push_back(this);
    AnimationPlayable::CollectControllerPlayables(controllers);
}

void AnimatorControllerPlayable::InstantiateStateMachineBehaviours(Object* animator)
{
    // A non-empty list means the behaviours are already set up; DestroyStateMachineBehaviours has
    // to clear it before a new set can be made.
    if (m_Controller == nullptr || m_Controller->GetControllerConstant() == nullptr || !m_Behaviours.empty())
        return;
    const dynamic_array<int32_t>& templates = m_Controller->GetBehaviours();
    m_Behaviours.reserve(templates.size());
    m_Host.animator = animator;
    m_Host.controllerPlayable = this;
    for (int32_t id : templates)
    {
        MonoBehaviour* behaviour = ObjectCast<MonoBehaviour>(ResolveInstanceIDToObject(id));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        if (IsSharedBetweenAnimators(*behaviour))
        {
            // The template itself is listed, so Animators that play this controller run the same
            // object, and its fields are common to them.
            m_Behaviours.push_back(id);
            continue;
        }
        // Each Animator runs its own copy of the controller's template.
        Object* clone = CloneObject(*behaviour);
        MonoBehaviour* copy = ObjectCast<MonoBehaviour>(clone);
        m_Behaviours.push_back(copy != nullptr ? copy->GetInstanceID() : 0);
        if (clone != nullptr)
            clone->SetHideFlags(kBehaviourCloneHideFlags);
    }
    AnimationPlayable::InstantiateStateMachineBehaviours(animator);
}

void AnimatorControllerPlayable::DestroyStateMachineBehaviours()
{
    for (int32_t id : m_Behaviours)
    {
        MonoBehaviour* behaviour = ObjectCast<MonoBehaviour>(ResolveInstanceIDToObject(id));
        // Only the copies are destroyed; a shared template may still be in use by other Animators.
        // IDs that no longer resolve are passed over.
        if (behaviour != nullptr && !IsSharedBetweenAnimators(*behaviour))
            DestroyObjectImmediate(behaviour, false);
    }
    m_Behaviours.clear();
}

void AnimatorControllerPlayable::ReleaseBindings()
{
    // Made without the guards of PrepareFrame, so this check also picks up a controller that had
    // no constant at the last build.
    CheckController();
    AnimationPlayable::ReleaseBindings();
}

void AnimatorControllerPlayable::AddControllerUsers(UserList& users)
{
    if (m_Controller != nullptr)
        m_Controller->GetUserList().AddMutual(users);
    AnimationPlayable::AddControllerUsers(users);
}

void AnimatorControllerPlayable::ReleaseScriptHandle()
{
    if (m_BindingsAllocated && m_Controller != nullptr)
    {
        // With the controller cleared first, Rebuild only tears down: the records, the layer table
        // and the tree go, and nothing new is made.
        m_Controller = nullptr;
        Rebuild();
    }
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimatorControllerPlayable::DestroyWithAllocator(memory::Allocator& allocator)
{
    // The table is emptied as well as freed, so a later FreeLayerTable, such as the destructor's,
    // has nothing to free again.
    FreeLayerTable();
    AnimationPlayable::DestroyWithAllocator(allocator);
}

void AnimatorControllerPlayable::ConvertMemoryToBlob(memory::Allocator& allocator)
{
    if (m_Memory == nullptr || m_MemoryBlobSize != 0)
        return;
    size_t size = 0;
    // The clone reads the old records, so they are destroyed only after it. The size kept with it
    // tells ReleaseRecords and RestoreMemory that the memory is now a single block.
    ControllerMemory* blob = CloneMemoryBlob(*m_Memory, allocator, &size);
    DestroyControllerMemory(m_Memory, m_Allocator);
    m_Memory = blob;
    m_MemoryBlobSize = size;
}

void AnimatorControllerPlayable::RestoreMemory(const ControllerMemory& recorded)
{
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    // Written to a temporary first: the size is then known before the old block is reused or
    // freed, and recorded is no longer read once that happens.
    WriteMemoryBlob(recorded, blob);
    void* block = nullptr;
    // Restoring over an earlier blob reuses its block when the new one fits: 480 bytes can go into
    // a block of 512, while 600 need a new one. Memory not in blob form is always replaced.
    if (m_MemoryBlobSize != 0 && m_Memory != nullptr)
    {
        memory::InPlaceAllocator room(m_Memory, m_MemoryBlobSize);
        block = room.Allocate(blob.size(), 16);
    }
    if (block == nullptr)
    {
        if (m_MemoryBlobSize != 0)
            m_Allocator.Deallocate(m_Memory);
        else
            DestroyControllerMemory(m_Memory, m_Allocator);
        block = m_Allocator.Allocate(blob.size(), 16);
    }
    // The bytes come from a temporary that is gone on return, so the blob form must not hold
    // addresses that point into itself.
    std::memcpy(block, blob.data(), blob.size());
    m_Memory = static_cast<ControllerMemory*>(block);
    m_MemoryBlobSize = blob.size();
    // Keeps PrepareFrame from advancing the restored state machines.
    m_Memory->m_InPlayback = true;
    // The state machines build their motions again from the restored memory.
    for (LayerTableEntry& entry : m_LayerTable)
        for (uint32_t i = 0; i < entry.motionSetCount; ++i)
            if (AnimationMixerPlayable* mixer = entry.stateMixers[i]; mixer != nullptr && mixer->GetInputs().size() == 2)
                for (int32_t input : {1, 0})
                    DestroyInputSubtree(*mixer, input, m_Allocator);
}
