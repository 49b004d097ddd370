/*
 * Checks the plug-in interface registry through the function pointers that plug-ins call, and the
 * graphics interface published in it. The registry and the callback list are shared by the whole
 * process and outlive a test, so the tests register under identifiers of their own and compare
 * list counts with the one found at the start. The list test must also remove what it added, or
 * later registrations would find the list full.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Player/Services/PluginInterfaceRegistry.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// The bodies are empty because only the addresses are registered and compared; nothing here raises
// a device event.
void FirstDeviceEvent(int)
{
}
void SecondDeviceEvent(int)
{
}
void CountingDeviceEvent(int)
{
}

PluginGraphicsInterface& PublishedGraphics()
{
    return *static_cast<PluginGraphicsInterface*>(GetPluginInterfaceRegistry()->FindPluginInterface(kPluginGraphicsInterfaceID));
}
} // namespace

TEST(PluginInterfaceRegistryTest, RecordsKeepTheLayoutPluginsAreBuiltAgainst)
{
    // Plug-ins compiled separately reach these members by offset, so reordering them or inserting
    // one in front would make a plug-in call the wrong function.
    EXPECT_EQ(offsetof(PluginInterfaceRegistry, FindPluginInterface), 0u);
    EXPECT_EQ(offsetof(PluginInterfaceRegistry, AddPluginInterface), sizeof(void*));
    EXPECT_EQ(offsetof(PluginGraphicsInterface, GetDeviceRendererType), 0u);
    EXPECT_EQ(offsetof(PluginGraphicsInterface, AddDeviceEventCallback), sizeof(void*));
    EXPECT_EQ(offsetof(PluginGraphicsInterface, RemoveDeviceEventCallback), 2 * sizeof(void*));
    EXPECT_EQ(sizeof(PluginInterfaceID), 16u);
    EXPECT_EQ(kPluginGraphicsInterfaceID.high, 0x7CBA0A9CA4DDB544ull);
    EXPECT_EQ(kPluginGraphicsInterfaceID.low, 0x8C5AD4926EB17B11ull);
}

TEST(PluginInterfaceRegistryTest, StartUpPublishesTheGraphicsInterfaceAndKeepsTheFirstRegistration)
{
    PluginInterfaceRegistry* registry = GetPluginInterfaceRegistry();
    void* graphics = registry->FindPluginInterface(kPluginGraphicsInterfaceID);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(PublishedGraphics().GetDeviceRendererType(), 4u);
    // Either half alone names another interface.
    EXPECT_EQ(registry->FindPluginInterface({kPluginGraphicsInterfaceID.high, 0}), nullptr);
    EXPECT_EQ(registry->FindPluginInterface({0, kPluginGraphicsInterfaceID.low}), nullptr);

    // A second registration under a taken identifier is ignored, so the address of this local is
    // never handed out.
    int impostor = 0;
    registry->AddPluginInterface(kPluginGraphicsInterfaceID, &impostor);
    EXPECT_EQ(registry->FindPluginInterface(kPluginGraphicsInterfaceID), graphics);

    int first = 1;
    int second = 2;
    const PluginInterfaceID id{0x1234, 0x5678};
    registry->AddPluginInterface(id, &first);
    registry->AddPluginInterface(id, &second);
    EXPECT_EQ(registry->FindPluginInterface(id), &first);
}

TEST(PluginInterfaceRegistryTest, IdentifiersSharingTheHighHalfOrderByTheLowHalfUnsigned)
{
    // The low halves differ in the top bit: compared as signed numbers, 0x8000000000000000 would
    // be negative and sort first. The high half decides before them, so {6, all ones} still
    // precedes {7, ...}.
    const PluginInterfaceID lower{7, 0x7FFFFFFFFFFFFFFFull};
    const PluginInterfaceID upper{7, 0x8000000000000000ull};
    EXPECT_TRUE(lower < upper);
    EXPECT_FALSE(upper < lower);
    EXPECT_TRUE((PluginInterfaceID{6, ~0ull}) < lower);

    int a = 0;
    int b = 0;
    PluginInterfaceRegistry* registry = GetPluginInterfaceRegistry();
    // The larger identifier goes in first, so the lookups must work whatever the order of
    // insertion.
    registry->AddPluginInterface(upper, &b);
    registry->AddPluginInterface(lower, &a);
    EXPECT_EQ(registry->FindPluginInterface(lower), &a);
    EXPECT_EQ(registry->FindPluginInterface(upper), &b);
}

TEST(PluginInterfaceRegistryTest, DeviceEventCallbacksFillTheEventListUpToItsCapacity)
{
    CallbackArray<CallbackListRegistry::DeviceEventCallback>& events = GetCallbackListRegistry().graphicsDeviceEvents;
    const uint32_t before = events.GetCount();
    PluginGraphicsInterface& graphics = PublishedGraphics();
    graphics.AddDeviceEventCallback(&FirstDeviceEvent);
    graphics.AddDeviceEventCallback(&SecondDeviceEvent);
    ASSERT_EQ(events.GetCount(), before + 2);
    graphics.RemoveDeviceEventCallback(&FirstDeviceEvent);
    EXPECT_EQ(events.GetCount(), before + 1);
    // Removal closes the gap: the second callback moves from index before + 1 to before.
    EXPECT_EQ(events[before], &SecondDeviceEvent);
    graphics.RemoveDeviceEventCallback(&SecondDeviceEvent);
    ASSERT_EQ(events.GetCount(), before);

    LogCapture capture;
    // The same callback is accepted many times over; were duplicates ignored, the count would stop
    // growing and this loop would not end.
    while (events.GetCount() < kMaxCallback)
        graphics.AddDeviceEventCallback(&CountingDeviceEvent);
    EXPECT_EQ(capture.Count("Callback registration failed. Increase kMaxCallback."), 0);
    graphics.AddDeviceEventCallback(&FirstDeviceEvent);
    EXPECT_EQ(capture.Count("Callback registration failed. Increase kMaxCallback."), 1);
    EXPECT_EQ(events.GetCount(), kMaxCallback);
    EXPECT_FALSE(events.IsRegistered(&FirstDeviceEvent));
    while (events.IsRegistered(&CountingDeviceEvent))
        graphics.RemoveDeviceEventCallback(&CountingDeviceEvent);
    EXPECT_EQ(events.GetCount(), before);
}
