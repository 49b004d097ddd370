/*
 * Exercises the debug drawing of GI data: the size at which a texture is shown, the textures made
 * for a system, the identities that tell when such a texture is out of date, and a view that steps
 * through mapped renderers. The system tests first write and map a precomputed room and run frames
 * through the manager, since the textures are built from its live data. Textures returned by the
 * create function are destroyed by the test that asked for them.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GI/GIDebugTextures.h"
#include "Runtime/GI/GIDebugView.h"
#include "Runtime/GI/Tests/RealtimeGITestSupport.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Ten points: ten small quads of one sample each.
GISceneDescription TenPoints()
{
    GISceneDescription scene;
    scene.systemGuid = Geo::GeoGuid{0x1111, 0x2222};
    scene.samplesPerSide = 1;
    for (int i = 0; i < 10; ++i)
        scene.quads.push_back(MakeGreyGISceneQuad(Vector3f(float(i), 0, 0), Vector3f(0, 0, 0.5f), Vector3f(0.5f, 0, 0), 0.5f));
    return scene;
}
} // namespace

TEST(GIDebugDrawing, TexturesKeepTheirShapeWithinTheScaledScreen)
{
    // Half of the 1024 × 768 screen is 512 × 384. The 2:1 texture meets the width limit first, and
    // 506 across gives 253 down.
    int width = 0, height = 0;
    GetGIDebugDrawSize(64, 32, 1024, 768, 0.5f, width, height);
    EXPECT_EQ(width, 506);
    EXPECT_EQ(height, 253);
    GetGIDebugDrawSize(64, 32, 1024, 768, 0.0f, width, height);
    EXPECT_EQ(width, 64) << "unscaled: the texture's own size";
    EXPECT_EQ(height, 32);
    // The tall case meets the height limit first: 90 down at a ratio of 1:10 gives 9 across.
    GetGIDebugDrawSize(10, 100, 200, 100, 1.0f, width, height);
    EXPECT_EQ(height, 90) << "the screen's height limits a tall texture";
    EXPECT_EQ(width, 9);
}

TEST_F(RealtimeGITest, DebugTexturesOfASystem)
{
    // The ten-point scene replaces the precompute before the files are written and mapped, since
    // the files must describe the scene that the manager loads.
    m_Precompute = PrecomputeGIScene(TenPoints());
    WriteRoomFiles();
    MapRoom(0, 0);
    EnlightenRuntimeManager& manager = UseGlobalManager();
    manager.ApplySceneMapping(m_Folder);
    Frame();
    Frame();

    int32_t width = 0, height = 0;
    // The size is 3 × 4, or 12 texels, for ten points. Indices 10 and 11 are left over and must
    // have alpha 0, while index 9, the first texel of the last row, holds the last point.
    ASSERT_TRUE(GetGIDebugTextureSize(kRoomGuid, kGIDebugInputLighting, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 4);
    Texture2D* lighting = CreateGIDebugTexture(kRoomGuid, kGIDebugInputLighting);
    ASSERT_NE(lighting, nullptr);
    EXPECT_STREQ(lighting->GetName(), "Orlen GI textype:7 (3x4)");
    std::vector<ColorRGBA32> texels(12);
    ASSERT_TRUE(lighting->GetPixels32(0, texels.data(), 12));
    EXPECT_EQ(texels[9].a, 255) << "point 9 is lit (alpha 1)";
    for (int i : {10, 11})
        EXPECT_EQ(texels[size_t(i)].a, 0) << "texel " << i << " has no point";
    DestroyObject(lighting);

    // The irradiance texture is the atlas's block at the system's offset.
    Texture2D* irradiance = CreateGIDebugTexture(kRoomGuid, kGIDebugIrradiance);
    ASSERT_NE(irradiance, nullptr);
    EXPECT_EQ(irradiance->GetDataWidth(), m_Precompute.system.outputWidth);
    EXPECT_EQ(irradiance->GetLightmapFormat(), 2);
    DestroyObject(irradiance);
    EXPECT_EQ(CreateGIDebugTexture(kRoomGuid, kGIDebugStaticUVs), nullptr) << "static UVs have no texture";
    EXPECT_EQ(CreateGIDebugTexture(Hash128(9, 9), kGIDebugIrradiance), nullptr);

    // An albedo update moves the albedo and emission identities only.
    const Hash128 albedo = GetGIDebugTextureIdentity(kRoomGuid, kGIDebugAlbedo);
    const Hash128 emission = GetGIDebugTextureIdentity(kRoomGuid, kGIDebugEmission);
    const Hash128 output[3] = {GetGIDebugTextureIdentity(kRoomGuid, kGIDebugIrradiance), GetGIDebugTextureIdentity(kRoomGuid, kGIDebugDirectionality),
                               GetGIDebugTextureIdentity(kRoomGuid, kGIDebugInputLighting)};
    manager.GetAlbedoQueue().InsertUnique(kRoomGuid);
    // The version is read before the update so that an upload during it can be noticed. Whether
    // one happens is not fixed, so the output checks compare against what took place instead of
    // expecting a particular outcome.
    const int32_t outputVersion = manager.GetOutputTextureVersion();
    manager.Update();
    // The flush has to come before the identities are read again, so that work handed over by the
    // update is finished.
    manager.GetUpdateManager()->Flush();
    EXPECT_NE(GetGIDebugTextureIdentity(kRoomGuid, kGIDebugAlbedo), albedo);
    EXPECT_NE(GetGIDebugTextureIdentity(kRoomGuid, kGIDebugEmission), emission);
    // The output identities move with uploaded output only.
    const bool uploaded = manager.GetOutputTextureVersion() != outputVersion;
    EXPECT_EQ(GetGIDebugTextureIdentity(kRoomGuid, kGIDebugIrradiance) != output[0], uploaded);
    EXPECT_EQ(GetGIDebugTextureIdentity(kRoomGuid, kGIDebugDirectionality) != output[1], uploaded);
    EXPECT_EQ(GetGIDebugTextureIdentity(kRoomGuid, kGIDebugInputLighting) != output[2], uploaded);
}

TEST_F(RealtimeGITest, DebugViewStepsThroughTheMappedRenderersAndWraps)
{
    GIDebugView view;
    // Stepping an empty list must leave the index at 0. Wrapping by a count of zero would
    // otherwise be a division by zero.
    view.Step(1);
    EXPECT_EQ(view.renderer, 0) << "no renderers: nothing chosen";
    EXPECT_EQ(view.index, 0);
    MapRoom();
    EnlightenSceneMapping& mapping = m_Settings->GetEnlightenSceneMapping();
    std::vector<int32_t> ids;
    for (const char* name : {"A", "B", "C"})
    {
        EnlightenRendererInformation entry;
        entry.renderer = m_Scene->Create(name).GetInstanceID();
        entry.systemId = 0;
        mapping.GetRenderers().push_back(entry);
        ids.push_back(entry.renderer);
    }
    // With three entries the index wraps both ways: 2 + 1 becomes 0, then 0 - 1 becomes 2, and 2 +
    // 7 = 9 becomes 0 again. A plain C++ remainder of -1 would stay negative, so the backward step
    // needs its own care.
    view.index = 2;
    view.Step(1);
    EXPECT_EQ(view.index, 0);
    EXPECT_EQ(view.renderer, ids[0]);
    // The view finds the guid through the entry's system id: 0 leads to the mapped room.
    EXPECT_EQ(view.systemGuid, kRoomGuid);
    view.Step(-1);
    EXPECT_EQ(view.index, 2);
    EXPECT_EQ(view.renderer, ids[2]);
    view.Step(7);
    EXPECT_EQ(view.index, 0);
}

TEST_F(RealtimeGITest, DebugViewMakesItsTextureOncePerIdentity)
{
    WriteRoomFiles();
    MapRoom();
    EnlightenRuntimeManager& manager = UseGlobalManager();
    manager.ApplySceneMapping(m_Folder);
    Frame();
    EnlightenRendererInformation entry;
    entry.renderer = m_Scene->Create("Renderer").GetInstanceID();
    m_Settings->GetEnlightenSceneMapping().GetRenderers().push_back(entry);

    ASSERT_TRUE(GIDebugViewExists()) << "made at start-up";
    GIDebugView view;
    // The room is loaded by now, so the missing texture is due to the missing choice of renderer
    // and not to missing data.
    view.Draw();
    EXPECT_EQ(view.texture, nullptr) << "no renderer chosen: nothing drawn";
    view.Step(1);
    view.textureType = kGIDebugIrradiance;
    view.filterMode = 2;
    view.Draw();
    Texture2D* first = view.texture;
    ASSERT_NE(first, nullptr);
    // Read after the first draw and compared after the second. If a draw left the view's filter
    // mode of 2 on the texture, the two values could differ.
    const int ownFilter = first->GetFilterMode();
    view.Draw();
    EXPECT_EQ(view.texture, first) << "the same system and type: the same texture";
    EXPECT_EQ(first->GetFilterMode(), ownFilter) << "the view's filter mode only while drawing";
    view.textureType = kGIDebugInputLighting;
    view.Draw();
    EXPECT_NE(view.texture, nullptr);
    // The pointer is cleared after the texture is destroyed so that the view does not keep the
    // address of a dead object.
    DestroyObject(view.texture);
    view.texture = nullptr;
}
