#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Graphics/Renderers/CullingParameters.h"

class Camera;
class IntermediateRenderers;
class Light;
class Shader;

inline constexpr int kVisibleRendererTypeCount = 11;

struct VisibleNode
{
    TransformInfo transformInfo;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
    uint8_t hasOffscreenLights = 0;
};

// Where a visible node came from, so that a renderer removed by a culling callback is never read.
struct VisibleNodeSource
{
    int32_t nodeList = 0;
    int32_t nodeIndex = 0;
};

// One visible light as the light culling writes it.
struct VisibleLight
{
    Light* light = nullptr;
    void* shadowCullRecord = nullptr;
    uint8_t shadowsVisible = 0;
    uint8_t affectsView = 0;
    int32_t lightmapMode = 0;
    uint32_t cullingMask = 0;
    uint8_t intersectsNear = 0;
    uint8_t intersectsFar = 0;
    AABB bounds;
    float screenRect[4] = {};
    uint8_t hasCookie = 0;
    int32_t renderMode = 0;
    int32_t lightType = 0;
    int32_t lightIndex = 0;
    Vector3f position;
    float range = 0.0f;
    float importanceBase = 0.0f;
    uint8_t isOffscreen = 0;
    float fade = 1.0f;
};

// One light of a visible node's light list: an index into the cull's visible lights and how much
// the light matters to the node.
struct PerObjectLight
{
    int32_t lightIndex = 0;
    float importance = 0.0f;
};
static_assert(sizeof(PerObjectLight) == 8);

// The shadow-caster culling of one visible light that will cast shadows: 16-byte aligned, zeroed
// when appended. Its index lists belong to the record (ReleaseShadowCasterCullRecords).
struct alignas(16) ShadowCasterCullRecord
{
    int32_t visibleLightIndex = 0;
    IndexList casterIndices[kNodeListCount];
    JobGroupHandle casterCullingJob;
    CullingParameters shadowParameters;
    void* occlusionQuery = nullptr;  // only with a static occlusion interface, which this system has not
};

// One culling block of a node list: its range and, once run, how many of its nodes survived.
struct SceneCullingBlock
{
    int32_t nodeList = 0;
    int32_t start = 0;
    int32_t count = 0;
    int32_t survivors = 0;
};

// What one camera cull hands to the render that follows it. Lives for one camera render; the
// render loops read it after WaitForJobs.
struct CullResults
{
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    void WaitForJobs();

    JobGroupHandle sceneCullingDependency;
    JobGroupHandle sceneCullingJobs;
    dynamic_array<SceneCullingBlock> sceneCullingBlocks{kMemTempJobAlloc};  // read by the culling jobs
    IndexList visibleIndices[kNodeListCount];
    JobGroupHandle visibleNodesJob;
    dynamic_array<VisibleNode> visibleNodes{kMemTempJobAlloc};
    dynamic_array<VisibleNodeSource> visibleNodeSources{kMemTempJobAlloc};
    dynamic_array<BaseRenderer*> willRenderObjectRenderers{kMemTempJobAlloc};
    dynamic_array<SceneHandle> willRenderObjectHandles{kMemTempJobAlloc};
    dynamic_array<BaseRenderer*> visibleRenderersByType[kVisibleRendererTypeCount];
    dynamic_array<VisibleLight> visibleLights{kMemTempAlloc};
    uint8_t hasMainDirectionalLight = 0;
    int32_t lightGroupCounts[5] = {};
    uint8_t directionalLightsCastShadows = 0;
    JobGroupHandle forwardLightsJob;
    dynamic_array<Vector4f> lightSpheres{kMemTempAlloc};
    // The light lists of all visible nodes one after another; node i's are entries
    // perObjectLightOffsets[i] up to perObjectLightOffsets[i + 1].
    dynamic_array<PerObjectLight> perObjectLights{kMemTempJobAlloc};
    dynamic_array<uint32_t> perObjectLightOffsets{kMemTempJobAlloc};
    dynamic_array<ShadowCasterCullRecord> shadowCullRecords{kMemTempAlloc};
    // The camera's view as the light and shadow culling read it, filled before the light step.
    ShadowCullData shadowCullData;
    CullingParameters cullingParameters;
    dynamic_array<LODDataArray> lodData{kMemTempAlloc};
    JobGroupHandle shadowJob;
    // The replacement shader the objects draw with and the tag that picks its sub-shaders (-1 none).
    Shader* replacementShader = nullptr;
    int32_t replacementTagID = -1;
    bool cullingDone = false;
};

// Waits for every light's caster culling, frees the records' index lists and empties the list.
void ReleaseShadowCasterCullRecords(CullResults& results);

// Gives every visible-index list of 1–4 (and 0) the capacity of its node list.
void AllocateVisibleIndexLists(CullResults& results, const NodeList* nodeLists);
void AllocateNodeListIndexLists(const NodeList* nodeLists, IndexList* lists);

// The registry's partitions, its global intermediate renderers and the camera's own (or none).
void SetSceneNodeLists(CullingParameters& parameters, const IntermediateRenderers* cameraRenderers);

// One job set per non-empty node list in blocks of at least 256 nodes (layer and LOD, planes,
// layer distance, the custom function), each compacted by its completion. Schedules into
// results.sceneCullingJobs after results.sceneCullingDependency.
JobGroupHandle ScheduleSceneCullingJobs(CullResults& results, const CullingParameters& parameters);
// The block count of a list of that many nodes.
int GetSceneCullingBlockCount(int nodeCount);

// The job that turns the visible indices into visible nodes and renderer lists.
void BuildVisibleNodes(CullResults& results);
// Sends "OnWillRenderObject" with the registry's callbacks raised.
void SendWillRenderObject(CullResults& results);
// The light steps of a cull whose parameters have cullLights set; the render loops supply them.
class ISceneCullLightSteps
{
public:
    virtual ~ISceneCullLightSteps() = default;
    // The visible lights and their shadow-caster records, on the main thread while the scene
    // culling jobs run.
    virtual void CullLights(const CullingParameters& parameters, CullResults& results) = 0;
    // The per-object light lists, once the visible nodes are final.
    virtual JobGroupHandle ScheduleForwardLights(CullResults& results) = 0;
};

// The main-thread sequence after the culling parameters are ready: schedules the scene cull and
// the visible-node job, culls the lights meanwhile, waits, runs the scene-culled and
// visible-renderer callbacks, sends "OnWillRenderObject", copies the renderers' transform data
// into the visible nodes and schedules the per-object light lists, whose handle it returns (empty
// without light steps or without cullLights).
JobGroupHandle FinishSceneCull(const CullingParameters& parameters, Camera& camera, CullResults& results,
                               ISceneCullLightSteps* lightSteps = nullptr);
