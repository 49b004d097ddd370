/*
 * Culls scene nodes in jobs and turns the survivors into the list of visible nodes.
 * ScheduleSceneCullingJobs cuts the node lists into blocks, one job filters each block into its
 * own stretch of an index list, and a combine step closes the gaps between stretches.
 * BuildVisibleNodes then runs as a dependent job, and FinishSceneCull waits for both, runs the
 * callbacks and drops renderers they removed. CullResults carries everything the stages share,
 * including the parameters the jobs read, so it must outlive the jobs.
 */
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"

namespace
{
// Used both for the count in GetSceneCullingBlockCount and for the split in
// ScheduleSceneCullingJobs, so a change here reaches both.
constexpr int kMinimumNodesPerCullingBlock = 256;

// Reached only for nodes with a non-zero LOD mask. A node passes when at least one of its levels
// is active: mask 0b0110 against active mask 0b0010 gives 0b0010, so it stays.
bool IsActiveLODNode(const CullingParameters& parameters, const SceneNode& node)
{
    // Without LOD data, a node that belongs to a LOD group is culled rather than drawn at every
    // level.
    if (parameters.lodData == nullptr)
        return false;
    const LODDataArray& lod = parameters.lodData[node.lodDataIndex];
    // A group index past the end also culls the node, and keeps the mask lookup below inside the
    // array.
    if (node.lodGroupIndex >= lod.count)
        return false;
    return (node.lodMask & lod.activeLODMasks[node.lodGroupIndex]) != 0;
}

// IsNodeCullCandidate for the culling loops: the common tests inline, the LOD lookup out of line.
inline bool IsCandidate(const CullingParameters& parameters, const SceneNode& node)
{
    // Masking with 31 keeps the shift within the 32 bits of the culling mask; layer 33 would be
    // tested as layer 1. Empty slots and nodes waiting for removal are dropped here, so the later
    // stages can follow the renderer pointer.
    if ((parameters.cullingMask & (1u << (node.layer & 31))) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    return node.lodMask == 0 || IsActiveLODNode(parameters, node);
}

// Takes the place of a plane tester when there are no planes, so the same loops compile without a
// special case and each box passes.
struct NoPlaneTester
{
    bool Intersects(const AABB&) const { return true; }
};

// Calls test(tester) with the box-plane tester for the cull's planes (1 to 3 groups, or none).
template<class Test>
void WithPlaneTester(const CullingParameters& parameters, Test&& test)
{
    // Planes are tested in groups of four, rounded up: 0 planes give case 0, 1 to 4 give case 1,
    // and 6 give (6 + 3) / 4 = 2 groups. Choosing once out here leaves the group count a
    // compile-time constant inside the loops.
    switch ((parameters.cullingPlaneCount + 3) / 4)
    {
    case 0: test(NoPlaneTester()); break;
    case 1: test(AABBPlaneGroupTester<1>(parameters.simdPlanes)); break;
    case 2: test(AABBPlaneGroupTester<2>(parameters.simdPlanes)); break;
    default: test(AABBPlaneGroupTester<(kMaxCullingPlanes + 3) / 4>(parameters.simdPlanes)); break;
    }
}

// The indices first ... last - 1 that pass the test, in order.
template<class Test>
void CollectRangeIndices(IndexList& out, int first, int last, Test&& test)
{
    // The output needs room for last - first entries, since all of them may pass. What is stored
    // are indices into the whole node array, not offsets from first.
    uint32_t kept = 0;
    for (int i = first; i < last; ++i)
    {
        if (test(i))
            out.indices[kept++] = i;
    }
    out.size = kept;
}

// Filters a list in place and keeps its order. The write position cannot overtake the read
// position, so no unread index is overwritten: if 5 fails in {3, 5, 9}, the list becomes {3, 9}
// with size 2.
template<class Test>
void KeepSceneCullIndices(IndexList& list, Test&& test)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        if (test(index))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

// Filters one block of one node list. Each job writes only to its own stretch and its own block's
// survivor count, which is why the jobs can run side by side without locks.
void CullSceneNodesBlockJob(void* userData, unsigned blockIndex)
{
    CullResults& results = *static_cast<CullResults*>(userData);
    SceneCullingBlock& block = results.sceneCullingBlocks[blockIndex];
    const CullingParameters& parameters = results.cullingParameters;
    const NodeList& nodeList = parameters.nodeLists[block.nodeList];
    // The block's own stretch of the list's indices, from its first node on.
    IndexList stretch;
    // A block with start 256 and count 256 writes from slot 256 on, and the values it stores lie
    // between 256 and 511. This needs an index list allocated for the full node count.
    stretch.indices = results.visibleIndices[block.nodeList].indices + block.start;
    stretch.capacity = static_cast<uint32_t>(block.count);
    CullNodeRangeByLayerLODAndPlanes(parameters, nodeList.nodes, nodeList.bounds, block.start, block.start + block.count,
                                     stretch);
    // Runs on the survivors of the first pass only, so the distance test is spent on fewer nodes.
    if (parameters.layerCullMode != kLayerCullNone)
        CullNodesByLayerDistance(parameters, nodeList.nodes, nodeList.bounds, stretch);
    if (parameters.customCullFunction != nullptr)
        parameters.customCullFunction(nodeList.nodes, nodeList.bounds, stretch, parameters.customCullUserData);
    // Taken after the last filter, because the combine step copies exactly this many indices.
    block.survivors = static_cast<int32_t>(stretch.size);
}

// Runs once the block jobs are done and packs their stretches together. With 10 survivors in block
// 0-255 and 20 in block 256-511, the second group moves from slot 256 to slot 10 and the size ends
// at 30. Blocks of one list must be stored in ascending order of start, or a copy could overwrite
// survivors not yet moved.
void CombineSceneCullingBlocks(void* userData)
{
    CullResults& results = *static_cast<CullResults*>(userData);
    for (IndexList& list : results.visibleIndices)
        list.size = 0;
    for (const SceneCullingBlock& block : results.sceneCullingBlocks)
    {
        IndexList& list = results.visibleIndices[block.nodeList];
        std::copy_n(list.indices + block.start, block.survivors, list.indices + list.size);
        list.size += static_cast<uint32_t>(block.survivors);
    }
}

void BuildVisibleNodesJob(void* userData)
{
    BuildVisibleNodes(*static_cast<CullResults*>(userData));
}

// Tells whether the registry has dropped a node, or is about to, since the cull. Nodes of the
// intermediate and terrain lists are not held in the registry's node array, so they count as
// present.
bool IsRemovedByCallbacks(const VisibleNodeSource& source, RendererSceneRegistry& registry)
{
    if (source.nodeList != kStaticNodeList && source.nodeList != kDynamicNodeList)
        return false;
    // Dynamic nodes follow the static ones in the registry's numbering: with 100 static nodes,
    // dynamic index 5 is handle 105.
    const uint32_t index = static_cast<uint32_t>(source.nodeIndex) +
                           (source.nodeList == kDynamicNodeList ? registry.GetStaticNodeCount() : 0);
    // An index past the end means the array has shrunk; testing it first keeps the node read in
    // range.
    return index >= registry.GetNodeCount() || registry.GetNode(static_cast<SceneHandle>(index)).pendingRemoval != 0;
}
} // namespace

// Stores at most kMaxCullingPlanes planes and returns the count rounded up to whole groups of
// four, so 6 planes return 8 and 0 returns 0.
int SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int count)
{
    count = std::clamp(count, 0, kMaxCullingPlanes);
    std::copy_n(planes, count, parameters.cullingPlanes);
    parameters.cullingPlaneCount = count;
    // With no planes the packed groups keep their old content, which WithPlaneTester does not read
    // in that case.
    if (count > 0)
        PackPlaneGroups(parameters.cullingPlanes, count, parameters.simdPlanes);
    return (count + 3) / 4 * 4;
}

bool IsNodeCullCandidate(const CullingParameters& parameters, const SceneNode& node)
{
    return IsCandidate(parameters, node);
}

// Applies the distance limit of the node's layer. Modes other than spherical and planar let each
// node pass.
bool IsWithinLayerCullDistance(const CullingParameters& parameters, const SceneNode& node, const AABB& bounds)
{
    const float distance = parameters.layerCullDistances[node.layer & 31];
    // The distance is measured to the centre of the box, and 0 means no limit. With a limit of 50,
    // a centre 60 away is culled (3600 > 2500) even if the box reaches inside the sphere.
    // Comparing squares avoids a square root.
    if (parameters.layerCullMode == kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.layerCullOrigin) <= distance * distance;
    if (parameters.layerCullMode == kLayerCullPlanar)
    {
        // Reuses the normal of culling plane 5 with the layer's value as the plane's distance
        // term, so this mode needs at least six planes set.
        const Plane plane(parameters.cullingPlanes[5].m_Normal, distance);
        return IntersectAABBPlanes(bounds, &plane, 1);
    }
    return true;
}

// Needs no bounds, because planes and distances are left to the functions that narrow an existing
// list.
void CullNodesByLayerAndLOD(const CullingParameters& parameters, const SceneNode* nodes, int first, int last, IndexList& out)
{
    CollectRangeIndices(out, first, last, [&](int i) { return IsCandidate(parameters, nodes[i]); });
}

// Does the node tests and the plane test in one pass; the cheaper node tests come first and spare
// the box test for nodes that fail them.
void CullNodeRangeByLayerLODAndPlanes(const CullingParameters& parameters, const SceneNode* nodes, const AABB* bounds,
                                      int first, int last, IndexList& out)
{
    WithPlaneTester(parameters, [&](const auto& planes) {
        CollectRangeIndices(out, first, last,
                            [&](int i) { return IsCandidate(parameters, nodes[i]) && planes.Intersects(bounds[i]); });
    });
}

// Narrows a list built by an earlier pass; the list must hold indices that are valid for bounds.
void CullNodesByPlanes(const CullingParameters& parameters, const AABB* bounds, IndexList& list)
{
    WithPlaneTester(parameters, [&](const auto& planes) {
        KeepSceneCullIndices(list, [&](int32_t i) { return planes.Intersects(bounds[i]); });
    });
}

void CullNodesByLayerDistance(const CullingParameters& parameters, const SceneNode* nodes, const AABB* bounds,
                              IndexList& list)
{
    KeepSceneCullIndices(list, [&](int32_t i) { return IsWithinLayerCullDistance(parameters, nodes[i], bounds[i]); });
}

// Leaves out the planes, for lists whose boxes need no plane test or have had it.
void CullNodesByLayerLODAndDistance(const CullingParameters& parameters, const SceneNode* nodes, const AABB* bounds,
                                    IndexList& list)
{
    KeepSceneCullIndices(list, [&](int32_t i) {
        return IsCandidate(parameters, nodes[i]) && IsWithinLayerCullDistance(parameters, nodes[i], bounds[i]);
    });
}

// Looks at boxes only: empty slots and nodes awaiting removal are not filtered out here.
void CullAABBRangeByPlanes(IndexList& out, const CullingParameters& parameters, const AABB* bounds, int first, int last)
{
    WithPlaneTester(parameters, [&](const auto& planes) {
        CollectRangeIndices(out, first, last, [&](int i) { return planes.Intersects(bounds[i]); });
    });
}

CullResults::CullResults() = default;

// The jobs hold a pointer to this object and write into its lists, so they must all end before
// anything is freed. WaitForJobs does not cover the scene culling and visible node jobs, hence the
// two extra waits.
CullResults::~CullResults()
{
    WaitForJobs();
    WaitForJobGroup(sceneCullingJobs);
    WaitForJobGroup(visibleNodesJob);
    for (IndexList& list : visibleIndices)
        FreeIndexList(list);
    ReleaseShadowCasterCullRecords(*this);
}

// Each record's job is waited for before its index lists go. Emptying the array at the end leaves
// nothing to free twice when the destructor calls this again.
void ReleaseShadowCasterCullRecords(CullResults& results)
{
    for (ShadowCasterCullRecord& record : results.shadowCullRecords)
    {
        WaitForJobGroup(record.casterCullingJob);
        for (IndexList& list : record.casterIndices)
            FreeIndexList(list);
    }
    results.shadowCullRecords.resize_uninitialized(0);
}

void CullResults::WaitForJobs()
{
    WaitForJobGroup(sceneCullingDependency);
    WaitForJobGroup(forwardLightsJob);
    WaitForJobGroup(shadowJob);
}

// Each list gets room for all nodes of its node list, both because every node may survive and
// because block jobs write at their block's own offset. Old storage is freed first, so the
// function can be called again for each cull; lists must have kNodeListCount entries.
void AllocateNodeListIndexLists(const NodeList* nodeLists, IndexList* lists)
{
    for (int i = 0; i < kNodeListCount; ++i)
    {
        FreeIndexList(lists[i]);
        AllocateIndexList(lists[i], nodeLists[i].count);
    }
}

void AllocateVisibleIndexLists(CullResults& results, const NodeList* nodeLists)
{
    AllocateNodeListIndexLists(nodeLists, results.visibleIndices);
}

int GetSceneCullingBlockCount(int nodeCount)
{
    return GetJobBlockCount(nodeCount, kMinimumNodesPerCullingBlock);
}

// Starts the block jobs for all node lists and returns without waiting for them.
JobGroupHandle ScheduleSceneCullingJobs(CullResults& results, const CullingParameters& parameters)
{
    // Jobs of an earlier cull with these results may still be writing into the lists that are
    // freed below.
    WaitForJobGroup(results.sceneCullingJobs);
    // The jobs read this copy, so the caller's parameters may go away after the call. The node
    // arrays and other data behind its pointers are still shared and must stay valid until the
    // jobs end.
    if (&results.cullingParameters != &parameters)
        results.cullingParameters = parameters;
    AllocateVisibleIndexLists(results, results.cullingParameters.nodeLists);
    results.sceneCullingBlocks.resize_uninitialized(0);
    for (int list = 0; list < kNodeListCount; ++list)
    {
        const int count = static_cast<int>(results.cullingParameters.nodeLists[list].count);
        if (count == 0)
            continue;
        BlockRange ranges[16];
        const int blocks = SplitIntoBlockRangesForWorkers(ranges, count, kMinimumNodesPerCullingBlock);
        for (int b = 0; b < blocks; ++b)
        {
            SceneCullingBlock block;
            block.nodeList = list;
            block.start = ranges[b].startIndex;
            block.count = ranges[b].rangeSize;
            // Blocks of all lists share one array, and the job index is the position in it. It
            // must be complete before scheduling, since growing it could move blocks that jobs are
            // using.
            results.sceneCullingBlocks.push_back(block);
        }
    }
    // With no nodes at all neither the block jobs nor the combine step run, and the handle
    // returned is the one already waited for above.
    if (results.sceneCullingBlocks.empty())
        return results.sceneCullingJobs;
    return ScheduleJobForEachDepends(results.sceneCullingJobs, &CullSceneNodesBlockJob, &results,
                                     static_cast<int>(results.sceneCullingBlocks.size()),
                                     results.sceneCullingDependency, &CombineSceneCullingBlocks);
}

// Only appends to the result arrays, so the caller must empty them first. Reads the combined index
// lists and therefore has to run after CombineSceneCullingBlocks.
void BuildVisibleNodes(CullResults& results)
{
    const CallbackListRegistry& callbacks = GetCallbackListRegistry();
    // Asked once per type, so renderers are not gathered for types nobody listens to.
    bool typeHasCallbacks[kVisibleRendererTypeCount];
    for (int t = 0; t < kVisibleRendererTypeCount; ++t)
        typeHasCallbacks[t] = !callbacks.visibleRenderers[t].IsEmpty();
    const LODDataArray* lodData = results.cullingParameters.lodData;
    for (int list = 0; list < kNodeListCount; ++list)
    {
        const IndexList& indices = results.visibleIndices[list];
        const NodeList& nodeList = results.cullingParameters.nodeLists[list];
        for (uint32_t i = 0; i < indices.size; ++i)
        {
            const int32_t index = indices.indices[i];
            const SceneNode& node = nodeList.nodes[index];
            if (node.needsWillRenderObject)
            {
                results.willRenderObjectRenderers.push_back(node.renderer);
                results.willRenderObjectHandles.push_back(list == kDynamicNodeList || list == kStaticNodeList ? index : -1);
            }
            const uint8_t type = node.renderer->GetRendererType();
            if (type < kVisibleRendererTypeCount && typeHasCallbacks[type])
                results.visibleRenderersByType[type].push_back(node.renderer);
            VisibleNode visible;
            visible.renderer = node.renderer;
            // Nodes outside LOD groups keep the default fade. The group index is not compared with
            // lod.count again, as IsActiveLODNode has already culled nodes beyond it.
            if (node.lodMask != 0 && lodData != nullptr)
            {
                const LODDataArray& lod = lodData[node.lodDataIndex];
                visible.lodFade = CalculateLODFade(node.lodGroupIndex, node.lodMask, lod.activeLODMasks, lod.lodFades);
            }
            results.visibleNodes.push_back(visible);
            // Kept parallel to visibleNodes: entry i here says which list and index visible node i
            // came from.
            results.visibleNodeSources.push_back(VisibleNodeSource{list, index});
        }
    }
}

void SendWillRenderObject(CullResults& results)
{
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    registry.SetCallbacksActive(true);
    for (size_t i = 0; i < results.willRenderObjectRenderers.size(); ++i)
    {
        // A renderer destroyed by an earlier handler has its removal pending: it is not read.
        const SceneHandle handle = results.willRenderObjectHandles[i];
        if (handle < 0 || IsRemovedByCallbacks(VisibleNodeSource{kDynamicNodeList, handle}, registry))
            continue;
        static_cast<Renderer*>(results.willRenderObjectRenderers[i])->DispatchMessage(kOnWillRenderObject);
    }
    registry.SetCallbacksActive(false);
}

// Points the parameters at the current arrays without copying nodes, so it must be called again
// once those arrays have moved or changed size. The camera's list is empty when no camera
// renderers are given.
void SetSceneNodeLists(CullingParameters& parameters, const IntermediateRenderers* cameraRenderers)
{
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    parameters.nodeLists[kStaticNodeList] = NodeList{registry.GetBounds(), registry.GetNodes(), registry.GetStaticNodeCount()};
    parameters.nodeLists[kDynamicNodeList] =
        NodeList{registry.GetDynamicBounds(), registry.GetDynamicNodes(), registry.GetDynamicNodeCount()};
    const IntermediateRenderers& global = registry.GetIntermediateRenderers();
    parameters.nodeLists[kGlobalIntermediateNodeList] = NodeList{global.GetBounds(), global.GetNodes(), global.GetCount()};
    parameters.nodeLists[kCameraIntermediateNodeList] =
        cameraRenderers != nullptr ? NodeList{cameraRenderers->GetBounds(), cameraRenderers->GetNodes(), cameraRenderers->GetCount()}
                                   : NodeList();
    parameters.nodeLists[kTerrainNodeList] = NodeList();
}

// Runs one cull from scheduling to the final visible nodes. Light steps are optional; without them
// the returned handle is a default one.
JobGroupHandle FinishSceneCull(const CullingParameters& parameters, Camera& camera, CullResults& results,
                               ISceneCullLightSteps* lightSteps)
{
    const bool cullLights = parameters.cullLights != 0 && lightSteps != nullptr;
    ScheduleSceneCullingJobs(results, parameters);
    // BuildVisibleNodes appends, so what the last cull left must go before its job is scheduled.
    results.visibleNodes.resize_uninitialized(0);
    results.visibleNodeSources.resize_uninitialized(0);
    results.willRenderObjectRenderers.resize_uninitialized(0);
    results.willRenderObjectHandles.resize_uninitialized(0);
    for (dynamic_array<BaseRenderer*>& list : results.visibleRenderersByType)
        list.resize_uninitialized(0);
    ScheduleJobDepends(results.visibleNodesJob, &BuildVisibleNodesJob, &results, results.sceneCullingJobs);
    // The light step is called while the scene culling jobs may still be running, so the wait
    // comes after it.
    if (cullLights)
        lightSteps->CullLights(parameters, results);
    // From here the index lists are final, as the afterCulling callbacks need them. The visible
    // nodes may still be in the making, hence the second wait before the callbacks by type.
    WaitForJobGroup(results.sceneCullingJobs);

    CallbackListRegistry& callbacks = GetCallbackListRegistry();
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    // The callbacks of one cull see arrays that do not change under them.
    registry.SetCallbacksActive(true);
    callbacks.afterCulling.Invoke(results.visibleIndices, results.cullingParameters.nodeLists);
    WaitForJobGroup(results.visibleNodesJob);
    for (int t = 0; t < kVisibleRendererTypeCount; ++t)
    {
        if (!callbacks.visibleRenderers[t].IsEmpty())
            callbacks.visibleRenderers[t].Invoke(results.visibleRenderersByType[t].data(),
                                                 static_cast<int>(results.visibleRenderersByType[t].size()), camera);
    }
    registry.SetCallbacksActive(false);
    SendWillRenderObject(results);

    // Renderers removed by the callbacks leave the lists; the others are drawn where the scripts
    // left them.
    size_t kept = 0;
    for (size_t i = 0; i < results.visibleNodes.size(); ++i)
    {
        // Must come before the renderer is touched: the pointer of a removed renderer is not
        // followed.
        if (IsRemovedByCallbacks(results.visibleNodeSources[i], registry))
            continue;
        VisibleNode& node = results.visibleNodes[i];
        node.transformInfo = node.renderer->RefreshTransformInfo();
        // Both arrays are compacted with the same positions, so they stay parallel. If B of A, B,
        // C was removed, A and C move to 0 and 1 and the size becomes 2.
        results.visibleNodes[kept] = node;
        results.visibleNodeSources[kept] = results.visibleNodeSources[i];
        ++kept;
    }
    results.visibleNodes.resize_uninitialized(kept);
    results.visibleNodeSources.resize_uninitialized(kept);
    // Scheduled last, so that the forward lights work on the final visible nodes.
    return cullLights ? lightSteps->ScheduleForwardLights(results) : JobGroupHandle();
}
