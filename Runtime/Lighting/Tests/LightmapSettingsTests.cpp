/*
 * Exercises the lightmap settings of a scene, from their stored form to what happens to them as
 * scenes come and go. The fixture registers the scene callbacks and puts one settings object in
 * the manager slot, where free functions such as GetLightmapCount find it. The storage tests send
 * one set of distinct values through writing, three ways of reading and the ID remap. The scene
 * tests append, merge and remove lightmaps, by direct calls or by invoking the callbacks, and
 * check that the list, the per-scene ranges and the renderers' indices still agree. Indices 0xFFFE
 * and 0xFFFF on a renderer mean no lightmap and must come through a shift unchanged.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/Lightmaps.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Runtime/Lighting/Tests/StoredTreeTestSupport.h"
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/RecordingModules.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

namespace
{
// Lightmap settings made from code, the scene-load callbacks registered, one settings object in
// slot 23 as the current scene's.
class LightmapSettingsTest : public RenderSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, because the settings object is made
        // on top of what it provides.
        RenderSettingsTest::SetUp();
        LightmapSettings::InitializeClass();
        m_Current = &MakeLightmapSettings();
        SetManagerInSlot(kLightmapSettingsSlot, m_Current);
    }
    void TearDown() override
    {
        // The slot is emptied before the callbacks and the base fixture go, so nothing run during
        // the rest of the teardown finds m_Current through it.
        SetManagerInSlot(kLightmapSettingsSlot, nullptr);
        LightmapSettings::CleanupClass();
        RenderSettingsTest::TearDown();
    }
    LightmapSettings& MakeLightmapSettings()
    {
        // Reset gives the defaults the tests count on, among them lightmaps mode 1 and realtime
        // lightmaps switched on.
        auto& settings = MakeObject<LightmapSettings>(kClassLightmapSettings);
        settings.Reset();
        return settings;
    }
    // Makes entries with two consecutive instance IDs each: from 5000, entry 0 holds 5000 and
    // 5001, entry 1 holds 5002 and 5003. No texture is made for these IDs, so the entries count
    // and shift like real ones but resolve to no texture. A second scene passes 6000 to keep its
    // entries recognisable after a removal.
    static dynamic_array<LightmapData> Lightmaps(int count, int firstID = 5000)
    {
        dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
        for (int i = 0; i < count; ++i)
        {
            LightmapData data;
            data.m_Lightmap = PPtr<Texture2D>(firstID + 2 * i);
            data.m_IndirectLightmap = PPtr<Texture2D>(firstID + 2 * i + 1);
            lightmaps.push_back(data);
        }
        return lightmaps;
    }
    // The baked index points into the lightmap list and the realtime index into the system atlases
    // of the scene mapping, so a merge shifts the two by different amounts.
    Renderer& MakeRenderer(uint16_t baked, uint16_t realtime)
    {
        auto& renderer = MakeObject<Renderer>(kClassMeshRenderer);
        renderer.SetLightmapIndex(baked);
        renderer.SetLightmapIndexDynamic(realtime);
        return renderer;
    }

    // The tests change this object directly, while the static callbacks and the free functions
    // reach the same object through the slot.
    LightmapSettings* m_Current = nullptr;
};

// Every stored field away from its default.
void MakeDistinct(LightmapSettings& settings)
{
    EnlightenSceneMapping& mapping = settings.GetEnlightenSceneMapping();
    EnlightenRendererInformation renderer;
    // The instance IDs rise in stored order, 9100, 9200, 9300 and 9301, which lets the remap test
    // tell the visits apart by number alone.
    renderer.renderer = 9100;
    // Four different powers of two are exact in a float, so swapped components would show and
    // rounding can't blur the comparison.
    renderer.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.25f, 0.125f, 0.0625f);
    renderer.systemId = 0;
    // The hashes get their non-zero byte at different places, here 3 and further down 0, 15 and 8,
    // so a hash read from a wrong offset or with its bytes reversed doesn't compare equal.
    renderer.instanceHash.bytes[3] = 7;
    mapping.GetRenderers().push_back(renderer);
    EnlightenSystemInformation system;
    // The indices fit together: system 0 covers the one renderer at index 0 and lies in atlas 0,
    // and the renderer names system 0 in turn.
    system.rendererIndex = 0;
    system.rendererSize = 1;
    system.atlasIndex = 0;
    system.atlasOffsetX = 16;
    system.atlasOffsetY = 32;
    system.inputSystemHash.bytes[0] = 1;
    system.radiositySystemHash.bytes[15] = 2;
    mapping.GetSystems().push_back(system);
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = 128;
    atlas.atlasHash.bytes[8] = 3;
    mapping.GetSystemAtlases().push_back(atlas);
    EnlightenTerrainChunksInformation chunks;
    chunks.firstSystemId = 0;
    chunks.numChunksInX = 2;
    chunks.numChunksInY = 3;
    mapping.GetTerrainChunks().push_back(chunks);
    settings.m_LightProbes = PPtr<LightProbes>(9200);
    LightmapData lightmap;
    lightmap.m_Lightmap = PPtr<Texture2D>(9300);
    lightmap.m_IndirectLightmap = PPtr<Texture2D>(9301);
    settings.m_Lightmaps.push_back(lightmap);
    // Any mode but the default 1 would do here; 2 also appears in the version test, where older
    // data turns it into 1.
    settings.m_LightmapsMode = 2;
    settings.m_GISettings.m_BounceScale = 2.0f;
    settings.m_GISettings.m_IndirectOutputScale = 3.0f;
    settings.m_GISettings.m_AlbedoBoost = 4.0f;
    settings.m_GISettings.m_TemporalCoherenceThreshold = 5.0f;
    settings.m_GISettings.m_EnvironmentLightingMode = 1;
    // The realtime switch keeps its default of on, so the two neighbouring switches differ and a
    // read that mixed them up would be noticed.
    settings.m_GISettings.m_EnableBakedLightmaps = false;
    settings.m_RuntimeCPUUsage = 75;
}

// Samples the values set by MakeDistinct, mostly the last field or a late byte of an element,
// which comes out wrong if anything before it was misread. The size assertions guard the indexing
// after them. A failed assertion leaves this helper but not the calling test, so the caller still
// goes on to its own checks.
void ExpectDistinct(const LightmapSettings& settings)
{
    const EnlightenSceneMapping& mapping = settings.GetEnlightenSceneMapping();
    ASSERT_EQ(mapping.GetRenderers().size(), 1u);
    EXPECT_EQ(mapping.GetRenderers()[0].renderer, 9100);
    EXPECT_FLOAT_EQ(mapping.GetRenderers()[0].dynamicLightmapSTInSystem.w, 0.0625f);
    EXPECT_EQ(mapping.GetRenderers()[0].instanceHash.bytes[3], 7);
    ASSERT_EQ(mapping.GetSystems().size(), 1u);
    EXPECT_EQ(mapping.GetSystems()[0].atlasOffsetY, 32);
    EXPECT_EQ(mapping.GetSystems()[0].radiositySystemHash.bytes[15], 2);
    ASSERT_EQ(mapping.GetSystemAtlases().size(), 1u);
    EXPECT_EQ(mapping.GetSystemAtlases()[0].atlasSize, 128);
    ASSERT_EQ(mapping.GetTerrainChunks().size(), 1u);
    EXPECT_EQ(mapping.GetTerrainChunks()[0].numChunksInY, 3);
    // The renderer index is rebuilt by the read.
    ASSERT_NE(mapping.FindRenderer(9100), nullptr);
    EXPECT_EQ(mapping.FindRenderer(9100)->systemId, 0);
    EXPECT_EQ(settings.m_LightProbes.GetInstanceID(), 9200);
    ASSERT_EQ(settings.m_Lightmaps.size(), 1u);
    EXPECT_EQ(settings.m_Lightmaps[0].m_IndirectLightmap.GetInstanceID(), 9301);
    EXPECT_EQ(settings.m_LightmapsMode, 2);
    EXPECT_FLOAT_EQ(settings.m_GISettings.m_TemporalCoherenceThreshold, 5.0f);
    EXPECT_EQ(settings.m_GISettings.m_EnvironmentLightingMode, 1);
    EXPECT_FALSE(settings.m_GISettings.m_EnableBakedLightmaps);
    EXPECT_TRUE(settings.m_GISettings.m_EnableRealtimeLightmaps);
    EXPECT_EQ(settings.m_RuntimeCPUUsage, 75);
}


} // namespace

// Pins the stored layout three ways: by the names and types in the tree, by the byte counts, and
// by walking the bytes with the tree. A field added, renamed or moved in the transfer code has to
// be matched here, and existing data then needs a version step.
TEST_F(LightmapSettingsTest, TheStoredFormIsVersionFiveWithTheMappingFirst)
{
    LightmapSettings& settings = MakeLightmapSettings();
    TypeTree tree;
    BuildTypeTreeOfObject(settings, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "LightmapSettings");
    EXPECT_EQ(tree.Root().GetNode()->version, 5);
    // Each string is a field's name and its type. Comparing whole vectors makes the order part of
    // the check, which matters because a linear read takes the fields by position.
    const std::vector<std::string> fields = {"m_EnlightenSceneMapping EnlightenSceneMapping", "m_LightProbes PPtr<LightProbes>",
                                             "m_Lightmaps vector", "m_LightmapsMode int", "m_GISettings GISettings",
                                             "m_RuntimeCPUUsage int"};
    EXPECT_EQ(StoredChildrenOf(tree.Root()), fields);
    const TypeTreeIterator mapping = StoredChildNamed(tree.Root(), "m_EnlightenSceneMapping");
    const std::vector<std::string> arrays = {"m_Renderers vector", "m_Systems vector", "m_SystemAtlases vector", "m_TerrainChunks vector"};
    EXPECT_EQ(StoredChildrenOf(mapping), arrays);
    // A vector is stored as a node with an Array child whose data child describes one element, so
    // it takes three steps to get from the field to its element type.
    const TypeTreeIterator rendererElement = StoredChildNamed(StoredChildNamed(StoredChildNamed(mapping, "m_Renderers"), "Array"), "data");
    EXPECT_STREQ(rendererElement.Type(), "EnlightenRendererInformation");
    const std::vector<std::string> rendererFields = {"renderer PPtr<Object>", "dynamicLightmapSTInSystem Vector4f", "systemId int",
                                                     "instanceHash Hash128"};
    EXPECT_EQ(StoredChildrenOf(rendererElement), rendererFields);
    // Tests this one bit and leaves the node's other flags open.
    EXPECT_NE(StoredChildNamed(rendererElement, "dynamicLightmapSTInSystem").GetNode()->metaFlags & 0x200000u, 0u);
    const TypeTreeIterator gi = StoredChildNamed(tree.Root(), "m_GISettings");
    EXPECT_EQ(gi.GetNode()->version, 2);
    // The seven are four floats, the environment mode and two switches.
    EXPECT_EQ(StoredChildrenOf(gi).size(), 7u);
    EXPECT_STREQ(StoredChildNamed(gi, "m_EnvironmentLightingMode").Type(), "unsigned int");
    EXPECT_STREQ(StoredChildNamed(StoredChildNamed(StoredChildNamed(tree.Root(), "m_Lightmaps"), "Array"), "data").Type(), "LightmapData");

    // Empty: four zero counts, the probes' reference, a zero count, then the rest.
    const std::vector<uint8_t> empty = WriteObjectStream(settings);
    // That makes 64 bytes. The 24 are the GI settings: 16 for the floats, 4 for the mode and 4
    // that the two switches share with their padding.
    EXPECT_EQ(empty.size(), 16u + 12u + 4u + 4u + 24u + 4u);
    MakeDistinct(settings);
    const std::vector<uint8_t> bytes = WriteObjectStream(settings);
    // One renderer (12 + 16 + 4 + 16), system (20 + 32), atlas (4 + 16 + 4), chunk (12), lightmap (24).
    EXPECT_EQ(bytes.size(), empty.size() + 48u + 52u + 24u + 12u + 24u);
    // The walk steps through the bytes as the tree describes them and returns where it stopped.
    // Ending exactly at 64 + 160 = 224 shows that the tree and the written stream agree, padding
    // included.
    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    EXPECT_EQ(walk.Walk(tree.Root(), 0), bytes.size());
}

TEST_F(LightmapSettingsTest, EveryReadKindGivesBackTheSameBytes)
{
    LightmapSettings& source = MakeLightmapSettings();
    MakeDistinct(source);
    const StoredObject stored = StoreObject(source);
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    // Without this check a swap that changed nothing would let the swapped read pass while proving
    // nothing.
    ASSERT_NE(swapped, stored.bytes);
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        // A new target for each kind, since values left by an earlier read would hide a field that
        // a later one skips.
        LightmapSettings& target = MakeLightmapSettings();
        // Kind 0 reads by position, kind 1 does so while swapping byte order, and kind 2 matches
        // fields through the stored tree. The two linear reads return the bytes they consumed, so
        // a short or long read fails even if the values look right.
        if (kind == 0)
            EXPECT_EQ(ReadObjectStream<LinearRead>(target, stored.bytes), stored.bytes.size());
        else if (kind == 1)
            EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(target, swapped, kTransferSwapByteOrder), swapped.size());
        else
            ReadStoredObject(target, stored.tree, stored.bytes);
        ExpectDistinct(target);
        // Writing the target out again covers the fields that ExpectDistinct doesn't sample.
        EXPECT_EQ(WriteObjectStream(target), stored.bytes);
    }
}

TEST_F(LightmapSettingsTest, TheRemapPassVisitsRenderersThenProbesThenLightmaps)
{
    LightmapSettings& settings = MakeLightmapSettings();
    MakeDistinct(settings);
    RecordingRemapFunctor functor;
    // One ID gets a replacement. The functor also records the IDs it is shown, so the test sees
    // both the order of the visits and, below, that the new value lands in the renderer entry.
    functor.mapping.push_back({9100, 4100});
    RemapObject(settings, functor, true);
    ASSERT_EQ(functor.visits.size(), 4u);
    EXPECT_EQ(functor.visits[0].instanceID, 9100);
    EXPECT_EQ(functor.visits[1].instanceID, 9200);
    EXPECT_EQ(functor.visits[2].instanceID, 9300);
    EXPECT_EQ(functor.visits[3].instanceID, 9301);
    EXPECT_EQ(settings.GetEnlightenSceneMapping().GetRenderers()[0].renderer, 4100);
}

TEST_F(LightmapSettingsTest, OlderStoredVersionsAreConverted)
{
    struct Case
    {
        int16_t version;
        int expectedMode;
        bool baked, realtime;
    };
    // Stored: mode 2, baked off, realtime on.
    const Case cases[] = {{5, 2, false, true}, {4, 2, false, true}, {3, 1, false, true}, {1, 1, true, false}};
    LightmapSettings& source = MakeLightmapSettings();
    source.m_LightmapsMode = 2;
    source.m_GISettings.m_EnableBakedLightmaps = false;
    const StoredObject stored = StoreObject(source);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // A copy of the same data with nothing but the root's version number changed, so any
        // difference in the result comes from the conversion and not from the bytes.
        StoredObject old = stored;
        old.tree.NodeAt(0).version = c.version;
        LightmapSettings& target = MakeLightmapSettings();
        ReadStoredObject(target, old.tree, old.bytes);
        EXPECT_EQ(target.m_LightmapsMode, c.expectedMode);
        EXPECT_EQ(target.m_GISettings.m_EnableBakedLightmaps, c.baked);
        EXPECT_EQ(target.m_GISettings.m_EnableRealtimeLightmaps, c.realtime);
    }
}

TEST_F(LightmapSettingsTest, VersionOneGISettingsTakeTheEnvironmentModeFromTheDynamicSwitch)
{
    LightmapSettings& source = MakeLightmapSettings();
    source.m_GISettings.m_EnvironmentLightingMode = 0;
    const StoredObject stored = StoreObject(source);
    // Stored as version 1, with and without the former switch in place of the mode.
    struct Case
    {
        bool hasSwitch;
        uint32_t storedValue;
        int expected;
    };
    // The mode is the inverse of the old switch: 0 gives 1 and 1 gives 0. With no field of that
    // name the result is 0, whatever the target held before.
    for (const Case& c : {Case{true, 0, 1}, Case{true, 1, 0}, Case{false, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.hasSwitch << " " << c.storedValue);
        StoredObject old = stored;
        TypeTreeIterator oldGI = StoredChildNamed(old.tree.Root(), "m_GISettings");
        // The version is lowered on the GI node alone. The root stays at version 5, which keeps
        // the conversions of the outer settings out of this test.
        old.tree.NodeAt(oldGI.GetIndex()).version = 1;
        TypeTreeIterator mode = StoredChildNamed(oldGI, "m_EnvironmentLightingMode");
        // Renaming the node keeps its type and size, so the bytes after it are still found at the
        // same place.
        old.tree.SetNameString(mode, c.hasSwitch ? "m_DynamicEnv" : "m_Unrelated");
        // The mode's four bytes (the settings' last 24 bytes but the switches, before the CPU usage)
        // now hold the switch.
        const size_t offset = old.bytes.size() - 4 - 24 + 16;
        // The default settings take 64 bytes, so the offset is 64 - 4 - 24 + 16 = 52, just past
        // the four floats.
        std::memcpy(old.bytes.data() + offset, &c.storedValue, 4);
        LightmapSettings& target = MakeLightmapSettings();
        // No case expects 5, so a read that left the target's mode untouched would fail in all
        // three.
        target.m_GISettings.m_EnvironmentLightingMode = 5;
        ReadStoredObject(target, old.tree, old.bytes);
        EXPECT_EQ(target.m_GISettings.m_EnvironmentLightingMode, c.expected);
    }
}

TEST_F(LightmapSettingsTest, AppendingAndRemovingScenesKeepsTheRangesAndTheShifts)
{
    LightmapSettings& settings = *m_Current;
    // Scene 1 takes indices 0 and 1 and scene 2 takes 2 to 4. A range starts where the list ended
    // before its append.
    EXPECT_TRUE(settings.AppendLightmaps(1, Lightmaps(2)));
    EXPECT_TRUE(settings.AppendLightmaps(2, Lightmaps(3, 6000)));
    ASSERT_EQ(settings.m_LightmapSceneRanges.size(), 2u);
    EXPECT_EQ(settings.m_LightmapSceneRanges[1].firstIndex, 2);
    EXPECT_EQ(settings.m_LightmapSceneRanges[1].count, 3);
    EXPECT_EQ(GetLightmapCount(), 5);
    // Unresolved textures stand as the black texture.
    ASSERT_EQ(settings.GetLightmapTextureIDs().size(), 5u);
    EXPECT_EQ(settings.GetLightmapTextureIDs()[4].indirectLightmap, GetBlackTextureID());

    // The shift tells the caller which renderers to fix: indices from 2 on, the first past the
    // removed range, move by -2. The remaining range slides to 0 in step, and the entry with ID
    // 6000 becomes entry 0.
    const LightmapIndexShift shift = settings.RemoveSceneLightmaps(1);
    EXPECT_EQ(shift.firstIndex, 2);
    EXPECT_EQ(shift.delta, -2);
    ASSERT_EQ(settings.m_Lightmaps.size(), 3u);
    EXPECT_EQ(settings.m_Lightmaps[0].m_Lightmap.GetInstanceID(), 6000);
    EXPECT_EQ(settings.m_LightmapSceneRanges[0].firstIndex, 0);
    // The last scene: nothing follows, nothing shifts; an unknown scene likewise.
    for (int32_t handle : {2, 7})
    {
        // A first index of -1 with a delta of 0 stands for no shift. Scene 2 is the last range by
        // now and scene 7 was never appended.
        const LightmapIndexShift none = settings.RemoveSceneLightmaps(handle);
        EXPECT_EQ(none.firstIndex, -1);
        EXPECT_EQ(none.delta, 0);
    }
    EXPECT_TRUE(settings.m_Lightmaps.empty());

    Renderer& renderer = MakeRenderer(4, 0xFFFE);
    // The first shift is for the baked index and the second for the realtime one. Baked 4 is at or
    // past 2 and becomes 4 - 2 = 2. The realtime shift starts at 0 and would take in 0xFFFE too,
    // and adding 5 in 16 bits would wrap it to 3, a valid-looking index, so the none values have
    // to be left out.
    ShiftRendererLightmapIndices(renderer, LightmapIndexShift{2, -2}, LightmapIndexShift{0, 5});
    EXPECT_EQ(renderer.GetLightmapIndex(), 2);
    EXPECT_EQ(renderer.GetLightmapIndexDynamic(), 0xFFFE) << "none stays none";
}

TEST_F(LightmapSettingsTest, TheLightmapLimitRefusesAnAppendWithAnError)
{
    LightmapSettings& settings = *m_Current;
    // Exactly the limit is still accepted. The highest index is then 65532, or 0xFFFC, which stays
    // clear of the none values 0xFFFE and 0xFFFF.
    EXPECT_TRUE(settings.AppendLightmaps(1, Lightmaps(65533)));
    LogCapture capture;
    // A refusal leaves both the list and the ranges as they were, so the caller can carry on with
    // the scenes it has.
    EXPECT_FALSE(settings.AppendLightmaps(2, Lightmaps(1)));
    EXPECT_TRUE(capture.Contains("Can't append 1 lightmaps, since that would exceed the 65533 lightmaps limit. "));
    EXPECT_EQ(settings.m_Lightmaps.size(), 65533u);
    EXPECT_EQ(settings.m_LightmapSceneRanges.size(), 1u);
}

TEST_F(LightmapSettingsTest, AnAdditiveLoadMergesTheLoadedSettingsAndShiftsItsRenderers)
{
    m_Current->AppendLightmaps(1, Lightmaps(2));
    // One atlas in the current mapping is what pushes the loaded renderer's realtime index from 0
    // to 1. Without it that index would stay the same and the check would show nothing.
    m_Current->GetEnlightenSceneMapping().GetSystemAtlases().push_back(EnlightenSystemAtlasInformation());
    LightmapSettings& loaded = MakeLightmapSettings();
    loaded.m_Lightmaps = Lightmaps(3, 6000);
    // The current settings hold mode 1 from Reset, so this difference brings the warning, and the
    // current mode wins.
    loaded.m_LightmapsMode = 0;
    LightProbes& probes = MakeObject<LightProbes>(kClassLightProbes);
    loaded.m_LightProbes = PPtr<LightProbes>(&probes);
    Renderer& lit = MakeRenderer(1, 0);
    Renderer& unlit = MakeRenderer(0xFFFF, 0xFFFF);
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    // The queue stands for the objects of the loaded scene. The callback takes both the settings
    // to merge and the renderers to shift from it.
    for (Object* object : {static_cast<Object*>(&loaded), static_cast<Object*>(&lit), static_cast<Object*>(&unlit)})
        queue.Add(*object);
    // Read now, because the merge destroys the loaded settings and the object can't be asked
    // afterwards.
    const int loadedID = loaded.GetInstanceID();
    // The callback takes over the destruction of the loaded settings, so the fixture has to drop
    // them from its own list first or it would come across a dead object in the teardown.
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), &loaded), m_Objects.end());

    LogCapture capture;
    // Scene handle 2 and a last argument of 1 for an additive load; the single load further down
    // passes 0.
    GetCallbackListRegistry().afterSceneAwake.Invoke(2, queue, 1);
    EXPECT_TRUE(capture.Contains("The loaded level has a different lightmaps mode than the current one. Current: 1. Loaded: 0. Will use: 1."));
    EXPECT_EQ(FindInstanceIDInMap(loadedID), nullptr) << "the loaded settings are gone";
    ASSERT_EQ(m_Current->m_Lightmaps.size(), 5u);
    EXPECT_EQ(m_Current->m_LightmapSceneRanges[1].sceneHandle, 2);
    // The loaded baked index 1 moves past the two lightmaps already there: 1 + 2 = 3.
    EXPECT_EQ(lit.GetLightmapIndex(), 3);
    EXPECT_EQ(lit.GetLightmapIndexDynamic(), 1);
    EXPECT_EQ(unlit.GetLightmapIndex(), 0xFFFF);
    EXPECT_EQ(unlit.GetLightmapIndexDynamic(), 0xFFFF);
    EXPECT_EQ(m_Current->m_LightProbes.GetInstanceID(), probes.GetInstanceID());

    // A single load makes the current scene's lightmaps one range.
    GetCallbackListRegistry().afterSceneAwake.Invoke(9, queue, 0);
    // The two ranges of scenes 1 and 2 are replaced by one for scene 9 that spans all five
    // lightmaps.
    ASSERT_EQ(m_Current->m_LightmapSceneRanges.size(), 1u);
    EXPECT_EQ(m_Current->m_LightmapSceneRanges[0].sceneHandle, 9);
    EXPECT_EQ(m_Current->m_LightmapSceneRanges[0].count, 5);
}

TEST_F(LightmapSettingsTest, ARefusedAppendLeavesTheLoadedRenderersWithoutBakedLightmaps)
{
    m_Current->AppendLightmaps(1, Lightmaps(65533));
    LightmapSettings& loaded = MakeLightmapSettings();
    loaded.m_Lightmaps = Lightmaps(1, 6000);
    Renderer& lit = MakeRenderer(0, 0xFFFF);
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(loaded);
    queue.Add(lit);
    // The loaded settings are destroyed even though their lightmaps are refused, so they leave the
    // fixture's list here as well.
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), &loaded), m_Objects.end());
    LogCapture capture;
    LightmapSettings::OnSceneLoaded(2, queue, 1);
    EXPECT_TRUE(capture.Contains("Can't append 1 lightmaps, since that would exceed the 65533 lightmaps limit. "));
    // Keeping index 0 would light this renderer with the first lightmap of scene 1, so a refused
    // append has to clear the index.
    EXPECT_EQ(lit.GetLightmapIndex(), 0xFFFF);
}

TEST_F(LightmapSettingsTest, TheDecodeValuesFollowTheFirstLightmap)
{
    ExpectVectorNear(m_Current->GetLightmapDecodeValues(), Vector4f(1.0f, 0.01f, 0.0f, 0.0f));
    Texture2D& texture = MakeObject<Texture2D>(kClassTexture2D);
    texture.InitTexture(4, 4, kTextureFormatRGBA32, 0, 1, -1, 0);
    dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
    LightmapData data;
    // The indirect lightmap is left unset on purpose; its texture ID then falls back to black
    // while the first one resolves.
    data.m_Lightmap = PPtr<Texture2D>(&texture);
    lightmaps.push_back(data);
    m_Current->AppendLightmaps(1, lightmaps);
    ExpectVectorNear(GetLightmapDecodeValues(), GetTextureDecodeValues(texture.GetLightmapFormat(), false));
    EXPECT_EQ(m_Current->GetLightmapTextureIDs()[0].lightmap, uint32_t(texture.GetTextureID()));
    EXPECT_EQ(m_Current->GetLightmapTextureIDs()[0].indirectLightmap, GetBlackTextureID());
    const DynamicLightmapTextureIDs triples[2] = {{{1, 2, 3}}, {{4, 5, 6}}};
    m_Current->SetDynamicLightmapTextureIDs(triples, 2);
    ASSERT_EQ(m_Current->GetDynamicLightmapTextureIDs().size(), 2u);
    EXPECT_EQ(m_Current->GetDynamicLightmapTextureIDs()[1].textures[2], 6u);
    // A null pointer is fine with a count of 0 and empties the list.
    m_Current->SetDynamicLightmapTextureIDs(nullptr, 0);
    EXPECT_TRUE(m_Current->GetDynamicLightmapTextureIDs().empty());
}

TEST_F(LightmapSettingsTest, UnloadingAnEarlierSceneShiftsTheLaterScenesRenderersBack)
{
    m_Current->AppendLightmaps(1, Lightmaps(2));
    m_Current->AppendLightmaps(2, Lightmaps(3, 6000));
    // The unload callback is given a scene handle and no queue, so it finds the renderers to shift
    // through this registry, which must exist before nodes are added.
    CreateRendererSceneRegistryIfNeeded();
    ProbeTestRenderer later, none;
    // Index 3 is the second lightmap of scene 2, whose range is 2 to 4. Once scene 1's two are
    // gone it has to read 1.
    later.SetLightmapIndex(3);
    none.SetLightmapIndex(0xFFFE);
    const SceneHandle laterHandle = GetRendererSceneRegistry().AppendNode(&later, 0, AABB());
    const SceneHandle noneHandle = GetRendererSceneRegistry().AppendNode(&none, 0, AABB());
    GetCallbackListRegistry().sceneUnloaded.Invoke(1);
    EXPECT_EQ(later.GetLightmapIndex(), 1);
    EXPECT_EQ(none.GetLightmapIndex(), 0xFFFE);
    ASSERT_EQ(m_Current->m_LightmapSceneRanges.size(), 1u);
    EXPECT_EQ(m_Current->m_LightmapSceneRanges[0].firstIndex, 0);
    // The last scene going shifts nobody.
    GetCallbackListRegistry().sceneUnloaded.Invoke(2);
    EXPECT_EQ(later.GetLightmapIndex(), 1);
    // The renderers live on the stack, so their nodes must leave the registry before the test
    // returns, or it would keep pointers to dead objects.
    GetRendererSceneRegistry().RemoveRenderer(noneHandle);
    GetRendererSceneRegistry().RemoveRenderer(laterHandle);
}

TEST_F(LightmapSettingsTest, TheRealtimeGIHearsOfLoadedScenesAndOfUnloadedSystems)
{
    RecordingEnlightenModule enlighten;
    enlighten.Install();
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    LightmapSettings::OnSceneLoaded(4, queue, 0);
    EXPECT_EQ(enlighten.loadedScenes, std::vector<int32_t>{4});
    // A scene without systems in the mapping unloads without the realtime GI.
    GetCallbackListRegistry().sceneUnloaded.Invoke(4);
    EXPECT_TRUE(enlighten.appliedFolders.empty());
    EnlightenSceneMapping& mapping = m_Current->GetEnlightenSceneMapping();
    // A system in the mapping, put under scene 5 by the range reset below, is what makes this
    // unload reach the module when that of scene 4 did not.
    mapping.GetSystems().push_back(EnlightenSystemInformation());
    mapping.ResetSceneRanges(5);
    GetCallbackListRegistry().sceneUnloaded.Invoke(5);
    EXPECT_EQ(enlighten.appliedFolders, std::vector<std::string>{std::string()}) << "the remaining mapping, applied with no folder";
}

namespace
{
TEST_F(LightmapSettingsTest, TheCurrentSceneMappingFollowsTheSettingsInTheManagerSlot)
{
    // The mapping is looked up through the slot on each call, so a pointer taken earlier doesn't
    // follow a change of settings.
    EXPECT_EQ(GetCurrentSceneMapping(), &m_Current->GetEnlightenSceneMapping());
    LightmapSettings& next = MakeLightmapSettings();
    SetManagerInSlot(kLightmapSettingsSlot, &next);
    EXPECT_EQ(GetCurrentSceneMapping(), &next.GetEnlightenSceneMapping());
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    EXPECT_EQ(GetCurrentSceneMapping(), nullptr);
}
} // namespace
