/*
 * Keeps an append-only list of rendering plug-ins and calls their callbacks at registration, for
 * render events and for audio queries. Registration stores the record, hands over the interface
 * registry and then announces the device if there is one. Render events go through the list in
 * order, while the other functions only look records up.
 */
#include "Runtime/Player/Services/RenderingPlugins.h"
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Player/Services/GfxDeviceServices.h"
#include "Runtime/Player/Services/PluginInterfaceRegistry.h"

namespace
{
struct RenderingPluginRegistry
{
    dynamic_array<PluginRecord> records{kMemManager};
};

StaticObjectHolder<RenderingPluginRegistry> s_RenderingPluginRegistry("RenderingPluginRegistry", "Player", kMemManager,
                                                                     16, kStaticObjectCreateAtInitialization, 0);

// Releases the context it acquired, also when the plug-in's callback throws.
class PluginContextScope
{
public:
    // The answer is stored so that the destructor releases exactly when the constructor acquired,
    // without asking the device again.
    explicit PluginContextScope(IGfxDeviceServices& device) : m_Device(device), m_Acquired(!device.IsRealDeviceThread())
    {
        if (m_Acquired)
            m_Device.AcquireContext();
    }
    ~PluginContextScope()
    {
        if (m_Acquired)
            m_Device.ReleaseContext();
    }
    // A copy would release the same context a second time.
    PluginContextScope(const PluginContextScope&) = delete;
    PluginContextScope& operator=(const PluginContextScope&) = delete;

private:
    IGfxDeviceServices& m_Device;
    bool m_Acquired;
};
} // namespace

void RegisterRenderingPlugin(void* handle, const RenderingPluginDesc& desc)
{
    // The record goes in before any callback runs, so a load callback that asks for the plug-in
    // count is already included in it.
    s_RenderingPluginRegistry->records.push_back(PluginRecord{handle, desc});
    if (desc.loadCallback != nullptr)
        desc.loadCallback(GetPluginInterfaceRegistry());
    IGfxDeviceServices* device = GetIGfxDeviceServices();
    if (device == nullptr || desc.deviceEventCallback == nullptr)
        return;
    // Held until the function returns, so the context is still current during the callback below.
    PluginContextScope context(*device);
    desc.deviceEventCallback(device->GetNativeDevice(), device->GetRenderer(), kPluginDeviceInitialized);
}

void IssuePluginRenderEvent(int32_t eventId)
{
    IGfxDeviceServices* device = GetIGfxDeviceServices();
    if (device == nullptr)
        return;
    for (const PluginRecord& record : s_RenderingPluginRegistry->records)
    {
        // Skipped before the bracket, so the device keeps its cached state for plug-ins without a
        // render callback.
        if (record.desc.renderEventCallback == nullptr)
            continue;
        device->BeforePluginEvent();
        record.desc.renderEventCallback(eventId);
        device->AfterPluginEvent();
    }
}

bool IsRegisteredRenderEventCallback(void (*callback)(int32_t eventId))
{
    // Records may hold a null callback, so without this test a null argument could match one of
    // them.
    if (callback == nullptr)
        return false;
    for (const PluginRecord& record : s_RenderingPluginRegistry->records)
    {
        if (record.desc.renderEventCallback == callback)
            return true;
    }
    return false;
}

uint64_t GetRenderingPluginCount()
{
    return s_RenderingPluginRegistry->records.size();
}

int32_t QueryPluginAudioEffects(uint64_t index, void* effectDefinitionsOut)
{
    const dynamic_array<PluginRecord>& records = s_RenderingPluginRegistry->records;
    // The bounds test comes first, so the record is read only for a valid index: with 2 records,
    // index 2 gives 0.
    if (index >= records.size() || records[index].desc.audioEffectQueryCallback == nullptr)
        return 0;
    return records[index].desc.audioEffectQueryCallback(effectDefinitionsOut);
}
