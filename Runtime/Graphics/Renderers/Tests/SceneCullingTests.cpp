/*
 * Tests scene culling in layers: first the predicates for one node or box, then the filters over
 * index lists, then the scheduled jobs, and last a whole cull that ends in callbacks and visible
 * nodes. The early tests need no real renderers, because nodes and bounds are parallel arrays
 * whose renderer pointers are only tested against null. The job test waits for its job group
 * before it reads the lists, and compares pools of different sizes with a plain loop. The last
 * tests go through FinishSceneCull and the global scene registry, where scripts may move or
 * destroy objects while the callbacks run.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/Tests/RendererTestSupport.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

// The code below only forms references and pointers to it, so the incomplete type is enough.
class Camera;

namespace
{
// The camera is only passed through to the visible-renderer callbacks, which compare its address.
alignas(16) unsigned char gCameraStandIn[16];
// No Camera is ever constructed in these bytes. The reference may be passed on and its address
// compared, but nothing may read a member through it.
Camera& TestCamera()
{
    return *reinterpret_cast<Camera*>(gCameraStandIn);
}

// The six planes of an axis-aligned box from −half to +half on every axis, facing inwards.
std::vector<Plane> BoxPlanes(float half)
{
    // A point is inside a plane when normal · p + half is not negative. With half = 10 the first
    // plane gives x ≥ -10 and the second x ≤ 10. The order matters to the tests that take a
    // prefix: the first five planes leave out the last, z ≤ 10.
    return {Plane(Vector3f(1, 0, 0), half),  Plane(Vector3f(-1, 0, 0), half), Plane(Vector3f(0, 1, 0), half),
            Plane(Vector3f(0, -1, 0), half), Plane(Vector3f(0, 0, 1), half),  Plane(Vector3f(0, 0, -1), half)};
}

// Fields other than the planes keep their defaults, so tests set masks and distances on the
// result. Some callers pass a temporary vector, so the parameters must not refer to it after the
// return.
CullingParameters ParametersWithPlanes(const std::vector<Plane>& planes)
{
    CullingParameters parameters;
    SetCullingPlanes(parameters, planes.data(), static_cast<int>(planes.size()));
    return parameters;
}

// Copies just the first size entries. What a filter leaves in the storage beyond them is not part
// of its result and must not enter a comparison.
std::vector<int32_t> Indices(const IndexList& list)
{
    return std::vector<int32_t>(list.indices, list.indices + list.size);
}

// Nodes on a line along x, one per unit, each on layer index % 4, with unit boxes.
struct NodeRow
{
    // The vectors get their full size before List() hands out pointers into them. Resizing them
    // later would invalidate a NodeList taken earlier.
    explicit NodeRow(int count)
    {
        nodes.resize(count);
        bounds.resize(count);
        for (int i = 0; i < count; ++i)
        {
            // Any non-null address will do, since these nodes are only culled. It points at an
            // int, so it must not be dereferenced as a renderer.
            nodes[i].renderer = reinterpret_cast<BaseRenderer*>(&placeholder);
            nodes[i].layer = static_cast<uint32_t>(i % 4);
            // Node i covers i - 0.5 to i + 0.5, so a plane at a whole number cuts through the box
            // of the node at that number and leaves the next box clear of it.
            bounds[i] = AABB(Vector3f(static_cast<float>(i), 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        }
    }
    // The result is a view without ownership: the row must outlive each use of it, including jobs
    // that were given the list.
    NodeList List() const { return NodeList{bounds.data(), nodes.data(), static_cast<uint32_t>(nodes.size())}; }

    int placeholder = 0;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
};
} // namespace

TEST(SceneCullingJobs, CandidatesNeedTheirLayerARendererNoPendingRemovalAndAnActiveLODLevel)
{
    int renderer = 0;
    // The active level bits by LOD group index. Group 1 has level bit 0x2 active and group 2 has
    // none, so a node of group 2 fails whatever its own mask.
    uint8_t masks[3] = {0, 0x2, 0x0};
    float fades[3] = {};
    LODDataArray lod{masks, fades, 3};
    CullingParameters parameters;
    parameters.cullingMask = 1u << 3;
    parameters.lodData = &lod;
    struct Case
    {
        uint32_t layer;
        bool hasRenderer;
        uint8_t pendingRemoval;
        uint16_t lodGroup;
        uint32_t lodMask;
        bool expected;
    };
    // A node passes the LOD check when its mask shares a bit with its group's entry: 0x6 & 0x2 is
    // 0x2 and passes, 0x1 & 0x2 is 0 and fails. A node mask of 0 means no LOD group and passes,
    // although the entry of group 0 is 0 too. The other rows break one condition at a time.
    const Case cases[] = {
        {3, true, 0, 0, 0, true},      {4, true, 0, 0, 0, false},  {3, false, 0, 0, 0, false},
        {3, true, 1, 0, 0, false},     {3, true, 0, 1, 0x2, true}, {3, true, 0, 1, 0x1, false},
        {3, true, 0, 2, 0x3, false},   {3, true, 0, 1, 0x6, true},
    };
    for (const Case& c : cases)
    {
        SceneNode node;
        node.layer = c.layer;
        node.renderer = c.hasRenderer ? reinterpret_cast<BaseRenderer*>(&renderer) : nullptr;
        node.pendingRemoval = c.pendingRemoval;
        node.lodGroupIndex = c.lodGroup;
        node.lodMask = c.lodMask;
        EXPECT_EQ(IsNodeCullCandidate(parameters, node), c.expected)
            << c.layer << " " << c.hasRenderer << " " << int(c.pendingRemoval) << " " << c.lodMask;
    }
}

TEST(SceneCullingJobs, TouchingBoxesAreKeptAndFivePlanesActAsEight)
{
    const std::vector<Plane> planes = BoxPlanes(10.0f);
    CullingParameters six = ParametersWithPlanes(planes);
    CullingParameters scratch;
    // The return value is the count padded to whole groups of four, 8 for 5 planes, while
    // cullingPlaneCount keeps the real 5. The two must not be confused when a loop runs over the
    // planes.
    EXPECT_EQ(SetCullingPlanes(scratch, planes.data(), 5), 8);
    EXPECT_EQ(scratch.cullingPlaneCount, 5);
    struct Case
    {
        Vector3f center;
        bool inside;
    };
    // The box of half size 1 at x = 11 touches the plane x ≤ 10 from outside; the five planes
    // leave z unbounded above (the sixth would close it).
    const Case cases[] = {{Vector3f(0, 0, 0), true},   {Vector3f(11, 0, 0), true},  {Vector3f(11.001f, 0, 0), false},
                          {Vector3f(0, -11, 0), true}, {Vector3f(0, 0, 11.5f), true}, {Vector3f(0, 0, -11.5f), false}};
    // Without z ≤ 10 the box at z = 11.5 is inside, while the one at z = -11.5 reaches only up to
    // -10.5 and fails z ≥ -10.
    CullingParameters five = ParametersWithPlanes(std::vector<Plane>(planes.begin(), planes.begin() + 5));
    for (const Case& c : cases)
    {
        const AABB box(c.center, Vector3f(1, 1, 1));
        // The scalar test serves as the reference: the SIMD test has to agree with it both for the
        // real count and for the padded one.
        const bool viaPlanes = IntersectAABBPlanes(box, planes.data(), 5);
        EXPECT_EQ(IntersectAABBPlanesSIMD(box, five.simdPlanes, five.cullingPlaneCount), viaPlanes);
        EXPECT_EQ(IntersectAABBPlanesSIMD(box, five.simdPlanes, 8), viaPlanes);  // the padding repeats plane 4
        EXPECT_EQ(viaPlanes, c.inside) << c.center.x << " " << c.center.y << " " << c.center.z;
    }
    // With the sixth plane back, the same box is rejected, because its lowest z is 10.5. With a
    // count of 0 there is nothing to fail, so even a box at x = 100 is kept.
    EXPECT_FALSE(IntersectAABBPlanesSIMD(AABB(Vector3f(0, 0, 11.5f), Vector3f(1, 1, 1)), six.simdPlanes, 6));
    EXPECT_TRUE(IntersectAABBPlanesSIMD(AABB(Vector3f(100, 0, 0), Vector3f(1, 1, 1)), six.simdPlanes, 0));
}

// Filtering by layer and LOD and then by planes needs two walks over the indices. The combined
// function has to give the same indices in the same order, so one can stand in for the other.
TEST(SceneCullingJobs, TheOnePassFilterKeepsWhatTheLayerAndPlaneFiltersKeepInTurn)
{
    NodeRow row(64);
    row.nodes[6].renderer = nullptr;
    row.nodes[8].pendingRemoval = 1;
    row.nodes[11].lodMask = 0x1;  // in a LOD group, with no LOD data: never a candidate
    CullingParameters parameters = ParametersWithPlanes(BoxPlanes(40.0f));
    // Clears the bit of layer 1, which in a NodeRow hides nodes 1, 5, 9 and so on.
    parameters.cullingMask = ~(1u << 1);
    // The end of a range is exclusive. Besides the full row, 3 to 50 starts and ends off a
    // multiple of four, 45 to 46 holds one node, which is masked as 45 % 4 is 1, and 20 to 20 is
    // empty.
    for (const auto& [first, last] : {std::pair{0, 64}, std::pair{3, 50}, std::pair{45, 46}, std::pair{20, 20}})
    {
        // Filled with -1, which is no valid index, so an entry counted in size but never written
        // shows up in the comparison.
        std::vector<int32_t> storage(64, -1);
        IndexList inTurn{storage.data(), 0, 64};
        CullNodesByLayerAndLOD(parameters, row.nodes.data(), first, last, inTurn);
        // Takes the list the layer filter just filled and shrinks it in place, so this order of
        // the two calls is required.
        CullNodesByPlanes(parameters, row.bounds.data(), inTurn);
        std::vector<int32_t> onePassStorage(64, -1);
        IndexList onePass{onePassStorage.data(), 0, 64};
        CullNodeRangeByLayerLODAndPlanes(parameters, row.nodes.data(), row.bounds.data(), first, last, onePass);
        EXPECT_EQ(Indices(onePass), Indices(inTurn)) << first << " " << last;
    }
    std::vector<int32_t> storage(64);
    IndexList all{storage.data(), 0, 64};
    CullNodeRangeByLayerLODAndPlanes(parameters, row.nodes.data(), row.bounds.data(), 0, 64, all);
    // Layer 1 (i % 4 == 1) is masked; 6, 8 and 11 are no candidates; boxes past x = 40.5 are outside.
    std::vector<int32_t> expected;
    // Node 40 covers 39.5 to 40.5 and still reaches the plane at 40; node 41 starts at 40.5 and is
    // outside. Of the 41 indices, ten are on layer 1 and three more are no candidates, which
    // leaves 28.
    for (int i = 0; i <= 40; ++i)
        if (i % 4 != 1 && i != 6 && i != 8 && i != 11)
            expected.push_back(i);
    EXPECT_EQ(Indices(all), expected);
}

// The tester gets its number of plane groups as a template argument and takes no plane count. It
// therefore reads whole groups of four and depends on the padding that SetCullingPlanes writes.
TEST(SceneCullingJobs, TheLoopPlaneTesterAnswersAsTheSIMDTestForOneTwoAndThreeGroups)
{
    // No ordered comparison with NaN is true, so a test written as "reject if outside" and one
    // written as "accept if inside" would part here. What counts is that both testers give the
    // same answer.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AABB boxes[] = {AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)),       AABB(Vector3f(11, 0, 0), Vector3f(1, 1, 1)),
                          AABB(Vector3f(11.001f, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, -11.5f), Vector3f(1, 1, 1)),
                          AABB(Vector3f(0, 9.5f, 9.5f), Vector3f(0.25f, 0.25f, 0.25f)),
                          AABB(Vector3f(-9.5f, -9.5f, 0), Vector3f(0.25f, 0.25f, 0.25f)),  // outside plane 8 only
                          AABB(Vector3f(nan, 0, 0), Vector3f(1, 1, 1)),     AABB(Vector3f(0, 0, 40), Vector3f(1, 1, 1))};
    // The box of half size 10, then four planes cutting its edges off.
    std::vector<Plane> planes = BoxPlanes(10.0f);
    // Each diagonal plane lies 12 from the origin, so this one asks for y + z ≤ 12 / 0.7071, about
    // 16.97. The box at (0, 9.5, 9.5) has a sum of 19 and extents too small to reach back, so it
    // is culled from seven planes on.
    planes.push_back(Plane(Vector3f(0, -0.7071f, -0.7071f), 12.0f));
    planes.push_back(Plane(Vector3f(-0.7071f, -0.7071f, 0), 12.0f));
    planes.push_back(Plane(Vector3f(0.7071f, 0.7071f, 0), 12.0f));
    planes.push_back(Plane(Vector3f(0, 0.7071f, 0.7071f), 12.0f));
    // The counts cover partly filled and full groups. At 9 the third group holds just one real
    // plane, index 8, which alone rejects the box at (-9.5, -9.5, 0): a tester that stopped after
    // two groups would keep it.
    for (int count : {3, 4, 6, 8, 9, 10})
    {
        const CullingParameters parameters = ParametersWithPlanes(std::vector<Plane>(planes.begin(), planes.begin() + count));
        // All three are built for each count, but the loop asks just the smallest one whose groups
        // hold the planes.
        const AABBPlaneGroupTester<1> one(parameters.simdPlanes);
        const AABBPlaneGroupTester<2> two(parameters.simdPlanes);
        const AABBPlaneGroupTester<3> three(parameters.simdPlanes);
        int culled = 0;
        for (const AABB& box : boxes)
        {
            const bool expected = IntersectAABBPlanesSIMD(box, parameters.simdPlanes, parameters.cullingPlaneCount);
            const bool tested = count <= 4 ? one.Intersects(box) : count <= 8 ? two.Intersects(box) : three.Intersects(box);
            EXPECT_EQ(tested, expected) << count << " planes, box at " << box.m_Center.x << " " << box.m_Center.y << " "
                                        << box.m_Center.z;
            culled += expected ? 0 : 1;
        }
        // Even with three planes the box at x = 11.001 is culled, so two testers that both accept
        // everything could not pass.
        EXPECT_GT(culled, 0) << count;  // the table tells inside from outside
    }
}

// The two modes measure differently: spherical compares the distance of the box centre and ignores
// its size, planar lets the box's extent count.
TEST(SceneCullingJobs, SphericalAndPlanarLayerDistances)
{
    CullingParameters parameters;
    parameters.layerCullMode = kLayerCullSpherical;
    parameters.layerCullOrigin = Vector3f(0, 0, 0);
    parameters.layerCullDistances[1] = 10.0f;
    SceneNode near;
    near.layer = 1;
    SceneNode unlimited;
    unlimited.layer = 2;
    // Exactly at the limit of 10 is still inside. The second box is rejected at 10.01 although its
    // near face is at 9.01, which shows that the centre decides.
    const AABB at10(Vector3f(10, 0, 0), Vector3f(1, 1, 1));
    const AABB at1001(Vector3f(10.01f, 0, 0), Vector3f(1, 1, 1));
    const AABB far(Vector3f(1e6f, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IsWithinLayerCullDistance(parameters, near, at10));
    EXPECT_FALSE(IsWithinLayerCullDistance(parameters, near, at1001));
    EXPECT_TRUE(IsWithinLayerCullDistance(parameters, unlimited, far));
    // Planar: the far plane's normal with the layer's value as d.
    parameters.layerCullMode = kLayerCullPlanar;
    // Planar mode keeps this normal and puts the layer's 20 in place of the 100, giving x ≤ 20.
    // The box at 21 with extent 1 touches 20 and stays; the one at 21.5 with extent 0.25 starts at
    // 21.25 and goes. With 100 both would stay.
    parameters.cullingPlanes[5] = Plane(Vector3f(-1, 0, 0), 100.0f);
    parameters.layerCullDistances[1] = 20.0f;
    EXPECT_TRUE(IsWithinLayerCullDistance(parameters, near, AABB(Vector3f(21, 0, 0), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IsWithinLayerCullDistance(parameters, near, AABB(Vector3f(21.5f, 0, 0), Vector3f(0.25f, 1, 1))));
    parameters.layerCullMode = kLayerCullNone;
    EXPECT_TRUE(IsWithinLayerCullDistance(parameters, near, far));
}

TEST(SceneCullingJobs, BlocksAreTheSmallestOfTwiceTheWorkersPlusTwoTheNodesPer256AndSixteen)
{
    struct Case
    {
        int processors;
        int nodes;
        int blocks;
    };
    // With nodes to spare, 2, 4 and 8 processors give twice as many blocks, and 16 processors stop
    // at the cap of 16. Few nodes limit it instead, rounded up: 1000 / 256 gives 4, 257 / 256
    // gives 2. One processor gets a single block however many nodes there are.
    const Case cases[] = {{1, 100000, 1}, {2, 100000, 4}, {4, 100000, 8}, {8, 100000, 16}, {8, 1000, 4},
                          {8, 256, 1},    {8, 257, 2},    {3, 300, 2},    {16, 100000, 16}};
    for (const Case& c : cases)
    {
        // The block count takes only the nodes as argument and reads the workers from the current
        // pool, so the scope has to be open before the call.
        WorkerPoolScope pool(c.processors);
        EXPECT_EQ(GetSceneCullingBlockCount(c.nodes), c.blocks) << c.processors << " " << c.nodes;
    }
}

// Blocks are culled in parallel, yet the merged list must be in ascending node order and not
// depend on how many blocks there were.
TEST(SceneCullingJobs, EveryWorkerCountGivesTheSameVisibleLists)
{
    NodeRow row(5000);
    NodeRow second(700);
    // The first element collects the dynamic list and the second the camera's intermediate list,
    // with one entry for each processor count.
    std::vector<std::vector<int32_t>> results[2];
    for (int processors : {1, 2, 4, 8})
    {
        WorkerPoolScope pool(processors);
        CullResults cull;
        CullingParameters parameters = ParametersWithPlanes(BoxPlanes(3000.0f));
        parameters.cullingMask = ~(1u << 2);
        parameters.layerCullMode = kLayerCullSpherical;
        // Wider than the planes' 3000, so for the dynamic row the planes set the end of the list.
        parameters.layerCullDistances[3] = 4000.0f;
        parameters.nodeLists[kDynamicNodeList] = row.List();
        parameters.nodeLists[kCameraIntermediateNodeList] = second.List();
        // The function compacts the list in place. The bounds are looked up by node index, not by
        // position in the list, and kept never passes i, so no entry is overwritten before it is
        // read.
        parameters.customCullFunction = [](const SceneNode*, const AABB* bounds, IndexList& list, void*) {
            // Drops every node whose centre is a multiple of 7.
            uint32_t kept = 0;
            for (uint32_t i = 0; i < list.size; ++i)
            {
                if (static_cast<int>(bounds[list.indices[i]].m_Center.x) % 7 != 0)
                    list.indices[kept++] = list.indices[i];
            }
            // Entries from kept on are leftovers, and lowering size is what removes them.
            list.size = kept;
        };
        ScheduleSceneCullingJobs(cull, parameters);
        // The jobs read the rows through raw pointers and write into cull, so nothing may be read,
        // and no scope left, before they end.
        WaitForJobGroup(cull.sceneCullingJobs);
        results[0].push_back(Indices(cull.visibleIndices[kDynamicNodeList]));
        results[1].push_back(Indices(cull.visibleIndices[kCameraIntermediateNodeList]));
        // No node list was set for this partition, and an empty input has to give an empty list.
        EXPECT_EQ(cull.visibleIndices[kGlobalIntermediateNodeList].size, 0u);
    }
    // The expected list, computed by a plain loop.
    std::vector<int32_t> expected;
    for (int i = 0; i < 5000; ++i)
    {
        const bool layerShown = i % 4 != 2;
        const bool inPlanes = i <= 3000;
        const bool inDistance = i % 4 != 3 || i <= 4000;
        if (layerShown && inPlanes && inDistance && i % 7 != 0)
            expected.push_back(i);
    }
    for (const std::vector<int32_t>& result : results[0])
        EXPECT_EQ(result, expected);
    for (const std::vector<int32_t>& result : results[1])
        EXPECT_EQ(result, results[1][0]);
    // Of 700 nodes, 175 are on the hidden layer 2 and 100 are multiples of 7. The 25 that are both
    // (14, 42, up to 686) were subtracted twice and are added back, which gives 450.
    EXPECT_EQ(results[1][0].size(), 700u - 700u / 4 - 100u + 25u);
}

TEST_F(RendererTest, ACullTellsTheRegistryRunsTheCallbacksAndDrawsScriptMovesInTheSameFrame)
{
    WorkerPoolScope pool(4);
    Made inside = MakeRegistered("Inside", Vector3f(0, 0, 0));
    Made outside = MakeRegistered("Outside", Vector3f(100, 0, 0));
    Made mover = MakeRegistered("Mover", Vector3f(1, 0, 0));
    mover.listener->SetWantedMask(16);
    // The listener's mask changed, so the object's own mask has to follow. Inside gets no such
    // mask, which is why it is missing from the OnWillRenderObject log below.
    mover.gameObject->RefreshWantedMessageMask();
    // The script moves its object when asked, and a later check reads where it ends.
    mover.listener->onMessage = [&](MessageListener&, int message, MessageData*) {
        if (message == kOnWillRenderObject.messageIndex)
            SceneBuilder::TransformOf(*mover.gameObject).SetPosition(Vector3f(2, 5, 0));
    };
    // Static, so that the callback can reach them without captures. They outlive the test body,
    // hence the clear below before a run fills them.
    static std::vector<int> seenCounts;
    static Camera* seenCamera = nullptr;
    seenCounts.clear();
    auto visibleMeshes = [](BaseRenderer* const*, int count, Camera& camera) {
        seenCounts.push_back(count);
        seenCamera = &camera;
    };
    CallbackListRegistry& callbacks = GetCallbackListRegistry();
    callbacks.visibleRenderers[kRendererMesh].Register(visibleMeshes);

    // Starts a new frame for the registry, so that what the cull finds counts as newly visible.
    GetRendererSceneRegistry().NotifyBecameInvisible();
    CullResults cull;
    CullingParameters parameters = ParametersWithPlanes(BoxPlanes(10.0f));
    SetSceneNodeLists(parameters, nullptr);
    // Brings the registry's bounds up to the objects' positions before the planes are tested
    // against them.
    GetRendererSceneRegistry().ApplyPendingBoundsUpdates();
    ClearMessageListenerLog();
    FinishSceneCull(parameters, TestCamera(), cull);
    // The callback registry is global, so the entry must go before other tests cull.
    callbacks.visibleRenderers[kRendererMesh].Unregister(visibleMeshes);
    // The lambda captures locals by reference and must not be called after they are gone.
    mover.listener->onMessage = nullptr;

    EXPECT_EQ(seenCounts, std::vector<int>{2});
    EXPECT_EQ(seenCamera, &TestCamera());
    EXPECT_EQ(LogOf("OnBecameVisible"), (std::vector<std::string>{"Inside.OnBecameVisible", "Mover.OnBecameVisible"}));
    EXPECT_EQ(LogOf("OnWillRenderObject"), std::vector<std::string>{"Mover.OnWillRenderObject"});
    // Stops the test here on a wrong count, since the lines below index both nodes.
    ASSERT_EQ(cull.visibleNodes.size(), 2u);
    EXPECT_EQ(cull.visibleNodes[0].renderer, inside.renderer);
    EXPECT_EQ(cull.visibleNodes[1].renderer, mover.renderer);
    // The nodes took their transform data after the callbacks: the mover was culled at (1, 0, 0),
    // but it is drawn at (2, 5, 0) in the same frame.
    EXPECT_EQ(cull.visibleNodes[1].transformInfo.worldAABB.m_Center, Vector3f(2, 5, 0));
    EXPECT_EQ(cull.visibleNodes[1].transformInfo.worldMatrix.GetPosition(), Vector3f(2, 5, 0));
    EXPECT_FALSE(outside.renderer->IsVisibleInAnyCamera());
}

// The cull already holds indices of both nodes when the first script destroys the second renderer.
// The pending-removal mark on the node has to keep later steps away from the dead pointer.
TEST_F(RendererTest, ARendererDestroyedByACullingCallbackIsNotReadAgain)
{
    WorkerPoolScope pool(2);
    Made killer = MakeRegistered("Killer", Vector3f(0, 0, 0));
    Made victim = MakeRegistered("Victim", Vector3f(1, 0, 0));
    for (Made* made : {&killer, &victim})
    {
        made->listener->SetWantedMask(16);
        made->gameObject->RefreshWantedMessageMask();
    }
    bool destroyed = false;
    killer.listener->onMessage = [&](MessageListener&, int message, MessageData*) {
        // The flag keeps a further message from destroying the victim twice, as its pointer is
        // stale after the first time.
        if (!destroyed && message == kOnWillRenderObject.messageIndex)
        {
            destroyed = true;
            DestroyComponent(*victim.gameObject, *victim.renderer);
        }
    };
    GetRendererSceneRegistry().NotifyBecameInvisible();
    CullResults cull;
    CullingParameters parameters = ParametersWithPlanes(BoxPlanes(10.0f));
    SetSceneNodeLists(parameters, nullptr);
    ClearMessageListenerLog();
    FinishSceneCull(parameters, TestCamera(), cull);
    killer.listener->onMessage = nullptr;
    EXPECT_TRUE(destroyed);
    // The victim wanted the message too, but was gone before its turn.
    EXPECT_EQ(LogOf("OnWillRenderObject"), std::vector<std::string>{"Killer.OnWillRenderObject"});
    ASSERT_EQ(cull.visibleNodes.size(), 1u);
    EXPECT_EQ(cull.visibleNodes[0].renderer, killer.renderer);
    // The removal waited for the callbacks; it runs after the camera rendered.
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 2u);
    GetRendererSceneRegistry().ApplyDeferredRemovals();
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 1u);
    // The victim's node was the last one, so its removal moves nothing and the killer keeps handle
    // 0.
    EXPECT_EQ(killer.renderer->GetSceneHandle(), 0);
}

namespace
{
// Notes when the cull asks for its light steps, against the visible-renderer callbacks and the
// visible nodes it has at that moment.
std::vector<std::string> s_CullSteps;

// Stands in for the real light culling and only writes to s_CullSteps, the list the
// visible-renderer callback also writes to, so one sequence shows the order of both.
class RecordingLightSteps final : public ISceneCullLightSteps
{
public:
    void CullLights(const CullingParameters&, CullResults&) override { s_CullSteps.push_back("cull lights"); }
    // Records the size at the moment of the call, which shows whether the visible nodes were
    // filled in by then. The default handle stands for no scheduled work.
    JobGroupHandle ScheduleForwardLights(CullResults& results) override
    {
        s_CullSteps.push_back("forward lights over " + std::to_string(results.visibleNodes.size()));
        return JobGroupHandle();
    }
};
} // namespace

TEST_F(RendererTest, TheLightsAreCulledWhileTheSceneJobsRunAndTheLightListsFollowTheFinalNodes)
{
    WorkerPoolScope pool(2);
    MakeRegistered("Inside", Vector3f(0, 0, 0));
    MakeRegistered("Outside", Vector3f(100, 0, 0));
    auto visibleMeshes = [](BaseRenderer* const*, int count, Camera&) { s_CullSteps.push_back("visible " + std::to_string(count)); };
    CallbackListRegistry& callbacks = GetCallbackListRegistry();
    callbacks.visibleRenderers[kRendererMesh].Register(visibleMeshes);
    RecordingLightSteps steps;
    // The steps object is passed both times. With cullLights at 0 neither of its methods may be
    // called, while the visible-renderer callback still runs.
    for (const int cullLights : {1, 0})
    {
        s_CullSteps.clear();
        CullResults cull;
        CullingParameters parameters = ParametersWithPlanes(BoxPlanes(10.0f));
        parameters.cullLights = cullLights;
        SetSceneNodeLists(parameters, nullptr);
        FinishSceneCull(parameters, TestCamera(), cull, &steps);
        // The order is the point: lights are culled before the callbacks, but the forward lists
        // come after them, because a callback can still change the nodes they cover.
        const std::vector<std::string> expected =
            cullLights ? std::vector<std::string>{"cull lights", "visible 1", "forward lights over 1"} : std::vector<std::string>{"visible 1"};
        EXPECT_EQ(s_CullSteps, expected) << "cullLights " << cullLights;
    }
    callbacks.visibleRenderers[kRendererMesh].Unregister(visibleMeshes);
}
