/*
 * Gives plug-ins a record of plain function pointers through which they find and publish
 * interfaces. The functions behind it work on one static map, and the engine publishes its own
 * graphics interface there during start-up. That interface forwards device-event callbacks to the
 * shared callback list.
 */
#include "Runtime/Player/Services/PluginInterfaceRegistry.h"
#include <map>
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
using PluginInterfaceMap = std::map<PluginInterfaceID, void*, std::less<PluginInterfaceID>,
                                    StlAllocator<std::pair<const PluginInterfaceID, void*>, kMemPermanent>>;

// The map exists before the graphics interface is published into it.
StaticObjectHolder<PluginInterfaceMap> s_PluginInterfaces("PluginInterfaces", "Player", kMemPermanent, 16,
                                                          kStaticObjectCreateAtInitialization, -1);

void* FindPluginInterfaceEntry(PluginInterfaceID id)
{
    PluginInterfaceMap* interfaces = s_PluginInterfaces.Get();
    // When the holder has no map, a lookup answers as for an unknown identifier, and an addition
    // is dropped.
    if (interfaces == nullptr)
        return nullptr;
    const auto found = interfaces->find(id);
    return found != interfaces->end() ? found->second : nullptr;
}

void AddPluginInterfaceEntry(PluginInterfaceID id, void* pluginInterface)
{
    if (PluginInterfaceMap* interfaces = s_PluginInterfaces.Get())
        interfaces->emplace(id, pluginInterface);
}

uint32_t GetPluginDeviceRendererType()
{
    return kPluginDeviceRendererType;
}

void AddPluginDeviceEventCallback(PluginGraphicsInterface::DeviceEventCallback callback)
{
    GetCallbackListRegistry().graphicsDeviceEvents.Register(callback);
}

void RemovePluginDeviceEventCallback(PluginGraphicsInterface::DeviceEventCallback callback)
{
    GetCallbackListRegistry().graphicsDeviceEvents.Unregister(callback);
}

// The initialisers follow the field order of the records, so reordering either side alone would
// mismatch the functions.
PluginInterfaceRegistry gPluginInterfaceRegistry{&FindPluginInterfaceEntry, &AddPluginInterfaceEntry};
PluginGraphicsInterface gPluginGraphicsInterface{&GetPluginDeviceRendererType, &AddPluginDeviceEventCallback,
                                                 &RemovePluginDeviceEventCallback};

// Goes through the same function pointer a plug-in would use. The entry is the address of a static
// record, so it stays valid after this returns.
void PublishPluginGraphicsInterface(void*)
{
    gPluginInterfaceRegistry.AddPluginInterface(kPluginGraphicsInterfaceID, &gPluginGraphicsInterface);
}

// Order 0 comes after the map's -1; with no map yet, the publication would be lost silently.
InitCleanupRegistration s_PublishGraphicsInterface(&PublishPluginGraphicsInterface, nullptr, 0);
} // namespace

PluginInterfaceRegistry* GetPluginInterfaceRegistry()
{
    return &gPluginInterfaceRegistry;
}
