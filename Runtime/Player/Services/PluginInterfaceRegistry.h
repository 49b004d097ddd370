#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"

// The records here are shared with plug-ins built separately: their layouts, orders and
// identifier values never change.

// A 128-bit interface identifier, ordered by high, then low, both unsigned.
struct PluginInterfaceID
{
    uint64_t high;
    uint64_t low;
    bool operator<(const PluginInterfaceID& other) const { return high != other.high ? high < other.high : low < other.low; }
    bool operator==(const PluginInterfaceID& other) const { return high == other.high && low == other.low; }
};

// What a plug-in's load function receives: look an interface up, or publish one. A second
// publication under an identifier already present is ignored (the first pointer stays); an
// unknown identifier finds null.
struct PluginInterfaceRegistry
{
    void* (*FindPluginInterface)(PluginInterfaceID id);
    void (*AddPluginInterface)(PluginInterfaceID id, void* pluginInterface);
};

// The graphics interface the engine publishes at start-up.
struct PluginGraphicsInterface
{
    using DeviceEventCallback = CallbackListRegistry::DeviceEventCallback;
    uint32_t (*GetDeviceRendererType)();
    // Into the graphics-device event list; a full list (32) logs
    // "Callback registration failed. Increase kMaxCallback." and keeps it out.
    void (*AddDeviceEventCallback)(DeviceEventCallback callback);
    void (*RemoveDeviceEventCallback)(DeviceEventCallback callback);
};

inline constexpr PluginInterfaceID kPluginGraphicsInterfaceID{0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull};
// The renderer type plug-ins are told; nothing in this program changes it.
inline constexpr uint32_t kPluginDeviceRendererType = 4;

// The registry record, from the start-up list's initialisations (the graphics interface already
// published) to its clean-up. Main thread only.
PluginInterfaceRegistry* GetPluginInterfaceRegistry();
