/*
 * Checks how LOD groups choose their visible levels and fades, first on a standalone manager and
 * then through the shared set of manager slots. Groups sit at the origin and the camera moves
 * along x, so the camera's x is the distance that is compared with the level thresholds. Results
 * come as a mask and a fade per group, where bit i of the mask means level i is shown. The later
 * tests allocate slots, install a hook that adds a second manager, and follow the per-camera
 * results into CullResults until they expire.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <vector>
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/CullResultsLOD.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"

namespace
{
// A group at the origin with levels switching at the thresholds, seen by a perspective camera of
// 90° (tan 45° = 1: the scale is 2 / bias) placed along x.
LODGroupEntry& AddGroupWithThresholds(LODGroupManager& manager, std::initializer_list<float> thresholds)
{
    LODGroupEntry& entry = manager.AddGroup();
    entry.levelCount = static_cast<int>(thresholds.size());
    int i = 0;
    for (float t : thresholds)
        entry.levelThresholds[i++] = t;
    // Equals a distance of a million units, far beyond the cameras used here, so only the level
    // thresholds decide unless a test lowers it.
    entry.cullDistanceSq = 1e12f;
    return entry;
}

// With the group at the origin, x is the distance to it. At 90 degrees and bias 1 the compared
// value is 2x.
LODParameters CameraAt(float x)
{
    LODParameters parameters;
    parameters.fieldOfView = 90.0f;
    parameters.cameraPosition = Vector3f(x, 0, 0);
    return parameters;
}
} // namespace

TEST(LODGroupManager, CrossFadeValuesOfTheTwoRenderersNeverMeetAtOneHalf)
{
    struct Case
    {
        float groupFade;
        float finer;
        float coarser;
    };
    // The finer level gets the group's fade and the coarser one the remainder, both held between
    // 0.0001 and 0.9999. A fade of 0.5 would make the two equal to one half, so both become 0.4999
    // instead.
    const Case cases[] = {{0.3f, 0.3f, 0.7f}, {0.5f, 0.4999f, 0.4999f}, {0.0f, 0.0001f, 0.9999f}, {1.0f, 0.9999f, 0.0001f}};
    for (const Case& c : cases)
    {
        const uint8_t masks[2] = {0, 0x6};  // levels 1 and 2 cross-fading
        const float fades[2] = {0.0f, c.groupFade};
        // The second argument is the renderer's own level mask: 0x2 is the finer of the two fading
        // levels, 0x4 the coarser. A renderer in both levels, or in neither, gets no fade.
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x2, masks, fades), c.finer) << c.groupFade;
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x4, masks, fades), c.coarser) << c.groupFade;
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x6, masks, fades), 0.0f);  // in both levels
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0, masks, fades), 0.0f);
    }
    // One level shown: a percentage fade comes back negated; a negative one as 0.
    const uint8_t single[2] = {0, 0x2};
    const float percentage[2] = {0.0f, 0.25f};
    const float negative[2] = {0.0f, -0.25f};
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x2, single, percentage), -0.25f);
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x2, single, negative), 0.0f);
}

TEST(LODGroupManager, BiasMaximumLevelAndCulling)
{
    LODGroupManager manager;
    AddGroupWithThresholds(manager, {10.0f, 20.0f});
    // Two entries for one group: index 0 is reserved in a manager, so the first added group is at
    // index 1.
    uint8_t masks[2] = {};
    float fades[2] = {};
    struct Case
    {
        float distance;
        float bias;
        int maximumLevel;
        uint8_t mask;
    };
    // q = distance² × (2 / bias)²: level i while 2 × distance / bias < threshold i; with maximum
    // level 1, level 0 is never shown.
    const Case cases[] = {{4, 1, 0, 0x1}, {6, 1, 0, 0x2}, {6, 2, 0, 0x1}, {11, 2, 0, 0x2}, {11, 1, 0, 0x0},
                          {4, 1, 1, 0x2}, {6, 1, 1, 0x2}, {11, 1, 1, 0x0}};
    // With bias 1, distance 4 gives 8 < 10 and shows level 0, while 6 gives 12 and shows level 1.
    // Bias 2 halves that, so 6 stays on level 0. Distance 11 with bias 1 gives 22, past the last
    // threshold, and no level is shown. Maximum level 1 turns the first result into level 1 but
    // does not bring back a culled group.
    for (const Case& c : cases)
    {
        manager.lodBias = c.bias;
        manager.maximumLODLevel = c.maximumLevel;
        manager.ComputeLODs(CameraAt(c.distance), masks, fades, 0.0f);
        EXPECT_EQ(masks[1], c.mask) << c.distance << " " << c.bias << " " << c.maximumLevel;
        EXPECT_FLOAT_EQ(fades[0], 0.0f);
    }
}

TEST(LODGroupManager, FadeWidthAndPercentageModes)
{
    LODGroupManager manager;
    LODGroupEntry& entry = AddGroupWithThresholds(manager, {10.0f, 20.0f});
    // A positive fade mode is a width, in the same units as the thresholds, ahead of the switch to
    // the next level.
    entry.levelFadeModes[0] = 4.0f;
    uint8_t masks[2] = {};
    float fades[2] = {};
    // (10 - 8) / 4 = 0.5, with both levels shown.
    manager.ComputeLODs(CameraAt(4.0f), masks, fades, 0.0f);  // √q = 8: 2 units before the switch
    EXPECT_EQ(masks[1], 0x3);
    EXPECT_FLOAT_EQ(fades[1], 0.5f);
    // The switch is 10 - 4 = 6 units away, more than the width of 4, so level 0 is shown alone.
    manager.ComputeLODs(CameraAt(2.0f), masks, fades, 0.0f);  // √q = 4: outside the fade width
    EXPECT_EQ(masks[1], 0x1);
    // Negative zero selects the percentage mode. It compares equal to 0.0f, so the sign must
    // survive any code that copies or rewrites the mode.
    entry.levelFadeModes[1] = -0.0f;
    // A percentage fade keeps a single level in the mask and reports the position inside that
    // level's range, here halfway.
    manager.ComputeLODs(CameraAt(7.5f), masks, fades, 0.0f);  // √q = 15 between 10 and 20
    EXPECT_EQ(masks[1], 0x2);
    EXPECT_FLOAT_EQ(fades[1], 0.5f);
    EXPECT_EQ(LODFadeModeOf(-0.0f), kLODFadePercentage);
    EXPECT_EQ(LODFadeModeOf(MakeAnimatedLODFadeMode(true)), kLODFadeAnimated);
    EXPECT_EQ(LODFadeModeOf(-1.0f), kLODFadeNone);
}

TEST(LODGroupManager, AnAnimatedLastLevelFadesOutOverTheCrossFadeDuration)
{
    LODGroupManager manager;
    LODGroupEntry& entry = AddGroupWithThresholds(manager, {10.0f, 20.0f});
    entry.levelFadeModes[1] = MakeAnimatedLODFadeMode(false);
    // This is 20 squared. Distance 6 gives q = 144, inside, and distance 11 gives q = 484,
    // outside.
    entry.cullDistanceSq = 400.0f;
    uint8_t masks[2] = {};
    float fades[2] = {};
    // The animation works from the state left in masks and fades, so this call must come first to
    // set a level to fade out from.
    manager.ComputeLODs(CameraAt(6.0f), masks, fades, 0.125f);  // steady on the last level
    ASSERT_EQ(masks[1], 0x2);
    // Beyond the cull distance: fading out from 1 by 0.125 / 0.5 per step.
    manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.125f);
    // Bit 2 lies above the last of the two levels and stands for the culled state, so 0x6 means
    // fading from level 1 to nothing. The step that starts the fade does not advance it.
    EXPECT_EQ(masks[1], 0x6);
    EXPECT_FLOAT_EQ(fades[1], 1.0f);
    for (float expected : {0.75f, 0.5f, 0.25f})
    {
        manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.125f);
        EXPECT_EQ(masks[1], 0x6) << expected;
        EXPECT_FLOAT_EQ(fades[1], expected);
    }
    // The fourth advance takes 0.25 to 0 and ends the fade, leaving only the culled bit.
    manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.125f);
    EXPECT_EQ(masks[1], 0x4);  // culled: the bit above the last level
    EXPECT_FLOAT_EQ(fades[1], 0.0f);
    // Without time passing there is no animation: culled at once.
    manager.ComputeLODs(CameraAt(6.0f), masks, fades, 0.125f);
    // A zero time step skips the fade even though the level's mode is animated.
    manager.ComputeLODs(CameraAt(11.0f), masks, fades, 0.0f);
    EXPECT_EQ(masks[1], 0x4);
}

TEST(LODGroupManager, AnAnimatedLevelCrossFadesFromTheCoarserOne)
{
    // The state starts on the coarser level 2 and the target is level 1. The fade follows the
    // finer level, so here it climbs from 0 to 1, whereas fading out to the culled state ran from
    // 1 to 0.
    uint8_t state = 0x4;
    float fade = 0.0f;
    const float mode = MakeAnimatedLODFadeMode(false);
    ASSERT_TRUE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));
    // The first call only marks both levels as shown; the fade begins to move on the next call.
    EXPECT_EQ(state, 0x6);
    EXPECT_FLOAT_EQ(fade, 0.0f);
    for (float expected : {0.25f, 0.5f, 0.75f})
    {
        ASSERT_TRUE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));
        EXPECT_FLOAT_EQ(fade, expected);
    }
    // 0.75 + 0.25 reaches 1, so the coarser bit is dropped. The call still returns true, as it did
    // change the state.
    ASSERT_TRUE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));
    EXPECT_EQ(state, 0x2);
    EXPECT_FALSE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.25f));  // steady: nothing to animate
    EXPECT_FALSE(AnimateLODCrossFade(mode, 0x2, state, fade, 0.0f));
}

TEST(LODGroupManager, PerCameraDataIsReusedWithinAMillisecondAndExpires)
{
    LODGroupManager manager;
    LODGroupEntry& entry = AddGroupWithThresholds(manager, {10.0f, 20.0f});
    // The pointer serves as a lookup key for the cached data and does not point to a real camera.
    const Camera* camera = reinterpret_cast<const Camera*>(&entry);  // only compared
    LODDataArray data = manager.GetCameraLODData(CameraAt(4.0f), camera, 0.0f, 1.0);
    ASSERT_EQ(data.count, 2);
    EXPECT_EQ(data.activeLODMasks[1], 0x1);
    // The camera has moved to where level 1 would show, but half a millisecond is too soon for a
    // new computation.
    data = manager.GetCameraLODData(CameraAt(6.0f), camera, 0.0f, 1.0005);
    EXPECT_EQ(data.activeLODMasks[1], 0x1);  // the first result within the millisecond
    // Two milliseconds after the first computation the data is computed again, in the same
    // per-camera record, hence the count of 1.
    data = manager.GetCameraLODData(CameraAt(6.0f), camera, 0.0f, 1.002);
    EXPECT_EQ(data.activeLODMasks[1], 0x2);
    EXPECT_EQ(manager.GetCameraDataCount(), 1);
    // Data last computed at 1.002 is 0.398 s old here and is kept. At 1.51 it is 0.508 s old, past
    // the half second, and is dropped.
    manager.ExpireCameraLODData(1.4);
    EXPECT_EQ(manager.GetCameraDataCount(), 1);
    manager.ExpireCameraLODData(1.51);
    EXPECT_EQ(manager.GetCameraDataCount(), 0);
    manager.GetCameraLODData(CameraAt(6.0f), camera, 0.0f, 2.0);
    manager.RemoveCameraLODData(camera);
    EXPECT_EQ(manager.GetCameraDataCount(), 0);
}

TEST(LODGroupManager, RenderersLeaveTheirLevelLists)
{
    LODGroupEntry entry;
    entry.levelCount = 3;
    entry.levelRenderers[0].push_back(11);
    entry.levelRenderers[0].push_back(12);
    entry.levelRenderers[2].push_back(11);
    // Renderer 11 is listed in levels 0 and 2, which sets bits 0 and 2.
    EXPECT_EQ(entry.GetRendererLODMask(11), 0x5u);
    EXPECT_EQ(entry.GetRendererLODMask(12), 0x1u);
    entry.RemoveRenderer(99);  // not listed: nothing changes
    EXPECT_EQ(entry.levelRenderers[0].size(), 2u);
    // One call removes the renderer from each level that lists it; renderer 12 moves to the front
    // of level 0.
    entry.RemoveRenderer(11);
    EXPECT_EQ(entry.GetRendererLODMask(11), 0u);
    ASSERT_EQ(entry.levelRenderers[0].size(), 1u);
    EXPECT_EQ(entry.levelRenderers[0][0], 12);
}

namespace
{
// Gives every test a fresh global manager and hands back the manager slots it allocated.
class LODManagerSlotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroying first ensures the new global manager starts without groups or camera data
        // from earlier tests.
        DestroyLODGroupManager();
        CreateLODGroupManager();
    }
    void TearDown() override
    {
        // The hook goes first, because it reaches a terrain manager that was local to the finished
        // test.
        SetCollectTerrainLODManagersFunction(nullptr);
        for (int32_t index : m_Allocated)
            FreeLODManagerIndex(index);
        DestroyLODGroupManager();
        // Leaves a global manager in place for tests that run later without this fixture.
        CreateLODGroupManager();
    }
    // Records the slot so that TearDown can return it even when an assertion ends the test early.
    int32_t Allocate()
    {
        const int32_t index = AllocateLODManagerIndex();
        m_Allocated.push_back(index);
        return index;
    }
    // The index must have come from Allocate and not been freed yet: erasing the end iterator that
    // a failed find returns is undefined. Erasing the entry also keeps TearDown from freeing the
    // slot twice.
    void Free(int32_t index)
    {
        FreeLODManagerIndex(index);
        m_Allocated.erase(std::find(m_Allocated.begin(), m_Allocated.end(), index));
    }
    std::vector<int32_t> m_Allocated;
};

// Points to a manager local to the running test, and must be set before the hook is used, since
// the hook does not check it for null.
LODGroupManager* gTestTerrainLODManager = nullptr;

void CollectTestTerrainLODManager(const Camera*, dynamic_array<LODGroupManager*>& managers)
{
    // Writes into an existing element, so the array must already be sized to cover this slot when
    // the hook is called.
    managers[gTestTerrainLODManager->managerIndex] = gTestTerrainLODManager;
}
} // namespace

TEST_F(LODManagerSlotsTest, TheGlobalManagerTakesSlotZeroAndReturnsItWhenDestroyed)
{
    EXPECT_EQ(GetLODGroupManager().managerIndex, 0);
    // The allocator's indices are one above the manager slots: slot 0 is index 1.
    EXPECT_TRUE(GetLODManagerIndexAllocator().IsIndexLive(1));
    const int32_t other = Allocate();
    EXPECT_GT(other, 0);
    DestroyLODGroupManager();
    EXPECT_FALSE(GetLODManagerIndexAllocator().IsIndexLive(1));
    // Destroying the global manager returns its own slot only; the slot taken by the test stays
    // live.
    EXPECT_TRUE(GetLODManagerIndexAllocator().IsIndexLive(static_cast<uint32_t>(other + 1)));
    CreateLODGroupManager();
    EXPECT_EQ(GetLODGroupManager().managerIndex, 0);  // the returned slot is taken again
    // A new manager already counts one entry, the reserved index 0.
    EXPECT_EQ(GetLODGroupManager().GetGroupCount(), 1);
}

TEST_F(LODManagerSlotsTest, CollectedManagersFillEverySlotWithTheGlobalOneFirst)
{
    LODGroupManager terrain;
    terrain.managerIndex = Allocate();
    const int32_t freed = Allocate();
    // The slot count therefore stays above the freed index, and the loop at the end expects null
    // in that slot.
    Free(freed);  // a slot handed out once stays in the count, empty
    gTestTerrainLODManager = &terrain;
    struct Case
    {
        bool installed;
        uint32_t flags;
        bool terrainCollected;
    };
    const Case cases[] = {
        {false, 0, false},
        {true, 0, true},
        {true, kCollectLODManagersSkipTerrain, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "installed " << c.installed << ", flags " << c.flags);
        SetCollectTerrainLODManagersFunction(c.installed ? &CollectTestTerrainLODManager : nullptr);
        dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
        // Without a clear, this pointer could remain in slot 0, where the global manager is
        // expected.
        managers.push_back(&terrain);  // stale content is cleared
        CollectLODManagers(nullptr, managers, c.flags);
        ASSERT_EQ(static_cast<int>(managers.size()), GetLODManagerSlotCount());
        ASSERT_GT(static_cast<int>(managers.size()), freed);
        EXPECT_EQ(managers[0], &GetLODGroupManager());
        // Both a missing hook and the skip flag leave the terrain manager's slot null, not
        // removed, so slot numbers keep their meaning.
        EXPECT_EQ(managers[terrain.managerIndex], c.terrainCollected ? &terrain : nullptr);
        for (size_t i = 0; i < managers.size(); ++i)
        {
            if (static_cast<int32_t>(i) != 0 && static_cast<int32_t>(i) != terrain.managerIndex)
            {
                EXPECT_EQ(managers[i], nullptr) << "slot " << i;
            }
        }
    }
}

TEST_F(LODManagerSlotsTest, CullResultsGetOneEntryPerSlotAndStaleCamerasExpire)
{
    LODGroupManager& global = GetLODGroupManager();
    AddGroupWithThresholds(global, {10.0f, 20.0f});
    LODGroupManager terrain;
    terrain.managerIndex = Allocate();
    AddGroupWithThresholds(terrain, {1.0f, 2.0f});
    AddGroupWithThresholds(terrain, {30.0f});
    const int32_t empty = Allocate();
    gTestTerrainLODManager = &terrain;
    SetCollectTerrainLODManagersFunction(&CollectTestTerrainLODManager);
    // Two distinct addresses serve as camera keys.
    int cameraTags[2];
    const Camera* first = reinterpret_cast<const Camera*>(&cameraTags[0]);  // only compared
    const Camera* second = reinterpret_cast<const Camera*>(&cameraTags[1]);

    struct Case
    {
        const Camera* camera;
        float x;
        double now;
        uint8_t globalMask;
        uint8_t terrainMask1;
        uint8_t terrainMask2;
        int globalCameras;  // after the stale data is dropped
    };
    // The compared value is 2x. At x = 4 it is 8: level 0 of the global group (10, 20), past both
    // levels of the first terrain group (1, 2), and level 0 of the second (30). At 0.25 it is 0.5,
    // within the first terrain level, and at 0.75 it is 1.5, within the second.
    const Case cases[] = {
        {first, 4.0f, 1.0, 0x1, 0x0, 0x1, 1},
        {second, 6.0f, 1.2, 0x2, 0x0, 0x1, 2},
        {second, 0.25f, 1.5, 0x1, 0x1, 0x1, 2},   // the first camera is 0.5 s old: kept
        {second, 0.75f, 1.51, 0x1, 0x2, 0x1, 1},  // now older: dropped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " at " << c.now);
        // The results are new in each case, but the camera data lives in the managers and carries
        // over, so the order of the cases matters.
        CullResults results;
        results.cullingParameters.lodParameters = CameraAt(c.x);
        ComputeCullResultsLODData(results, c.camera, 0.0f, c.now);
        ASSERT_EQ(static_cast<int>(results.lodData.size()), GetLODManagerSlotCount());
        // The culling parameters point into the results' own array, so they are valid only as long
        // as that array is neither resized nor destroyed.
        EXPECT_EQ(results.cullingParameters.lodData, results.lodData.data());
        const LODDataArray& globalData = results.lodData[0];
        ASSERT_EQ(globalData.count, 2);
        EXPECT_EQ(globalData.activeLODMasks[0], 0);
        EXPECT_EQ(globalData.activeLODMasks[1], c.globalMask);
        const LODDataArray& terrainData = results.lodData[terrain.managerIndex];
        ASSERT_EQ(terrainData.count, 3);
        EXPECT_EQ(terrainData.activeLODMasks[1], c.terrainMask1);
        EXPECT_EQ(terrainData.activeLODMasks[2], c.terrainMask2);
        // A slot without a manager still gets an entry, with a zero count and null arrays, so
        // indexing by slot number stays valid.
        const LODDataArray& emptyData = results.lodData[empty];
        EXPECT_EQ(emptyData.count, 0);
        EXPECT_EQ(emptyData.activeLODMasks, nullptr);
        EXPECT_EQ(emptyData.lodFades, nullptr);
        EXPECT_EQ(global.GetCameraDataCount(), c.globalCameras);
        EXPECT_EQ(terrain.GetCameraDataCount(), c.globalCameras);
    }
    // The first camera has already expired, so removing the second empties the global and the
    // terrain manager alike.
    RemoveCameraFromLODManagers(second);
    EXPECT_EQ(global.GetCameraDataCount(), 0);
    EXPECT_EQ(terrain.GetCameraDataCount(), 0);
}
