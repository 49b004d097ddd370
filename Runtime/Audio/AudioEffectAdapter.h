#pragma once
// Turns the effect definitions of native audio plug-ins (and the built-in "MasterDSP") into kit DSP
// units: one shared kit description per definition, any number of instances, every kit callback
// translated into the plug-in's. The audio manager keeps the list of known definitions.
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// The kit description built from one definition, with copies of the definition and its parameter
// definitions; shared by the definition's entry and every instance made from it.
class SharedEffectDefinition : public ThreadSharedObject
{
public:
    explicit SharedEffectDefinition(const EffectDefinition& definition);
    ~SharedEffectDefinition() override;

    FMOD_DSP_DESCRIPTION description;
    EffectDefinition definition;
    dynamic_array<EffectParameterDefinition> parameters;
    dynamic_array<FMOD_DSP_PARAMETERDESC> kitParameters;
};

// The engine's part of an instance's state, after the 80 bytes the plug-in sees.
struct EffectStateRecord : EffectState
{
    EffectStateRecord* ringPrevious;
    EffectStateRecord* ringNext;
    SharedEffectDefinition* shared;
    FMOD::DSP* dsp;
};
inline constexpr size_t kEffectStateAllocationSize = 144;
static_assert(sizeof(EffectStateRecord) <= kEffectStateAllocationSize, "the state fits its allocation");

class EffectDefinitionEntry
{
public:
    // trackInstances: the entry keeps a ring of its instances and releases them with itself.
    static EffectDefinitionEntry* Create(const EffectDefinition& definition, bool trackInstances);
    // Releases the kit DSP of every instance on the ring and drops the shared definition.
    void Destroy();
    // A kit DSP of the definition with `effectData` as the states' effect data; spatializer data,
    // when asked for and made, is handed out. Null on failure.
    FMOD::DSP* CreateInstance(FMOD::System* system, void* effectData, SpatializerData** spatializerData);

    const EffectDefinition& GetDefinition() const { return m_Shared->definition; }
    SharedEffectDefinition* GetShared() const { return m_Shared; }
    bool IsSpatializer() const { return (m_Shared->definition.flags & kEffectDefinitionFlagSpatializer) != 0; }
    int InstanceCount() const;

    bool seen = false;

private:
    SharedEffectDefinition* m_Shared = nullptr;
    EffectStateRecord* m_Ring = nullptr; // the sentinel, when tracking
};

// The definitions the registered native plug-ins offer, kept across refreshes.
class EffectDefinitionList
{
public:
    EffectDefinitionList();
    ~EffectDefinitionList();
    EffectDefinitionList(const EffectDefinitionList&) = delete;
    EffectDefinitionList& operator=(const EffectDefinitionList&) = delete;

    // Matches the registry's definitions by name: new ones get an entry, ones no longer offered lose
    // theirs (the last entry takes the place). Returns the entries (null when none) and their count;
    // nothing with audio disabled.
    EffectDefinitionEntry** Refresh(bool audioDisabled, uint32_t& count);
    // Appends the spatializer entries, in list order, after a refresh.
    void GetSpatializerDefinitions(bool audioDisabled, dynamic_array<EffectDefinitionEntry*>& out);
    // The first spatializer entry named exactly `name`; none for an empty name.
    EffectDefinitionEntry* FindSpatializer(bool audioDisabled, const char* name);
    void Clear();

private:
    dynamic_array<EffectDefinitionEntry*> m_Entries;
};

// The built-in definition at the head of the master group: advances the host clock by each block
// and passes its input through.
EffectDefinition MakeMasterDSPDefinition();
int32_t MasterDSPProcess(EffectState* state, float* in, float* out, uint32_t frames, int32_t inChannels,
                         int32_t outChannels);

// The kit callbacks every description carries.
FMOD_RESULT EffectCreateCallback(FMOD_DSP_STATE* state);
FMOD_RESULT EffectReleaseCallback(FMOD_DSP_STATE* state);
FMOD_RESULT EffectResetCallback(FMOD_DSP_STATE* state);
FMOD_RESULT EffectReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels,
                               int outChannels);
FMOD_RESULT EffectSetPositionCallback(FMOD_DSP_STATE* state, unsigned int position);
FMOD_RESULT EffectSetParameterCallback(FMOD_DSP_STATE* state, int index, float value);
FMOD_RESULT EffectGetParameterCallback(FMOD_DSP_STATE* state, int index, float* value, char* valueText);
