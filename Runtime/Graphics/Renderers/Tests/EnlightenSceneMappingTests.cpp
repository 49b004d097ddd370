/*
 * Checks the bookkeeping of a mapping whose systems, renderers, atlases, terrain chunks and scene
 * ranges refer to each other by index. A helper builds small mappings with predictable IDs and
 * hashes; the tests then append and remove scenes and follow how the indices move. Lookups by
 * renderer ID, hash and terrain chunk are checked for known and unknown keys. The last tests cover
 * the lightmap scale and offset, the default settings and the replaceable getter for the current
 * mapping.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/Renderers/GI/EnlightenSceneMapping.h"

namespace
{
// A mapping of `systems` systems, `renderers` renderers (IDs firstID, firstID + 1, … spread over
// the systems in order, the remainder in the last) and `atlases` atlases (system i uses atlas
// min(i, atlases - 1)); hashes tell the systems apart.
EnlightenSceneMapping MakeMapping(int systems, int renderers, int atlases, int firstID, uint64_t hashBase)
{
    EnlightenSceneMapping mapping;
    // Whole division, with the last system taking the rest: 7 renderers over 5 systems give 1, 1,
    // 1, 1 and 3.
    const int perSystem = renderers / systems;
    for (int s = 0; s < systems; ++s)
    {
        EnlightenSystemInformation system;
        system.rendererIndex = static_cast<uint32_t>(s * perSystem);
        system.rendererSize = static_cast<uint32_t>(s == systems - 1 ? renderers - s * perSystem : perSystem);
        system.atlasIndex = std::min(s, atlases - 1);
        // The second word separates the two kinds of hash, 1 for input and 2 for radiosity.
        // Mappings that are joined need bases far enough apart to keep their systems distinct.
        system.inputSystemHash = Hash128(hashBase + static_cast<uint64_t>(s), 1);
        system.radiositySystemHash = Hash128(hashBase + static_cast<uint64_t>(s), 2);
        mapping.GetSystems().push_back(system);
        for (uint32_t r = 0; r < system.rendererSize; ++r)
        {
            EnlightenRendererInformation renderer;
            renderer.renderer = firstID + static_cast<int>(system.rendererIndex + r);
            renderer.systemId = s;
            mapping.GetRenderers().push_back(renderer);
        }
    }
    for (int a = 0; a < atlases; ++a)
    {
        EnlightenSystemAtlasInformation atlas;
        // System a is the first to use atlas a under the rule above, provided there are no more
        // atlases than systems.
        atlas.firstSystemId = a;
        atlas.atlasSize = 64;
        mapping.GetSystemAtlases().push_back(atlas);
    }
    // The records were pushed straight into the arrays, so the lookup by renderer ID has to be
    // rebuilt before it can find them.
    mapping.RebuildRendererLookup();
    return mapping;
}
} // namespace

TEST(EnlightenSceneMapping, AppendShiftsTheNewRecordsIndices)
{
    EnlightenSceneMapping mapping = MakeMapping(5, 7, 2, 100, 0);
    // Gives the five existing systems a range of their own under key 1, so the appended scene
    // becomes the second range.
    mapping.ResetSceneRanges(1);
    const EnlightenSceneMapping other = MakeMapping(2, 3, 1, 200, 50);
    mapping.Append(other, 2);
    ASSERT_EQ(mapping.GetSystems().size(), 7u);
    ASSERT_EQ(mapping.GetRenderers().size(), 10u);
    ASSERT_EQ(mapping.GetSystemAtlases().size(), 3u);
    for (int s = 0; s < 2; ++s)
    {
        // Appended indices move by the old counts: 7 renderers, 2 atlases and 5 systems. The
        // second new system goes from renderer index 1 to 8 and from atlas 0 to 2.
        EXPECT_EQ(mapping.GetSystems()[5 + s].rendererIndex, other.GetSystems()[s].rendererIndex + 7);
        EXPECT_EQ(mapping.GetSystems()[5 + s].atlasIndex, other.GetSystems()[s].atlasIndex + 2);
    }
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(mapping.GetRenderers()[7 + r].systemId, other.GetRenderers()[r].systemId + 5);
    EXPECT_EQ(mapping.GetSystemAtlases()[2].firstSystemId, 5);
    ASSERT_EQ(mapping.GetSceneRanges().size(), 2u);
    EXPECT_EQ(mapping.GetSceneRanges()[1].firstSystemId, 5);
    EXPECT_EQ(mapping.GetSceneRanges()[1].numSystems, 2);
    // The argument is the scene's key and the answer its position among the ranges, or -1.
    EXPECT_EQ(mapping.FindSceneRange(2), 1);
    EXPECT_EQ(mapping.FindSceneRange(9), -1);
    // The appended renderers are found through the rebuilt lookup.
    ASSERT_NE(mapping.FindRenderer(201), nullptr);
    // Renderer 201 was in system 1 of the appended mapping, hence 1 + 5 = 6. Renderer 202 shares
    // that system, whose hash is 50 + 1 = 51.
    EXPECT_EQ(mapping.FindRenderer(201)->systemId, 6);
    EXPECT_EQ(mapping.GetInputSystemHashForRenderer(202), Hash128(51, 1));
    EXPECT_EQ(mapping.GetInputSystemHashForRenderer(999), Hash128());
}

TEST(EnlightenSceneMapping, RemoveShiftsLaterRecordsAndAnswersTheAtlasShift)
{
    // Three scenes: 2 systems / 1 atlas, 3 systems / 2 atlases, 1 system / 1 atlas.
    EnlightenSceneMapping mapping = MakeMapping(2, 4, 1, 100, 0);
    mapping.ResetSceneRanges(1);
    mapping.Append(MakeMapping(3, 3, 2, 200, 10), 2);
    mapping.Append(MakeMapping(1, 2, 1, 300, 20), 3);
    // System 5 belongs to the third scene, so this terrain must survive and move. The one at
    // system 3 lies in the second scene's range, 2 to 4.
    EnlightenTerrainChunksInformation terrain{5, 1, 1};
    mapping.GetTerrainChunks().push_back(terrain);
    EnlightenTerrainChunksInformation inner{3, 1, 1};
    mapping.GetTerrainChunks().push_back(inner);

    // Takes a position among the ranges, not a key: 1 removes the scene with key 2. The answer
    // uses the old numbering, so whoever holds an atlas index of 3 or more adds -2.
    const EnlightenAtlasShift shift = mapping.Remove(1);
    EXPECT_EQ(shift.firstIndex, 3) << "the first atlas after the erased ones";
    EXPECT_EQ(shift.delta, -2);
    ASSERT_EQ(mapping.GetSystems().size(), 3u);
    ASSERT_EQ(mapping.GetRenderers().size(), 6u);
    ASSERT_EQ(mapping.GetSystemAtlases().size(), 2u);
    // Three systems, three renderers and two atlases are gone: the third scene's system moves from
    // 5 to 2, its first renderer from 7 to 4 and its atlas from 3 to 1.
    EXPECT_EQ(mapping.GetSystems()[2].rendererIndex, 4u);
    EXPECT_EQ(mapping.GetSystems()[2].atlasIndex, 1);
    EXPECT_EQ(mapping.GetRenderers()[4].systemId, 2);
    EXPECT_EQ(mapping.GetSystemAtlases()[1].firstSystemId, 2);
    ASSERT_EQ(mapping.GetSceneRanges().size(), 2u);
    EXPECT_EQ(mapping.GetSceneRanges()[1].firstSystemId, 2);
    ASSERT_EQ(mapping.GetTerrainChunks().size(), 1u) << "the terrain inside the scene goes";
    EXPECT_EQ(mapping.GetTerrainChunks()[0].firstSystemId, 2);
    EXPECT_EQ(mapping.FindRenderer(200), nullptr);
    ASSERT_NE(mapping.FindRenderer(301), nullptr);
    EXPECT_EQ(mapping.FindRenderer(301)->systemId, 2);

    // The last scene: nothing follows, nothing to shift.
    const EnlightenAtlasShift last = mapping.Remove(1);
    EXPECT_EQ(last.firstIndex, -1);
    EXPECT_EQ(last.delta, 0);
    EXPECT_EQ(mapping.GetSystems().size(), 2u);
    // A position past the end removes nothing and reports no shift.
    EXPECT_EQ(mapping.Remove(5).firstIndex, -1);
}

TEST(EnlightenSceneMapping, LookupsOfUnknownKeysAnswerNothing)
{
    EnlightenSceneMapping mapping = MakeMapping(2, 4, 2, 100, 0);
    // A repeated renderer ID resolves to its first record.
    EnlightenRendererInformation duplicate;
    // Renderer 101 already has a record in system 0. The copy names system 1, so picking the wrong
    // record would change the answer.
    duplicate.renderer = 101;
    duplicate.systemId = 1;
    mapping.GetRenderers().push_back(duplicate);
    mapping.RebuildRendererLookup();
    ASSERT_NE(mapping.FindRenderer(101), nullptr);
    EXPECT_EQ(mapping.FindRenderer(101), &mapping.GetRenderers()[1]);

    EXPECT_EQ(mapping.GetRendererOfSystem(-1), nullptr);
    EXPECT_EQ(mapping.GetRendererOfSystem(2), nullptr);
    // Four renderers over two systems put records 2 and 3 in system 1; the first of them is
    // returned.
    EXPECT_EQ(mapping.GetRendererOfSystem(1), &mapping.GetRenderers()[2]);
    EXPECT_EQ(mapping.GetSystemRendererCount(1), 2u);
    EXPECT_EQ(mapping.GetSystemRendererCount(7), 0u);
    EXPECT_EQ(mapping.FindSystem(Hash128(1, 1)), 1);
    EXPECT_EQ(mapping.FindSystem(Hash128(9, 1)), -1);
    EXPECT_EQ(mapping.FindSystemRecord(Hash128(9, 1)), nullptr);
    // The cast names the pointer overload, as the function also takes a hash.
    EXPECT_EQ(mapping.GetSystemAtlas(static_cast<const EnlightenSystemInformation*>(nullptr)), nullptr);
    EXPECT_EQ(mapping.GetSystemAtlas(Hash128(1, 1)), &mapping.GetSystemAtlases()[1]);
    dynamic_array<Hash128> radiosity(kMemTempAlloc);
    mapping.GetRadiositySystemHashes(radiosity);
    ASSERT_EQ(radiosity.size(), 2u);
    EXPECT_EQ(radiosity[1], Hash128(1, 2));
}

TEST(EnlightenSceneMapping, TerrainChunksGetTheirShareOfTheTerrain)
{
    EnlightenSceneMapping mapping = MakeMapping(5, 5, 1, 100, 0);
    // Renderer 101 is the terrain; its 2 x 2 chunks are systems 1 … 4.
    mapping.GetTerrainChunks().push_back(EnlightenTerrainChunksInformation{1, 2, 2});
    int first = 0, nx = 0, ny = 0;
    ASSERT_TRUE(mapping.FindTerrainSystems(101, first, nx, ny));
    // The terrain is found through its renderer's system, which must be the first system of a
    // chunk grid. Renderer 100 sits in system 0, where no grid starts.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(nx, 2);
    EXPECT_FALSE(mapping.FindTerrainSystems(100, first, nx, ny));
    Vector4f st;
    // Chunks are counted along x first. System 4 is chunk 4 - 1 = 3, so x = 3 % 2 = 1 and y = 3 /
    // 2 = 1, with a scale and offset of 1/2 each. System 2 is chunk 1: x = 1, y = 0.
    ASSERT_TRUE(mapping.GetTerrainChunkST(101, Hash128(4, 1), st));
    EXPECT_EQ(st, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(mapping.GetTerrainChunkST(101, Hash128(2, 1), st));
    EXPECT_EQ(st, Vector4f(0.5f, 0.5f, 0.5f, 0.0f));
    EXPECT_FALSE(mapping.GetTerrainChunkST(101, Hash128(0, 1), st));
    // The counts are answered for the grid's first system; a later chunk, such as system 2, gets
    // false.
    ASSERT_TRUE(mapping.GetTerrainChunkCounts(Hash128(1, 1), nx, ny));
    EXPECT_EQ(ny, 2);
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(Hash128(2, 1), nx, ny));
}

TEST(EnlightenSceneMapping, DynamicLightmapScaleOffsetIsInAtlasSpaceOnlyInsideItsSystem)
{
    struct System : IEnlightenRuntimeSystem
    {
        bool contains = true;
        bool ContainsRenderer(const EnlightenRendererInformation&) const override { return contains; }
        Vector4f GetAtlasScaleOffset() const override { return Vector4f(2, 4, 1, 2); }
    } system;
    EnlightenSceneMapping mapping;
    EnlightenRendererInformation renderer;
    renderer.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, 0.25f, 0.75f);
    // The result undoes the atlas transform before applying the renderer's own. On x the atlas
    // gives 2u + 1, and 0.25 × (2u + 1) + 0 = 0.5u + 0.25, the renderer's values; on y, 0.125 ×
    // (4v + 2) + 0.5 = 0.5v + 0.75.
    EXPECT_EQ(mapping.GetRendererDynamicLightmapST(&system, renderer), Vector4f(0.25f, 0.125f, 0.0f, 0.5f));
    // For a system that does not hold the renderer, or no system at all, the renderer's values
    // come back unchanged.
    system.contains = false;
    EXPECT_EQ(mapping.GetRendererDynamicLightmapST(&system, renderer), renderer.dynamicLightmapSTInSystem);
    EXPECT_EQ(mapping.GetRendererDynamicLightmapST(nullptr, renderer), renderer.dynamicLightmapSTInSystem);
}

TEST(EnlightenSceneMapping, GISettingsStartAtTheirDefaults)
{
    const GISettings settings;
    EXPECT_EQ(settings.m_BounceScale, 1.0f);
    EXPECT_EQ(settings.m_IndirectOutputScale, 1.0f);
    EXPECT_EQ(settings.m_AlbedoBoost, 1.0f);
    EXPECT_EQ(settings.m_TemporalCoherenceThreshold, 1.0f);
    EXPECT_EQ(settings.m_EnvironmentLightingMode, 0);
    EXPECT_TRUE(settings.m_EnableBakedLightmaps);
    EXPECT_TRUE(settings.m_EnableRealtimeLightmaps);
}

namespace
{
// Lives at namespace scope so that the plain function below can return its address without
// capturing anything.
EnlightenSceneMapping gAnsweredMapping;
EnlightenSceneMapping* AnswerMapping() { return &gAnsweredMapping; }
} // namespace

TEST(EnlightenSceneMapping, TheLightmapSettingsGIDataIsWhatTheGetterAnswers)
{
    EXPECT_EQ(GetLightmapSettingsGIData(), nullptr);
    SetLightmapSettingsGIDataGetter(&AnswerMapping);
    EXPECT_EQ(GetLightmapSettingsGIData(), &gAnsweredMapping);
    // The getter outlives the test, so it is cleared again; the first check above relies on none
    // being set.
    SetLightmapSettingsGIDataGetter(nullptr);
    EXPECT_EQ(GetLightmapSettingsGIData(), nullptr);
}
