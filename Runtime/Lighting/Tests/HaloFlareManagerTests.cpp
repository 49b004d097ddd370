/*
 * Exercises the bookkeeping of halos and flares and the geometry of a single halo. Halo records
 * stay in a compact list and are found by a handle, whereas flare entries are slots whose index is
 * the handle and which stay in place when deleted. The flare manager also keeps a brightness array
 * per registered camera that grows with the entries. The last test covers the lifetime of the
 * process-wide flare manager.
 */
#include <gtest/gtest.h>
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"

// A new handle is the last record's handle plus one, or 1 for an empty list. A handle can
// therefore come back after its halo is deleted, as 4 does here, and must not be kept beyond the
// deletion.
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
    // The record is looked up again by handle after the update instead of through the earlier
    // pointer.
    EXPECT_EQ(halos.FindHalo(2)->color.b, 3);
    EXPECT_FLOAT_EQ(halos.FindHalo(2)->size, 5.0f);
    halos.UpdateHalo(99, ColorRGBA32(9, 9, 9, 9), 0u, nullptr, Vector3f(), 1.0f);  // unknown: ignored

    halos.DeleteHalo(2);
    ASSERT_EQ(halos.GetHalos().size(), 2u);
    EXPECT_EQ(halos.GetHalos()[0].handle, 1);
    EXPECT_EQ(halos.GetHalos()[1].handle, 3);
    // The next handle follows the last record's.
    EXPECT_EQ(halos.AddHalo(), 4);
    halos.DeleteHalo(4);
    EXPECT_EQ(halos.AddHalo(), 4);
    for (int handle : {1, 3, 4})
        halos.DeleteHalo(handle);
    EXPECT_EQ(halos.AddHalo(), 1);
}

TEST(HaloManager, AHaloFadesOutWithinTwiceItsSizeAndIsSkippedCloserOrOffItsLayer)
{
    // The camera at the origin looking down -z in its own space: the view matrix is the identity.
    const Matrix4x4f worldToCamera;
    struct Row
    {
        float distance;
        uint32_t layers;
        bool drawn;
        uint8_t red; // of a halo of colour (200, 100, 50, 255) and size 2
    };
    const Row rows[] = {
        {5.0f, 1u, true, 200},   // beyond twice the size: full colour
        {3.0f, 1u, true, 100},   // halfway: k = 127, so 200 x 128 / 256
        {1.5f, 1u, false, 0},    // nearer than its size
        {5.0f, 2u, false, 0},    // a layer the camera does not draw
    };
    for (const Row& row : rows)
    {
        HaloManager::Halo halo;
        // The fade follows depth and not the true distance. At depth 3 the offset of 1 on x makes
        // the true distance about 3.16, yet the row expects exactly (3 − 2) / 2, or k = 127.
        halo.position = Vector3f(1.0f, 0.0f, -row.distance);
        halo.size = 2.0f;
        halo.color = ColorRGBA32(200, 100, 50, 255);
        halo.layers = row.layers;
        HaloVertex vertices[HaloManager::kVerticesPerHalo];
        ASSERT_EQ(MakeHaloVertices(halo, worldToCamera, 1u, false, vertices), row.drawn) << row.distance;
        if (!row.drawn)
            continue;
        EXPECT_EQ(vertices[0].color.r, row.red) << row.distance;
        // The strip: the raised centre twice, then the rim from the left round to the left again.
        EXPECT_FLOAT_EQ(vertices[0].position.z, -row.distance + 0.333f * 2.0f);
        EXPECT_EQ(vertices[1].position, vertices[0].position);
        // The rim lies one size away from the centre, so its left point is at x = 1 − 2 = −1.
        // Vertex 18 returns to this point to close the ring.
        EXPECT_EQ(vertices[2].position, Vector3f(-1.0f, 0.0f, -row.distance));
        EXPECT_EQ(vertices[4].position, Vector3f(-1.0f, -2.0f, -row.distance));
        EXPECT_EQ(vertices[18].position, vertices[2].position);
        EXPECT_EQ(vertices[20].position, vertices[0].position);
        EXPECT_FLOAT_EQ(vertices[12].u, 1.0f);
        EXPECT_FLOAT_EQ(vertices[12].v, 1.0f);
    }
}

TEST(FlareManager, DeletedEntriesAreReusedWithZeroBrightnessForEveryCamera)
{
    FlareManager flares;
    // The made-up address serves only as a key for the brightness arrays; there is no camera
    // behind it.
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

    // Deleting only marks the slot as unused, so flare 1 keeps its index. The next AddFlare takes
    // slot 0 again, and the one after that finds no free slot and appends index 2.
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
    // This ends the life of the manager reference taken above; the pointer getter reports null
    // again and does not create a new manager.
    DestroyFlareManager();
    EXPECT_EQ(GetFlareManagerPointer(), nullptr);
}
