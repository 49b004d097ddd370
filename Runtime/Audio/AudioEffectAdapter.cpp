/*
 * Runs plug-in effects inside FMOD units and keeps the list of effects the plug-ins offer. Refresh
 * turns offered definitions into entries; an entry's CreateInstance allocates a state and passes
 * it to FMOD as user data, where the callbacks find it through StateOf. Create and read first copy
 * the host's clock, format and flags into the state, then call the plug-in. Each state holds a
 * reference on its shared definition, so the function table can outlive the entry. The release
 * callback frees the state, and a tracking entry releases its remaining units when destroyed.
 */
#include "Runtime/Audio/AudioEffectAdapter.h"
#include <cstdio>
#include <cstring>
#include <new>
#include "Runtime/Player/Services/RenderingPlugins.h"

namespace
{
HostState g_HostState;

constexpr MemoryLabel kAdapterLabel = kMemAudio;

// The copy includes the terminator, so "gain" takes 5 bytes. The caller owns it and must free it
// under kAdapterLabel; null stays null.
char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(ORLEN_MALLOC(kAdapterLabel, length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The instance state of a kit DSP: a failed read is its result, a missing state an invalid handle.
FMOD_RESULT StateOf(FMOD_DSP_STATE* kitState, EffectStateRecord*& state)
{
    void* userData = nullptr;
    const FMOD_RESULT result = kitState->instance->getUserData(&userData);
    if (result != FMOD_OK)
        return result;
    state = static_cast<EffectStateRecord*>(userData);
    return state == nullptr ? FMOD_ERR_INVALID_HANDLE : FMOD_OK;
}

// A null plug-in callback succeeds; a failing one is unsupported.
FMOD_RESULT PluginResult(int32_t result)
{
    return result == 0 ? FMOD_OK : FMOD_ERR_UNSUPPORTED;
}

// Replaces just the running and paused bits and keeps the state's own: flags 9 (side-chain target,
// running) with host flags 2 (paused) become 10. The loads are separate and relaxed, so the values
// may stem from different host updates.
void RefreshFromHost(EffectState& state)
{
    const HostState& host = *state.hostState;
    state.flags = (state.flags & ~(kHostStateFlagRunning | kHostStateFlagPaused)) |
                  (host.flags.load(std::memory_order_relaxed) & (kHostStateFlagRunning | kHostStateFlagPaused));
    state.currentDSPTick = host.dspClock.load(std::memory_order_relaxed);
    state.sampleRate = host.sampleRate.load(std::memory_order_relaxed);
    state.dspBufferSize = host.dspBufferSize.load(std::memory_order_relaxed);
}

// Linking the state to itself afterwards makes a second call harmless. An untracked state is
// already its own ring, so for it this changes nothing.
void LeaveRing(EffectStateRecord* state)
{
    state->ringPrevious->ringNext = state->ringNext;
    state->ringNext->ringPrevious = state->ringPrevious;
    state->ringPrevious = state;
    state->ringNext = state;
}

// The state must leave the ring while its neighbour pointers are still readable. Dropping the
// reference may destroy the shared definition, so callers must not use a definition taken from
// this state afterwards.
void FreeState(EffectStateRecord* state)
{
    LeaveRing(state);
    state->shared->Release(kAdapterLabel);
    state->~EffectStateRecord();
    ORLEN_FREE(kAdapterLabel, state);
}

// Adapts the master process to the plug-in signature, passing the input channel count for both
// sides.
int32_t CopyThrough(EffectState* state, float* in, float* out, uint32_t frames, int32_t inChannels, int32_t)
{
    return MasterDSPProcess(state, in, out, frames, inChannels, inChannels);
}
} // namespace

HostState& GetAudioHostState()
{
    return g_HostState;
}

SharedEffectDefinition::SharedEffectDefinition(const EffectDefinition& source)
    : description(), definition(source), parameters(kAdapterLabel), kitParameters(kAdapterLabel)
{
    std::memcpy(description.name, definition.name, sizeof(description.name));
    // A name that fills the whole array has no terminator, so its last character is given up here.
    // The copy in `definition` stays as supplied, which is why name comparisons elsewhere are
    // bounded by the array size.
    description.name[sizeof(description.name) - 1] = '\0';
    description.create = EffectCreateCallback;
    description.release = EffectReleaseCallback;
    description.reset = EffectResetCallback;
    description.read = EffectReadCallback;
    description.setposition = EffectSetPositionCallback;
    description.setparameter = EffectSetParameterCallback;
    description.getparameter = EffectGetParameterCallback;
    // A count without an array is treated as zero, and the copied definition is corrected to
    // match.
    const uint32_t count = definition.parameterDefinitions != nullptr ? definition.parameterCount : 0;
    definition.parameterCount = count;
    for (uint32_t index = 0; index < count; ++index)
    {
        const EffectParameterDefinition& parameter = source.parameterDefinitions[index];
        parameters.push_back(parameter);
        FMOD_DSP_PARAMETERDESC kit{};
        kit.min = parameter.minimum;
        kit.max = parameter.maximum;
        kit.defaultval = parameter.defaultValue;
        std::memcpy(kit.name, parameter.name, sizeof(kit.name));
        kit.name[sizeof(kit.name) - 1] = '\0';
        std::memcpy(kit.label, parameter.unit, sizeof(kit.label));
        kit.label[sizeof(kit.label) - 1] = '\0';
        // The FMOD record gets its own text, which the destructor frees.
        kit.description = CopyText(parameter.description);
        kitParameters.push_back(kit);
    }
    // The copies are what the kit and the instances see from now on.
    definition.parameterDefinitions = parameters.empty() ? nullptr : parameters.data();
    // The array pointers are taken only after the loop, since push_back may move the storage.
    // Neither array may grow after this.
    description.numparameters = int(kitParameters.size());
    description.paramdesc = kitParameters.empty() ? nullptr : kitParameters.data();
}

SharedEffectDefinition::~SharedEffectDefinition()
{
    for (FMOD_DSP_PARAMETERDESC& kit : kitParameters)
        ORLEN_FREE(kAdapterLabel, const_cast<char*>(kit.description));
}

EffectDefinitionEntry* EffectDefinitionEntry::Create(const EffectDefinition& definition, bool trackInstances)
{
    // The new shared definition's first reference belongs to the entry, and Destroy gives it back.
    // Without tracking, m_Ring stays null.
    EffectDefinitionEntry* entry = ORLEN_NEW(EffectDefinitionEntry, kAdapterLabel)();
    entry->m_Shared = ORLEN_NEW(SharedEffectDefinition, kAdapterLabel)(definition);
    if (trackInstances)
    {
        // The sentinel is raw zeroed memory that stands for no instance, so Destroy frees it
        // without a destructor or a reference to drop. Pointing at itself means the ring is empty.
        entry->m_Ring = static_cast<EffectStateRecord*>(ORLEN_MALLOC(kAdapterLabel, sizeof(EffectStateRecord)));
        std::memset(static_cast<void*>(entry->m_Ring), 0, sizeof(EffectStateRecord));
        entry->m_Ring->ringPrevious = entry->m_Ring;
        entry->m_Ring->ringNext = entry->m_Ring;
    }
    return entry;
}

void EffectDefinitionEntry::Destroy()
{
    if (m_Ring != nullptr)
    {
        // Each release runs the release callback, which takes the state off the ring.
        while (m_Ring->ringNext != m_Ring)
        {
            // The release normally frees this record, so its DSP is read beforehand and afterwards
            // just the address is compared. The ring's head is read afresh on each pass.
            EffectStateRecord* state = m_Ring->ringNext;
            FMOD::DSP* dsp = state->dsp;
            if (dsp == nullptr || dsp->release() != FMOD_OK || m_Ring->ringNext == state)
                FreeState(state);
        }
        ORLEN_FREE(kAdapterLabel, m_Ring);
        m_Ring = nullptr;
    }
    // Instances the entry did not track keep their own references, so the shared definition
    // survives until the last of them goes.
    m_Shared->Release(kAdapterLabel);
    m_Shared = nullptr;
    ORLEN_DELETE(this, kAdapterLabel);
}

// Walks the ring, so the cost grows with the instances. An untracked entry reports 0 even when
// instances exist.
int EffectDefinitionEntry::InstanceCount() const
{
    int count = 0;
    if (m_Ring != nullptr)
        for (const EffectStateRecord* state = m_Ring->ringNext; state != m_Ring; state = state->ringNext)
            ++count;
    return count;
}

FMOD::DSP* EffectDefinitionEntry::CreateInstance(FMOD::System* system, void* effectData,
                                                 SpatializerData** spatializerData)
{
    void* memory = ORLEN_MALLOC(kAdapterLabel, kEffectStateAllocationSize);
    // The record takes 112 of the 144 bytes (80 for the plug-in's part, four pointers of 8);
    // clearing the whole block zeroes the tail too.
    std::memset(memory, 0, kEffectStateAllocationSize);
    EffectStateRecord* state = new (memory) EffectStateRecord();
    state->structSize = sizeof(EffectState);
    state->effectData = effectData;
    state->hostState = &g_HostState;
    state->hostAPIVersion = kEffectHostAPIVersion;
    // The same property has different bits on each side: bit 0 in the definition becomes bit 3,
    // value 8, in the state.
    if ((m_Shared->definition.flags & kEffectDefinitionFlagSideChainTarget) != 0)
        state->flags |= kEffectStateFlagSideChainTarget;
    // Taken before anything can fail, because FreeState drops one reference on the failure path.
    m_Shared->Retain();
    state->shared = m_Shared;
    if (m_Ring != nullptr)
    {
        // Inserts before the sentinel, which is the tail: a ring of A becomes A, B.
        state->ringPrevious = m_Ring->ringPrevious;
        state->ringNext = m_Ring;
        m_Ring->ringPrevious->ringNext = state;
        m_Ring->ringPrevious = state;
    }
    else
    {
        state->ringPrevious = state;
        state->ringNext = state;
    }

    // FMOD runs the create callback inside createDSP, and that callback finds the state through
    // this user data. The description is shared by all instances, so the field is lent for one
    // creation and cleared again; two creations from one entry must not overlap. state->dsp is
    // still null while the plug-in's create runs.
    m_Shared->description.userdata = state;
    FMOD::DSP* dsp = nullptr;
    const FMOD_RESULT result = system != nullptr ? system->createDSP(&m_Shared->description, &dsp) : FMOD_ERR_INVALID_PARAM;
    m_Shared->description.userdata = nullptr;
    if (result != FMOD_OK || dsp == nullptr)
    {
        FreeState(state);
        return nullptr;
    }
    state->dsp = dsp;
    // The caller's pointer is left untouched when the effect is no spatializer, so it should be
    // initialised beforehand.
    if (spatializerData != nullptr && state->spatializerData != nullptr)
        *spatializerData = state->spatializerData;
    return dsp;
}

FMOD_RESULT EffectCreateCallback(FMOD_DSP_STATE* kitState)
{
    EffectStateRecord* state = nullptr;
    if (const FMOD_RESULT result = StateOf(kitState, state); result != FMOD_OK)
        return result;
    // Done first so that the plug-in's create already sees the sample rate and buffer size.
    RefreshFromHost(*state);
    const EffectDefinition& definition = state->shared->definition;
    if ((definition.flags & kEffectDefinitionFlagSpatializer) != 0)
    {
        SpatializerData* data = ORLEN_NEW(SpatializerData, kAdapterLabel)();
        std::memset(data, 0, sizeof(SpatializerData));
        // Steps of 5 hit the diagonal of a 4 by 4 matrix: elements 0, 5, 10 and 15. Both matrices
        // start as identity, before the plug-in's create can read them.
        for (int diagonal = 0; diagonal < 4; ++diagonal)
        {
            data->listenerMatrix[diagonal * 5] = 1.0f;
            data->sourceMatrix[diagonal * 5] = 1.0f;
        }
        state->spatializerData = data;
    }
    if (definition.create != nullptr && definition.create(state) != 0)
    {
        // The kit makes no unit, so no release follows: what create made goes now.
        if (state->spatializerData != nullptr)
        {
            ORLEN_DELETE(state->spatializerData, kAdapterLabel);
            state->spatializerData = nullptr;
        }
        return FMOD_ERR_UNSUPPORTED;
    }
    kitState->plugindata = state;
    return FMOD_OK;
}

FMOD_RESULT EffectReleaseCallback(FMOD_DSP_STATE* kitState)
{
    EffectStateRecord* state = nullptr;
    if (const FMOD_RESULT result = StateOf(kitState, state); result != FMOD_OK)
        return result;
    // Cuts the unit's link to the record about to be freed; a later callback would get an invalid
    // handle from StateOf.
    kitState->instance->setUserData(nullptr);
    const EffectDefinition& definition = state->shared->definition;
    // The plug-in's release runs while the spatializer data still exists, so it may read it.
    const int32_t result = definition.release != nullptr ? definition.release(state) : 0;
    if (state->spatializerData != nullptr)
        ORLEN_DELETE(state->spatializerData, kAdapterLabel);
    FreeState(state);
    return PluginResult(result);
}

FMOD_RESULT EffectResetCallback(FMOD_DSP_STATE* kitState)
{
    EffectStateRecord* state = nullptr;
    if (const FMOD_RESULT result = StateOf(kitState, state); result != FMOD_OK)
        return result;
    const EffectFunction reset = state->shared->definition.reset;
    return reset != nullptr ? PluginResult(reset(state)) : FMOD_OK;
}

FMOD_RESULT EffectReadCallback(FMOD_DSP_STATE* kitState, float* in, float* out, unsigned int length, int inChannels,
                               int outChannels)
{
    EffectStateRecord* state = nullptr;
    if (const FMOD_RESULT result = StateOf(kitState, state); result != FMOD_OK)
        return result;
    RefreshFromHost(*state);
    // A side-chain buffer is fresh only when exactly one block passed since the last process.
    const bool sideChain = state->sideChainBuffer != nullptr && (state->flags & kEffectStateFlagSideChainTarget) != 0;
    // With blocks of 1024, a previous tick of 4096 and a current one of 5120 is fresh; 6144 means
    // a block was missed, and an unmoved clock counts as stale too.
    const bool fresh = state->currentDSPTick - state->previousDSPTick == length;
    const size_t sideChainBytes = size_t(length) * size_t(inChannels) * sizeof(float);
    // Stale samples are silenced before the plug-in can read them; fresh ones are cleared after
    // processing, so they are not used twice.
    if (sideChain && !fresh)
        std::memset(state->sideChainBuffer, 0, sideChainBytes);
    const EffectProcessFunction process = state->shared->definition.process;
    const int32_t result = process != nullptr ? process(state, in, out, length, inChannels, outChannels) : 0;
    if (sideChain && fresh)
        std::memset(state->sideChainBuffer, 0, sideChainBytes);
    // Updated last, so the plug-in can compare both ticks during process. It moves on even if
    // process failed.
    state->previousDSPTick = state->currentDSPTick;
    return PluginResult(result);
}

FMOD_RESULT EffectSetPositionCallback(FMOD_DSP_STATE* kitState, unsigned int position)
{
    EffectStateRecord* state = nullptr;
    if (const FMOD_RESULT result = StateOf(kitState, state); result != FMOD_OK)
        return result;
    const EffectSetPositionFunction setPosition = state->shared->definition.setPosition;
    return setPosition != nullptr ? PluginResult(setPosition(state, position)) : FMOD_OK;
}

FMOD_RESULT EffectSetParameterCallback(FMOD_DSP_STATE* kitState, int index, float value)
{
    EffectStateRecord* state = nullptr;
    if (const FMOD_RESULT result = StateOf(kitState, state); result != FMOD_OK)
        return result;
    // The index needs no translation, because the FMOD parameters were listed in the definition's
    // order.
    const EffectSetFloatParameterFunction set = state->shared->definition.setFloatParameter;
    return set != nullptr ? PluginResult(set(state, index, value)) : FMOD_OK;
}

FMOD_RESULT EffectGetParameterCallback(FMOD_DSP_STATE* kitState, int index, float* value, char* valueText)
{
    EffectStateRecord* state = nullptr;
    if (const FMOD_RESULT result = StateOf(kitState, state); result != FMOD_OK)
        return result;
    const EffectGetFloatParameterFunction get = state->shared->definition.getFloatParameter;
    return get != nullptr ? PluginResult(get(state, index, value, valueText)) : FMOD_OK;
}

int32_t MasterDSPProcess(EffectState* state, float* in, float* out, uint32_t frames, int32_t inChannels, int32_t)
{
    // A block of 1024 stereo frames moves the clock by 1024, not 2048, and copies 8192 bytes.
    // Effects pick up the new time at their next refresh.
    state->hostState->dspClock.fetch_add(frames, std::memory_order_relaxed);
    // `out` must have room for inChannels channels and must not overlap `in`.
    std::memcpy(out, in, size_t(frames) * size_t(inChannels) * sizeof(float));
    return 0;
}

EffectDefinition MakeMasterDSPDefinition()
{
    // Zeroed fields mean no flags, no parameters and no other callbacks; the adapter treats those
    // missing callbacks as successes.
    EffectDefinition definition{};
    definition.structSize = sizeof(EffectDefinition);
    definition.parameterStructSize = sizeof(EffectParameterDefinition);
    std::snprintf(definition.name, sizeof(definition.name), "MasterDSP");
    definition.process = CopyThrough;
    return definition;
}

EffectDefinitionList::EffectDefinitionList() : m_Entries(kMemDynamicArray) {}

EffectDefinitionList::~EffectDefinitionList()
{
    Clear();
}

// Destroying the entries releases their tracked units, so this must run while the FMOD system
// still exists.
void EffectDefinitionList::Clear()
{
    for (EffectDefinitionEntry* entry : m_Entries)
        entry->Destroy();
    m_Entries.clear_dealloc();
}

// Marks the entries still offered, adds new ones, then sweeps the rest. The returned pointer is
// the list's own storage, good until the next Refresh or Clear. With audio disabled, existing
// entries are kept, not destroyed.
EffectDefinitionEntry** EffectDefinitionList::Refresh(bool audioDisabled, uint32_t& count)
{
    count = 0;
    if (audioDisabled)
        return nullptr;
    if (m_Entries.capacity() == 0)
        m_Entries.reserve(1024);
    for (EffectDefinitionEntry* entry : m_Entries)
        entry->seen = false;
    const uint64_t plugins = GetRenderingPluginCount();
    for (uint64_t plugin = 0; plugin < plugins; ++plugin)
    {
        EffectDefinition** definitions = nullptr;
        const int32_t offered = QueryPluginAudioEffects(plugin, &definitions);
        for (int32_t index = 0; definitions != nullptr && index < offered; ++index)
        {
            const EffectDefinition* definition = definitions[index];
            if (definition == nullptr)
                continue;
            EffectDefinitionEntry* match = nullptr;
            // At most one entry can match, since one is added only when its name is absent.
            // Plug-ins offering the same name share an entry, which keeps the definition it was
            // created from.
            for (EffectDefinitionEntry* entry : m_Entries)
                if (std::strncmp(entry->GetDefinition().name, definition->name, sizeof(definition->name)) == 0)
                    match = entry;
            if (match == nullptr)
            {
                match = EffectDefinitionEntry::Create(*definition, true);
                m_Entries.push_back(match);
            }
            match->seen = true;
        }
    }
    for (uint64_t index = 0; index < m_Entries.size();)
    {
        if (m_Entries[index]->seen)
        {
            ++index;
            continue;
        }
        // Dropping an entry also releases its live units. The index stays put because the moved
        // entry needs checking too: with A gone from A, B, C the list is C, B and index 0 now
        // looks at C.
        m_Entries[index]->Destroy();
        m_Entries[index] = m_Entries.back();
        m_Entries.pop_back();
    }
    count = uint32_t(m_Entries.size());
    return m_Entries.empty() ? nullptr : m_Entries.data();
}

// `out` is not cleared first. The appended pointers are borrowed and may dangle after a later
// refresh.
void EffectDefinitionList::GetSpatializerDefinitions(bool audioDisabled, dynamic_array<EffectDefinitionEntry*>& out)
{
    uint32_t count = 0;
    EffectDefinitionEntry** entries = Refresh(audioDisabled, count);
    for (uint32_t index = 0; index < count; ++index)
        if (entries[index]->IsSpatializer())
            out.push_back(entries[index]);
}

EffectDefinitionEntry* EffectDefinitionList::FindSpatializer(bool audioDisabled, const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    dynamic_array<EffectDefinitionEntry*> spatializers(kAdapterLabel);
    // Each lookup runs a full refresh, so it can destroy entries that callers still hold from
    // earlier.
    GetSpatializerDefinitions(audioDisabled, spatializers);
    for (EffectDefinitionEntry* entry : spatializers)
        if (std::strncmp(entry->GetDefinition().name, name, sizeof(entry->GetDefinition().name)) == 0)
            return entry;
    return nullptr;
}
