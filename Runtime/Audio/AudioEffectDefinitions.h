#pragma once
// The records native audio plug-ins and the engine share: an effect definition with its parameter
// definitions, the state every plug-in callback receives, a spatializer's data and the host's
// state. Their layouts are the plug-in interface: offsets are checked below.
#include <atomic>
#include <cstddef>
#include <cstdint>

struct EffectState;

using EffectFunction = int32_t (*)(EffectState* state);
// in and out are interleaved float buffers of `frames` frames.
using EffectProcessFunction = int32_t (*)(EffectState* state, float* in, float* out, uint32_t frames,
                                          int32_t inChannels, int32_t outChannels);
using EffectSetPositionFunction = int32_t (*)(EffectState* state, uint32_t position);
using EffectSetFloatParameterFunction = int32_t (*)(EffectState* state, int32_t index, float value);
using EffectGetFloatParameterFunction = int32_t (*)(EffectState* state, int32_t index, float* value, char* valueText);
using EffectDistanceAttenuationFunction = int32_t (*)(EffectState* state, float distanceIn, float attenuationIn,
                                                      float* attenuationOut);

struct EffectParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description;
    float minimum;
    float maximum;
    float defaultValue;
    uint8_t unread[12];
};

inline constexpr uint64_t kEffectDefinitionFlagSideChainTarget = 1 << 0;
inline constexpr uint64_t kEffectDefinitionFlagSpatializer = 1 << 1;

struct EffectDefinition
{
    uint32_t structSize;
    uint32_t parameterStructSize;
    uint8_t unread[12];
    uint32_t parameterCount;
    uint64_t flags;
    char name[32];
    EffectFunction create;
    EffectFunction release;
    EffectFunction reset;
    EffectProcessFunction process;
    EffectSetPositionFunction setPosition;
    EffectParameterDefinition* parameterDefinitions;
    EffectSetFloatParameterFunction setFloatParameter;
    EffectGetFloatParameterFunction getFloatParameter;
    void* unreadPointer;
};

// Written by audio sources; made zeroed with both matrices identity.
struct SpatializerData
{
    float listenerMatrix[16];
    float sourceMatrix[16];
    float spatialBlend;
    float reverbZoneMix;
    float spread;
    float stereoPan;
    EffectDistanceAttenuationFunction distanceAttenuationCallback;
};

inline constexpr uint32_t kHostStateFlagRunning = 1 << 0;
inline constexpr uint32_t kHostStateFlagPaused = 1 << 1;

// One process-wide record: the main thread writes it at start-up and each audio update, the master
// DSP advances the clock on the mixer thread, effects read it there. Every word is atomic.
struct HostState
{
    std::atomic<uint64_t> dspClock{0};
    std::atomic<uint32_t> flags{0};
    std::atomic<uint32_t> sampleRate{0};
    std::atomic<uint32_t> dspBufferSize{0};
};

inline constexpr uint32_t kEffectStateFlagSideChainTarget = 1 << 3;
inline constexpr uint32_t kEffectHostAPIVersion = 0x10300;

// What a plug-in sees: these 80 bytes.
struct EffectState
{
    uint32_t structSize;
    uint32_t sampleRate;
    uint64_t currentDSPTick;
    uint64_t previousDSPTick;
    float* sideChainBuffer;
    void* effectData;
    uint32_t flags;
    HostState* hostState;
    SpatializerData* spatializerData;
    uint32_t dspBufferSize;
    uint32_t hostAPIVersion;
    uint8_t reserved[8];
};

static_assert(sizeof(EffectParameterDefinition) == 64 && offsetof(EffectParameterDefinition, description) == 32 &&
                  offsetof(EffectParameterDefinition, minimum) == 40 &&
                  offsetof(EffectParameterDefinition, defaultValue) == 48,
              "parameter definitions keep the plug-in layout");
static_assert(sizeof(EffectDefinition) == 136 && offsetof(EffectDefinition, parameterCount) == 20 &&
                  offsetof(EffectDefinition, flags) == 24 && offsetof(EffectDefinition, name) == 32 &&
                  offsetof(EffectDefinition, create) == 64 && offsetof(EffectDefinition, process) == 88 &&
                  offsetof(EffectDefinition, parameterDefinitions) == 104 &&
                  offsetof(EffectDefinition, getFloatParameter) == 120,
              "effect definitions keep the plug-in layout");
static_assert(sizeof(SpatializerData) == 152, "spatializer data keeps the plug-in layout");
static_assert(sizeof(EffectState) == 80 && offsetof(EffectState, sideChainBuffer) == 24 &&
                  offsetof(EffectState, effectData) == 32 && offsetof(EffectState, flags) == 40 &&
                  offsetof(EffectState, hostState) == 48 && offsetof(EffectState, spatializerData) == 56 &&
                  offsetof(EffectState, dspBufferSize) == 64 && offsetof(EffectState, hostAPIVersion) == 68,
              "the plug-in sees the effect state's published layout");
static_assert(sizeof(HostState) == 24 && std::atomic<uint64_t>::is_always_lock_free, "the host state is plain words");

// The process-wide host state.
HostState& GetAudioHostState();
