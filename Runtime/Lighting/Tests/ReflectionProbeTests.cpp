/*
 * Checks how reflection probes are chosen and blended for a renderer's bounds. Tests hand the
 * addresses of probes to the shared manager, call RebuildProbeData so that its arrays match, then
 * query GetBlendData and check the two entries and the blend factor. Where no probe applies, the
 * result is the default blend data, which itself falls back to the black cube. The probes are
 * locals, so a test that registers them takes them out again before they go out of scope. The
 * weighting arithmetic is also checked directly through ProbeBlendFactor and ProbeOverlapVolume.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// Cube probes without a game object sit at the origin: the box is the offset and size alone.
ReflectionProbe MakeCubeProbe(const Vector3f& center, const Vector3f& size, int importance)
{
    // The size is the full edge length, not half of it: a size of 4 ends up as box extents of 2.
    ReflectionProbe probe;
    probe.type = kReflectionProbeTypeCube;
    probe.mode = kReflectionProbeCustom;
    probe.boxOffset = center;
    probe.boxSize = size;
    probe.importance = importance;
    return probe;
}

// Takes half extents, unlike the probe helper: extents of 1 make a cube of edge 2 and volume 8.
AABB Box(const Vector3f& center, const Vector3f& extents) { return AABB(center, extents); }
} // namespace

TEST_F(RenderSettingsTest, AMissingDefaultReflectionIsTheBlackCube)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    // Stops the test on null, since the next checks dereference the black cube.
    ASSERT_NE(GetBlackCubeTexture(), nullptr);
    probes.SetDefaultReflection(0, 1.0f);
    EXPECT_EQ(probes.GetDefaultReflectionTexture(), GetBlackCubeTexture()->GetInstanceID());
    ExpectVectorNear(probes.GetDefaultReflectionHDRDecode(), Vector4f(1.0f, 0.01f, 0.0f, 0.0f));

    // An ID that names nothing falls back the same way.
    probes.SetDefaultReflection(987654, 2.0f);
    // The intensity of 2 is not applied to the fallback: the decode values below still start with
    // 1.
    EXPECT_EQ(probes.GetDefaultReflectionTexture(), GetBlackCubeTexture()->GetInstanceID());
    const ReflectionBlendData data = probes.GetDefaultBlendData();
    for (const ReflectionBlendEntry& entry : data.entries)
    {
        // Entries carry the texture ID, while GetDefaultReflectionTexture returns the object's
        // instance ID, so the two need different getters.
        EXPECT_EQ(entry.textureID, static_cast<int32_t>(GetBlackCubeTextureID()));
        ExpectVectorNear(entry.decodeValues, Vector4f(1.0f, 0.01f, 0.0f, 0.0f));
        // Infinite extents give the default no edge, and box projection stays off with them.
        EXPECT_TRUE(std::isinf(entry.boxExtents.x) && std::isinf(entry.boxExtents.y) && std::isinf(entry.boxExtents.z));
        EXPECT_EQ(entry.boxCenter, Vector3f(0, 0, 0));
        EXPECT_FLOAT_EQ(entry.boxProjection, 0.0f);
    }
    EXPECT_FLOAT_EQ(data.blendFactor, 0.0f);
}

TEST_F(RenderSettingsTest, AnExistingDefaultCubeGivesItsOwnTextureAndScaledDecode)
{
    Cubemap& cube = MakeObject<Cubemap>(kClassCubemap);
    ASSERT_TRUE(cube.InitTexture(4, 4, kTextureFormatRGBA32, 0, 1, -1, 0));
    cube.UploadTexture(false);
    ReflectionProbes& probes = *GetReflectionProbes();
    probes.SetDefaultReflection(cube.GetInstanceID(), 0.5f);
    EXPECT_EQ(probes.GetDefaultReflectionTexture(), cube.GetInstanceID());
    // Intensity scales the first component only: 0.5 gives 0.5, while 0.01 is the same as for the
    // fallback.
    ExpectVectorNear(probes.GetDefaultReflectionHDRDecode(), Vector4f(0.5f, 0.01f, 0.0f, 0.0f));
    EXPECT_EQ(probes.GetDefaultBlendData().entries[0].textureID, static_cast<int32_t>(cube.GetTextureID()));
    // If both cubes shared an ID, the check above could not tell the given cube from the fallback.
    EXPECT_NE(cube.GetTextureID(), GetBlackCubeTextureID());
}

TEST_F(RenderSettingsTest, ClearedBlendDataIsAllZeroBytes)
{
    ReflectionBlendData data;
    // The pattern makes a byte that Clear skips show up as 0xAB. Padding counts too, because other
    // tests compare whole structures with memcmp.
    std::memset(static_cast<void*>(&data), 0xAB, sizeof(data));
    data.Clear();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&data);
    for (size_t i = 0; i < sizeof(data); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(RenderSettingsTest, WithoutProbesEveryRendererGetsTheDefault)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    probes.SetDefaultReflection(0, 1.0f);
    const ReflectionBlendData defaultData = probes.GetDefaultBlendData();
    ReflectionBlendData out;
    // The comparison below is over raw bytes, so the output starts from a known state.
    out.Clear();
    for (int usage : {0, 1, 2, 3})
    {
        probes.GetBlendData(Box(Vector3f(1, 2, 3), Vector3f(1, 1, 1)), 0, usage, out);
        EXPECT_EQ(std::memcmp(&out, &defaultData, sizeof(out)), 0) << usage;
    }
}

TEST_F(RenderSettingsTest, CandidatesSortByImportanceThenOverlapThenDistance)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    // The centres lie 0.5 and 1 from the renderer's. In x the boxes span -1.5 to 2.5 and -3 to 1,
    // so both contain the renderer's -0.5 to 0.5 and overlap it by a volume of 1.
    ReflectionProbe near = MakeCubeProbe(Vector3f(0.5f, 0, 0), Vector3f(4, 4, 4), 1);
    ReflectionProbe far = MakeCubeProbe(Vector3f(-1.0f, 0, 0), Vector3f(4, 4, 4), 1);
    // The farther probe is registered first, so a result in registration order would fail the
    // checks below.
    probes.RegisterProbe(&far);
    probes.RegisterProbe(&near);
    probes.RebuildProbeData();
    ASSERT_EQ(probes.GetCubeBoxes().size(), 2u);

    // Both boxes cover the renderer's unit box fully: equal overlap, so the nearer centre leads.
    ReflectionBlendData out;
    probes.GetBlendData(Box(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), 0, 1, out);
    EXPECT_EQ(out.entries[0].boxCenter, Vector3f(0.5f, 0, 0));
    EXPECT_EQ(out.entries[1].boxCenter, Vector3f(-1.0f, 0, 0));
    // Equal importance, neither box inside the other: weight 0 / (weight 0 + weight 1).
    EXPECT_FLOAT_EQ(out.blendFactor, 0.5f);

    // A higher importance wins over a nearer centre.
    far.importance = 5;
    // The changed importance is brought into the manager's data by a rebuild before the next
    // query, just as after registering.
    probes.RebuildProbeData();
    probes.GetBlendData(Box(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), 0, 1, out);
    EXPECT_EQ(out.entries[0].boxCenter, Vector3f(-1.0f, 0, 0));
    EXPECT_FLOAT_EQ(out.blendFactor, 1.0f); // overlap 1 over a volume of 1

    probes.UnregisterProbe(&far);
    probes.UnregisterProbe(&near);
    // The rebuild after unregistering is what the empty box list is checked against.
    probes.RebuildProbeData();
    EXPECT_TRUE(probes.GetCubeBoxes().empty());
}

TEST_F(RenderSettingsTest, OneProbeBlendsWithTheDefaultByCoverageOnlyForUsageTwo)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    probes.SetDefaultReflection(0, 1.0f);
    // Covers the half x > 0 of the renderer's 2 × 2 × 2 box.
    ReflectionProbe probe = MakeCubeProbe(Vector3f(2, 0, 0), Vector3f(4, 4, 4), 1);
    probes.RegisterProbe(&probe);
    probes.RebuildProbeData();
    const ReflectionBlendData defaultData = probes.GetDefaultBlendData();
    ReflectionBlendData out;
    // The probe spans 0 to 4 in x and the renderer -1 to 1, so the overlap is 1 * 2 * 2 = 4 out of
    // a volume of 8. Usage 2 turns that into a weight of 0.5 and leaves the rest to the default in
    // the second entry.
    probes.GetBlendData(Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 2, out);
    EXPECT_FLOAT_EQ(out.blendFactor, 0.5f);
    EXPECT_EQ(std::memcmp(&out.entries[1], &defaultData.entries[1], sizeof(ReflectionBlendEntry)), 0);
    // Usage 1 does not blend with the default: a lone probe gets full weight although it covers
    // only half of the box.
    probes.GetBlendData(Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 1, out);
    EXPECT_FLOAT_EQ(out.blendFactor, 1.0f);
    // A box that misses the probe gets the default.
    probes.GetBlendData(Box(Vector3f(-10, 0, 0), Vector3f(1, 1, 1)), 0, 1, out);
    EXPECT_EQ(std::memcmp(&out, &defaultData, sizeof(out)), 0);
    probes.UnregisterProbe(&probe);
}

TEST_F(RenderSettingsTest, ABoxProjectedEntryGrowsToContainTheRenderer)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe probe = MakeCubeProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2), 1);
    probe.boxProjection = true;
    probes.RegisterProbe(&probe);
    probes.RebuildProbeData();
    ReflectionBlendData out;
    // The renderer spans 0.5 to 2.5 in x and the probe -1 to 1. They overlap, so the probe is
    // picked, but the renderer sticks out and the projected box has to grow.
    probes.GetBlendData(Box(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), 0, 1, out);
    EXPECT_FLOAT_EQ(out.entries[0].boxProjection, 1.0f);
    // x from -1 (the probe) to 2.5 (the renderer); y and z already contain it.
    EXPECT_FLOAT_EQ(out.entries[0].boxCenter.x, 0.75f);
    EXPECT_FLOAT_EQ(out.entries[0].boxExtents.x, 1.75f);
    EXPECT_FLOAT_EQ(out.entries[0].boxExtents.y, 1.0f);
    probes.UnregisterProbe(&probe);
}

TEST_F(RenderSettingsTest, BlendFactorRules)
{
    // Arguments below are importance and box of the first probe, the same for the second, the
    // renderer's bounds, the usage, and the two overlap volumes. The overlaps are passed in, not
    // derived from the boxes.
    const AABB bounds = Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)); // volume 8
    const AABB big = Box(Vector3f(0, 0, 0), Vector3f(5, 5, 5));
    const AABB small = Box(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    const AABB beside = Box(Vector3f(3, 0, 0), Vector3f(2, 2, 2));
    // The first probe is more important, so its coverage decides: 4 / 8.
    EXPECT_FLOAT_EQ(ProbeBlendFactor(2, big, 1, small, bounds, 1, 4.0f, 2.0f), 0.5f);
    // The second is more important, so it takes its coverage and the first gets the rest: 1 - 2 /
    // 8.
    EXPECT_FLOAT_EQ(ProbeBlendFactor(1, big, 2, small, bounds, 1, 4.0f, 2.0f), 0.75f);
    // On equal importance a box inside the other acts as the more important one. Here that is the
    // first: 4 / 8.
    EXPECT_FLOAT_EQ(ProbeBlendFactor(1, small, 1, big, bounds, 1, 4.0f, 2.0f), 0.5f);
    // Now the second box is the inner one: 1 - 2 / 8.
    EXPECT_FLOAT_EQ(ProbeBlendFactor(1, big, 1, small, bounds, 1, 4.0f, 2.0f), 0.75f);
    // The boxes span -2 to 2 and 1 to 5 in x, so neither contains the other and the overlaps share
    // the weight: 3 / (3 + 1).
    EXPECT_FLOAT_EQ(ProbeBlendFactor(1, small, 1, beside, bounds, 1, 3.0f, 1.0f), 0.75f);
    // Importance -1 stands for no second probe. With usage 2 the coverage would be 16 / 8 = 2,
    // which is clamped to 1.
    EXPECT_FLOAT_EQ(ProbeBlendFactor(1, small, -1, AABB(), bounds, 2, 16.0f, 0.0f), 1.0f);
    // With usage 1 the coverage of 2 / 8 is ignored and the lone probe gets 1.
    EXPECT_FLOAT_EQ(ProbeBlendFactor(1, small, -1, AABB(), bounds, 1, 2.0f, 0.0f), 1.0f);
    // Separated boxes give -1 and not 0, which keeps a miss apart from boxes that merely touch.
    EXPECT_FLOAT_EQ(ProbeOverlapVolume(small, Box(Vector3f(10, 0, 0), Vector3f(1, 1, 1))), -1.0f);
    // These boxes meet at x = 2, so the true volume is 0, but the result is a tiny positive number
    // and the touching probe still counts as overlapping.
    EXPECT_FLOAT_EQ(ProbeOverlapVolume(small, Box(Vector3f(3, 0, 0), Vector3f(1, 1, 1))), 1e-5f);
}

TEST_F(RenderSettingsTest, ProbeTexturesByModeAndUnknownModesAreReported)
{
    ReflectionProbe probe;
    probe.bakedTexture = PPtr<Texture>(11);
    probe.customTexture = PPtr<Texture>(12);
    probe.mode = kReflectionProbeBaked;
    // The stored ID comes back as it is; whether it names a texture does not matter at this point.
    EXPECT_EQ(probe.GetTexture(), 11);
    probe.mode = kReflectionProbeCustom;
    EXPECT_EQ(probe.GetTexture(), 12);
    probe.mode = kReflectionProbeRealtime;
    // Realtime mode uses neither of the two references set above.
    EXPECT_EQ(probe.GetTexture(), GetBlackCubeTexture()->GetInstanceID());
    // The capture has to exist before the call whose message it counts.
    LogCapture log;
    probe.mode = 7;
    EXPECT_EQ(probe.GetTexture(), 0);
    EXPECT_EQ(log.Count("Unknown probe mode: 7"), 1);

    // In a cube slot a texture that does not resolve is the black cube.
    ReflectionProbes& probes = *GetReflectionProbes();
    // Baked mode points at ID 11 again, which names no texture here.
    probe.mode = kReflectionProbeBaked;
    probes.RegisterProbe(&probe);
    probes.RebuildProbeData();
    // Guards the indexing of the first slot below.
    ASSERT_EQ(probe.slotIndex, 0);
    EXPECT_EQ(probes.GetCubeData()[0].textureID, static_cast<int32_t>(GetBlackCubeTextureID()));
    ExpectVectorNear(probes.GetCubeData()[0].decodeValues, Vector4f(1.0f, 0.01f, 0.0f, 0.0f));
    probes.UnregisterProbe(&probe);
}

TEST_F(RenderSettingsTest, RenderersWithoutProbeUsageTakeTheGivenDefaultWithoutASearch)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe probe = MakeCubeProbe(Vector3f(0, 0, 0), Vector3f(4, 4, 4), 1);
    probes.RegisterProbe(&probe);
    probes.RebuildProbeData();
    ReflectionBlendData given;
    given.Clear();
    // The odd weight marks the given data: a search would find the covering probe and return 1
    // instead.
    given.blendFactor = 0.25f;
    ProbeTestRenderer renderer;
    ReflectionBlendData out;
    GetRendererReflectionBlendData(renderer, Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), given, out);
    EXPECT_EQ(std::memcmp(&out, &given, sizeof(out)), 0);
    // With a usage the manager searches its probes instead.
    renderer.SetReflectionProbeUsage(1);
    GetRendererReflectionBlendData(renderer, Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), given, out);
    EXPECT_FLOAT_EQ(out.blendFactor, 1.0f);
    // The probe's size of 4 gives extents of 2, which shows that the entry came from the probe and
    // not from the given data.
    EXPECT_EQ(out.entries[0].boxExtents, Vector3f(2, 2, 2));
    probes.UnregisterProbe(&probe);
}

TEST_F(RenderSettingsTest, AProbeOnTheAnchorIsTheOnlyCandidateWithFullWeight)
{
    // Declared before the probes, the scene is destroyed after them, so their transform pointers
    // do not outlive it.
    SceneBuilder scene;
    Transform& anchor = SceneBuilder::TransformOf(scene.Create("Anchor"));
    anchor.SetPosition(Vector3f(50, 0, 0));
    ReflectionProbes& probes = *GetReflectionProbes();
    // The renderer sits inside the big probe; the anchor's own small probe is far away.
    ReflectionProbe big = MakeCubeProbe(Vector3f(0, 0, 0), Vector3f(20, 20, 20), 9);
    ReflectionProbe own = MakeCubeProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2), 1);
    // With a transform the box moves along with it: offset 0 now means a centre at x = 50.
    own.transform = &anchor;
    probes.RegisterProbe(&big);
    probes.RegisterProbe(&own);
    probes.RebuildProbeData();
    ReflectionBlendData out;
    // The own probe spans 49 to 51 and does not touch the renderer, and the big one has importance
    // 9 and full coverage. The anchor's ID still wins over both overlap and importance, and usage
    // 2 does not blend the default in.
    probes.GetBlendData(Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), anchor.GetInstanceID(), 2, out);
    EXPECT_EQ(out.entries[0].boxCenter, Vector3f(50, 0, 0));
    EXPECT_EQ(out.entries[0].probePosition, Vector3f(50, 0, 0));
    EXPECT_FLOAT_EQ(out.blendFactor, 1.0f);

    // Without a probe of its own the anchor moves the bounds: the big probe no longer covers them.
    probes.UnregisterProbe(&own);
    probes.RebuildProbeData();
    // Moved to the anchor, the bounds span 49 to 51 in x, while the big probe ends at 10, so no
    // candidate is left.
    probes.GetBlendData(Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), anchor.GetInstanceID(), 1, out);
    const ReflectionBlendData defaultData = probes.GetDefaultBlendData();
    EXPECT_EQ(std::memcmp(&out, &defaultData, sizeof(out)), 0);
    probes.UnregisterProbe(&big);
}

TEST_F(RenderSettingsTest, SlotTexturesAndCardEntries)
{
    SceneBuilder scene;
    Transform& cardTransform = SceneBuilder::TransformOf(scene.Create("Card"));
    cardTransform.SetPosition(Vector3f(1, 2, 3));
    // The y scale lies below the lower limit of 0.01, so its axis becomes 1 / 0.01 = 100 and not
    // 1000; x becomes 1 / 2.
    cardTransform.SetLocalScale(Vector3f(2, 0.001f, 1));
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe cube = MakeCubeProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2), 1);
    ReflectionProbe card;
    card.type = kReflectionProbeTypeCard;
    card.transform = &cardTransform;
    ReflectionProbe other;
    other.type = 5; // neither cube nor card: slot 0, nothing appended
    probes.RegisterProbe(&cube);
    probes.RegisterProbe(&card);
    probes.RegisterProbe(&other);
    probes.RebuildProbeData();
    ASSERT_EQ(probes.GetCubeData().size(), 1u);
    ASSERT_EQ(probes.GetCardData().size(), 1u);
    // Zero is a valid cube slot as well, so the index alone does not show whether a probe has an
    // entry; its type does.
    EXPECT_EQ(other.slotIndex, 0);
    EXPECT_EQ(probes.GetCardTransforms()[0].position, Vector3f(1, 2, 3));
    EXPECT_EQ(probes.GetCardTransforms()[0].axisZ, Vector3f(0, 0, 1));
    // Axes divided by the lossy scale, at least 0.01.
    EXPECT_EQ(probes.GetCardData()[0].axisX, Vector3f(0.5f, 0, 0));
    EXPECT_EQ(probes.GetCardData()[0].axisY, Vector3f(0, 100.0f, 0));
    // A card without a texture falls back to the plain black texture, not to the black cube.
    EXPECT_EQ(probes.GetCardData()[0].textureID, static_cast<int32_t>(GetBlackTextureID()));

    Cubemap& texture = MakeObject<Cubemap>(kClassCubemap);
    ASSERT_TRUE(texture.InitTexture(4, 4, kTextureFormatRGBA32, 0, 1, -1, 0));
    texture.UploadTexture(false);
    cube.intensity = 3.0f;
    // The slot is updated in place: the new intensity reaches the decode values without a rebuild.
    probes.SetProbeSlotTexture(cube, &texture);
    EXPECT_EQ(probes.GetCubeData()[0].textureID, static_cast<int32_t>(texture.GetTextureID()));
    ExpectVectorNear(probes.GetCubeData()[0].decodeValues, Vector4f(3.0f, 0.01f, 0, 0));
    // With null the intensity of 3 is dropped along with the texture, and the decode values return
    // to those of the fallback.
    probes.SetProbeSlotTexture(cube, nullptr);
    EXPECT_EQ(probes.GetCubeData()[0].textureID, static_cast<int32_t>(GetBlackCubeTextureID()));
    ExpectVectorNear(probes.GetCubeData()[0].decodeValues, Vector4f(1.0f, 0.01f, 0, 0));
    probes.SetProbeSlotTexture(card, &texture);
    EXPECT_EQ(probes.GetCardData()[0].textureID, static_cast<int32_t>(texture.GetTextureID()));
    probes.UnregisterProbe(&cube);
    probes.UnregisterProbe(&card);
    probes.UnregisterProbe(&other);
}
