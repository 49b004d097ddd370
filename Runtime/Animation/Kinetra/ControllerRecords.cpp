/*
 * Allocates and frees the records that a playing controller needs beside its constant: input,
 * memory, workspace, animation-set bindings and clip caches. Sizes come from the constant's
 * counts, or from the bindings for the clip caches. The input, memory and workspace are built by
 * storing each allocation in its record before testing it, so that a failure can hand the
 * half-filled record to the matching Destroy function and return null. Each Destroy function frees
 * what the slots point to first, then the arrays of slots, then the record, and must get the
 * allocator that made them.
 */
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include <algorithm>
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipData.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
const StateMachineConstant& MachineAt(const ControllerConstant& constant, uint32_t i) { return *constant.m_StateMachineArray[i]; }

// Frees the five index arrays a clip's binding map owns, then resets the map so that it keeps no
// pointers to freed memory. The casts are needed because the map exposes its arrays as const.
void FreeBindingMap(ClipValueBindingMap& map, memory::Allocator& allocator)
{
    for (const int16_t* indices : {map.positions, map.rotations, map.scales, map.floats, map.ints})
        allocator.Deallocate(const_cast<int16_t*>(indices));
    map = ClipValueBindingMap();
}
} // namespace

ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerInput* input = allocator.New<ControllerInput>(8);
    if (input == nullptr)
        return nullptr;
    input->m_StateRequests = allocator.AllocateArray(constant.m_LayerCount, 4, StateRequest());
    // Missing takes the count along with the pointer because a controller without layers has no
    // requests to allocate, and a null array is then no failure.
    if (memory::Missing(input->m_StateRequests, constant.m_LayerCount))
    {
        DestroyControllerInput(input, allocator);
        return nullptr;
    }
    return input;
}

void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    allocator.Deallocate(input->m_StateRequests);
    allocator.Delete(input);
}

// Makes the state that persists while a controller plays: a memory per state machine, a weight per
// layer and the current parameter values. The value array is shaped by the parameter table, then
// filled from the constant's defaults.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerMemory* memory = allocator.New<ControllerMemory>(8);
    if (memory == nullptr)
        return nullptr;
    memory->m_LayerCount = constant.m_LayerCount;
    OffsetPtr<StateMachineMemory>* machines = allocator.AllocateArray(constant.m_StateMachineCount, 8, OffsetPtr<StateMachineMemory>());
    float* weights = allocator.AllocateArray(constant.m_LayerCount, 4, 0.0f);
    ValueArray* values = CreateValueArray(*constant.m_Values, allocator);
    // All three pointers are stored before any is tested. If only the weights failed, the machine
    // slots and the values would still be reachable for DestroyControllerMemory to free.
    memory->m_StateMachineMemory.Set(machines);
    memory->m_LayerWeights.Set(weights);
    memory->m_Values.Set(values);
    bool missing = memory::Missing(machines, constant.m_StateMachineCount) || memory::Missing(weights, constant.m_LayerCount) ||
                   values == nullptr;
    // The machines are counted only once their slots are there, so a refusal frees what was made.
    if (!missing)
        memory->m_StateMachineCount = constant.m_StateMachineCount;
    // Stops at the first machine that cannot be made. With three machines and a failure at the
    // second, the destroy call visits all three slots, the last two still null from the array's
    // initial fill.
    for (uint32_t i = 0; i < constant.m_StateMachineCount && !missing; ++i)
    {
        machines[i].Set(CreateStateMachineMemory(MachineAt(constant, i), allocator));
        missing = machines[i].IsNull();
    }
    if (missing)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    // Reached only when everything was allocated, so values and weights can be written without
    // further tests. Parameters start at their defaults and layers at their default weights.
    ValueArrayCopy(*constant.m_DefaultValues, *values);
    for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
        weights[i] = constant.m_LayerArray[i]->m_DefaultWeight;
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // Walks the counted machines, not the layers: several layers may name the same state machine,
    // which has a single memory here.
    for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
        DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    allocator.Delete(memory);
}

// Makes the scratch records an update works in: a workspace and an output per state machine, plus
// the motion-set weights and trigger flags shared by the whole controller. The shared arrays come
// last because the weights' size is known only after all machines have been visited.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = allocator.New<ControllerWorkspace>(8);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machines = constant.m_StateMachineCount;
    workspace->m_StateMachineWorkspace = allocator.AllocateArray<StateMachineWorkspace*>(machines, 8, nullptr);
    workspace->m_StateMachineOutput = allocator.AllocateArray<StateMachineOutput*>(machines, 8, nullptr);
    bool missing = memory::Missing(workspace->m_StateMachineWorkspace, machines) || memory::Missing(workspace->m_StateMachineOutput, machines);
    // The machines are counted only once their slots are there, so a refusal frees what was made.
    if (!missing)
        workspace->m_StateMachineCount = machines;
    uint32_t motionSets = 0;
    for (uint32_t i = 0; i < machines && !missing; ++i)
    {
        const StateMachineConstant& machine = MachineAt(constant, i);
        // Leaf records for the largest tree: it has no more leaves than nodes.
        const uint32_t nodes = LargestBlendTreeNodeCount(machine);
        workspace->m_StateMachineWorkspace[i] = CreateStateMachineWorkspace(machine, nodes, allocator);
        workspace->m_StateMachineOutput[i] = CreateStateMachineOutput(allocator);
        // Both records are already in their slots when tested, so if just one of the pair was
        // made, the destroy call still finds and frees it.
        missing = workspace->m_StateMachineWorkspace[i] == nullptr || workspace->m_StateMachineOutput[i] == nullptr;
        // One weight buffer serves every machine, so it takes the largest motion-set count and not
        // the sum: machines with 1, 3 and 2 motion sets need 3 floats.
        motionSets = std::max(motionSets, machine.m_MotionSetCount);
    }
    if (!missing)
    {
        workspace->m_MotionSetWeights = allocator.AllocateArray(motionSets, 4, 0.0f);
        // One flag per bool or trigger parameter: the bool values they share.
        const uint32_t flags = constant.m_DefaultValues->m_BoolCount;
        workspace->m_TriggerFlags = allocator.AllocateArray<uint8_t>(flags, 1, 0);
        missing = memory::Missing(workspace->m_MotionSetWeights, motionSets) || memory::Missing(workspace->m_TriggerFlags, flags);
    }
    if (missing)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The count is still zero if either slot array could not be allocated, which keeps this loop
    // from indexing a null array.
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[i], allocator);
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], allocator);
    }
    allocator.Deallocate(workspace->m_StateMachineWorkspace);
    allocator.Deallocate(workspace->m_StateMachineOutput);
    allocator.Deallocate(workspace->m_TriggerFlags);
    allocator.Deallocate(workspace->m_MotionSetWeights);
    allocator.Delete(workspace);
}

// Makes the bindings with their arrays sized but empty: clips default-built, indices at -1 for no
// animated value, masks null. The value table is not made here; whoever fills the bindings sets
// it, and DestroyAnimationSetBindingsCore then frees it with the rest.
AnimationSetBindings* CreateAnimationSetBindingsCore(uint32_t clipCount, uint32_t maskCount, uint32_t indexCount,
                                                     memory::Allocator& allocator)
{
    AnimationSetBindings* bindings = allocator.New<AnimationSetBindings>(8);
    bindings->m_MaskCount = maskCount;
    bindings->m_ClipCount = clipCount;
    bindings->m_Clips = allocator.AllocateArray(clipCount, 8, AnimationSetClip());
    bindings->m_IndexCount = indexCount;
    bindings->m_Indices = allocator.AllocateArray(indexCount, 4, int32_t(-1));
    bindings->m_Masks = allocator.AllocateArray<ValueArrayMask*>(maskCount, 8, nullptr);
    return bindings;
}

void DestroyAnimationSetBindingsCore(AnimationSetBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    for (uint32_t i = 0; i < bindings->m_MaskCount; ++i)
        DestroyValueArrayMask(bindings->m_Masks[i], allocator);
    allocator.Deallocate(bindings->m_Masks);
    // Each clip entry owns only the index arrays of its binding map. The clip and the clip
    // constant it points to are borrowed and are left alone.
    for (uint32_t i = 0; i < bindings->m_ClipCount; ++i)
        FreeBindingMap(bindings->m_Clips[i].m_Bindings, allocator);
    allocator.Deallocate(bindings->m_Clips);
    allocator.Deallocate(bindings->m_Indices);
    DestroyValueTable(bindings->m_ValueTable, allocator);
    allocator.Delete(bindings);
}

// Makes a cache for each usable clip, in the same order as the bindings' clips, so one index
// serves both arrays. The set does not keep the bindings, but its caches are sized by them and by
// the constantsMatch choice made here.
ClipMemorySet* CreateClipMemorySet(const AnimationSetBindings& bindings, bool constantsMatch, memory::Allocator& allocator)
{
    ClipMemorySet* set = allocator.New<ClipMemorySet>(8);
    set->m_Count = bindings.m_ClipCount;
    set->m_ClipCaches = allocator.AllocateArray<ClipCache*>(bindings.m_ClipCount, 8, nullptr);
    uint32_t largest = 0;
    for (uint32_t i = 0; i < bindings.m_ClipCount; ++i)
    {
        const AnimationSetClip& clip = bindings.m_Clips[i];
        // A skipped clip leaves its cache slot null and keeps its place, so later clips do not
        // shift.
        if (clip.m_Clip == nullptr || clip.m_ClipConstant == nullptr)
            continue;
        // Picks how many curves a cache must hold. For a clip of 10 curves of which the bindings
        // keep 7, the cache is sized for 7 when constantsMatch is set and for all 10 otherwise.
        const uint32_t kept = constantsMatch ? clip.m_TotalUsedOptimizedCurveCount : GetClipCurveCount(*clip.m_ClipConstant);
        set->m_ClipCaches[i] = CreateClipCache(*clip.m_ClipConstant->clip, kept, allocator);
        largest = std::max(largest, kept);
    }
    // A single sample buffer is shared by all clips and must fit the largest: clips keeping 7 and
    // 12 curves give a buffer for 12.
    set->m_ValueBuffer = CreateClipValueBuffer(largest, allocator);
    return set;
}

void DestroyClipMemorySet(ClipMemorySet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (uint32_t i = 0; i < set->m_Count; ++i)
        DestroyClipCache(set->m_ClipCaches[i], allocator);
    allocator.Deallocate(set->m_ClipCaches);
    DestroyClipValueBuffer(set->m_ValueBuffer, allocator);
    allocator.Delete(set);
}
} // namespace kinetra
