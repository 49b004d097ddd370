#include <gtest/gtest.h>
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"

TEST(HaloManager, HandlesCountUpAndDeletingRemovesTheFirstMatch)
{
    HaloManager halos;
    EXPECT_EQ(halos.AddHalo(), 1);
    EXPECT_EQ(halos.AddHalo(), 2);
    EXPECT_EQ(halos.AddHalo(), 3);
    const HaloManager::Halo* fresh = halos.FindHalo(2);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->color.a, 255);
    EXPECT_FLOAT_EQ(fresh->size, 1.0f);
    EXPECT_EQ(fresh->layers, 1u);

    halos.UpdateHalo(2, ColorRGBA32(1, 2, 3, 4), 0x10u, nullptr, Vector3f(1.0f, 2.0f, 3.0f), 5.0f);
    EXPECT_EQ(halos.FindHalo(2)->color.b, 3);
    EXPECT_FLOAT_EQ(halos.FindHalo(2)->size, 5.0f);
    halos.UpdateHalo(99, ColorRGBA32(9, 9, 9, 9), 0u, nullptr, Vector3f(), 1.0f);  // unknown: ignored

    halos.DeleteHalo(2);
    ASSERT_EQ(halos.GetHalos().size(), 2u);
    EXPECT_EQ(halos.GetHalos()[0].handle, 1);
    EXPECT_EQ(halos.GetHalos()[1].handle, 3);
    // Handles are never handed out twice.
    EXPECT_EQ(halos.AddHalo(), 4);
}

TEST(FlareManager, DeletedEntriesAreReusedWithZeroBrightnessForEveryCamera)
{
    FlareManager flares;
    const Camera* camera = reinterpret_cast<const Camera*>(0x10);
    EXPECT_EQ(flares.AddFlare(), 0);
    EXPECT_EQ(flares.AddFlare(), 1);
    flares.AddCamera(camera);
    ASSERT_NE(flares.GetBrightness(camera), nullptr);
    EXPECT_EQ(flares.GetBrightness(camera)->size(), 2u);
    const FlareManager::Entry& fresh = flares.GetEntries()[1];
    EXPECT_EQ(fresh.layers, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(fresh.fadeSpeed, 3.0f);
    EXPECT_TRUE(fresh.used);

    flares.UpdateFlare(1, 77, Vector3f(0.0f, 0.0f, 1.0f), true, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), 1u << 3, 6u, 0.5f, 2.0f);
    EXPECT_EQ(flares.GetEntries()[1].flareID, 77);
    EXPECT_TRUE(flares.GetEntries()[1].directional);
    EXPECT_EQ(flares.GetEntries()[1].ignoreLayers, 6u);

    flares.DeleteFlare(0);
    EXPECT_FALSE(flares.GetEntries()[0].used);
    EXPECT_EQ(flares.AddFlare(), 0);
    EXPECT_TRUE(flares.GetEntries()[0].used);
    EXPECT_EQ(flares.AddFlare(), 2);
    EXPECT_EQ(flares.GetBrightness(camera)->size(), 3u);
    flares.RemoveCamera(camera);
    EXPECT_EQ(flares.GetBrightness(camera), nullptr);
}

TEST(FlareManager, TheProcessManagerIsMadeOnFirstUse)
{
    EXPECT_EQ(GetFlareManagerPointer(), nullptr);
    FlareManager& manager = GetFlareManager();
    EXPECT_EQ(&manager, GetFlareManagerPointer());
    EXPECT_EQ(&GetFlareManager(), &manager);
    DestroyFlareManager();
    EXPECT_EQ(GetFlareManagerPointer(), nullptr);
}
