#pragma once
#include <cstdint>

struct PluginInterfaceRegistry;

// What registering code hands in: five entries, any of them null.
struct RenderingPluginDesc
{
    using DeviceEventCallback = void (*)(void* nativeDevice, int32_t renderer, int32_t event);
    using RenderEventCallback = void (*)(int32_t eventId);
    using AudioEffectQueryCallback = int32_t (*)(void* effectDefinitionsOut);
    using LoadCallback = void (*)(PluginInterfaceRegistry* interfaces);
    using UnloadCallback = void (*)();

    DeviceEventCallback deviceEventCallback = nullptr; // event 0 at registration when a device exists
    RenderEventCallback renderEventCallback = nullptr; // every render event
    AudioEffectQueryCallback audioEffectQueryCallback = nullptr; // the audio mixer's plug-in scan
    LoadCallback loadCallback = nullptr;     // once at registration
    UnloadCallback unloadCallback = nullptr; // stored, never called
};

// One registered plug-in: its opaque handle (null from the shell), then its entries.
struct PluginRecord
{
    void* handle;
    RenderingPluginDesc desc;
};

inline constexpr int32_t kPluginDeviceInitialized = 0;

// Appends the record, calls the load callback with the interface registry and, when a graphics
// device exists, the device-event callback with event 0 (inside the device's context when the
// calling thread does not own it). Records are never removed. Main thread only.
void RegisterRenderingPlugin(void* handle, const RenderingPluginDesc& desc);
// Every render-event callback in registration order, each between the device's before and after
// calls; nothing without a device.
void IssuePluginRenderEvent(int32_t eventId);
uint64_t GetRenderingPluginCount();
// Whether a registered plug-in gave this render-event callback (what command buffers may call).
bool IsRegisteredRenderEventCallback(void (*callback)(int32_t eventId));
// The record's audio-effect query with the out pointer; 0 for an index past the end or no callback.
int32_t QueryPluginAudioEffects(uint64_t index, void* effectDefinitionsOut);
