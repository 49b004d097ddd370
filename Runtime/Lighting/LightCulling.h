#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/Light.h"

// Light culling: each camera's cull turns the active-light list into its VisibleLight array —
// the directional lights (brightest first), the on-screen spot lights, the on-screen point
// lights, then the off-screen spots and points with their fade. The spot and point tests run on
// the worker threads; the rest on the thread that culls the camera.

// Indices of CullResults::lightGroupCounts.
enum VisibleLightGroup
{
    kVisibleLightGroupDirectional = 0,
    kVisibleLightGroupOnscreenSpot = 1,
    kVisibleLightGroupOnscreenPoint = 2,
    kVisibleLightGroupOffscreenSpot = 3,
    kVisibleLightGroupOffscreenPoint = 4,
};

// One screen rectangle per local light: fractions of the viewport and whether it is valid.
struct LightScreenRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t valid = 0;
};

// What the local-light culling jobs leave for BuildLocalVisibleLights. Per frame; the combine step
// fills it on whichever thread finishes the jobs, so it takes the job allocator (TempJobAlloc)
// rather than a thread's own temporary one.
struct LightCullingOutput
{
    dynamic_array<int32_t> visible{kMemTempJobAlloc};
    dynamic_array<int32_t> fading{kMemTempJobAlloc};
    dynamic_array<float> fades{kMemTempJobAlloc};
    dynamic_array<LightScreenRect> rects{kMemTempJobAlloc};
};

// The lights of one camera's cull (label TempAlloc): directional ones, and spot and point ones with
// a bounding sphere (centre, radius), whether they may cast shadows and their world matrix without
// scale. The matrices are read on the thread that collects, so the culling jobs read no transform:
// a read on a worker would walk the light's whole chain, for each light.
struct CollectedLights
{
    dynamic_array<Light*> directional{kMemTempAlloc};
    dynamic_array<Light*> local{kMemTempAlloc};
    dynamic_array<Vector4f> spheres{kMemTempAlloc};
    dynamic_array<uint8_t> shadowFlags{kMemTempAlloc};
    dynamic_array<Matrix4x4f> lightToWorld{kMemTempAlloc};
};

bool IsLightVisibleToCamera(const Light& light, uint32_t cullingMask);
void CollectActiveLights(CollectedLights& out, const ShadowCullData& cullData);
// m_Intensity × luminance of m_Color, ×16 with shadows; render mode 2 is never chosen; the first
// of equal scores wins. −1 when none qualifies.
int FindBrightestLight(Light* const* lights, int count);
void FillDirectionalVisibleLight(Light& light, VisibleLight& out);
void BuildDirectionalVisibleLights(Light* const* lights, int count, CullResults& results);

// x, y, width, height of the light volume's image as fractions of the viewport; false when the
// volume covers no area (or the light is neither spot nor point).
bool ComputeLightScreenRect(const ShadowCullData& cullData, const Light& light, const Matrix4x4f& lightToWorld,
                            LightScreenRect& out);

// Schedules one CullLocalLightsJob per range of the local lights and their combine step into
// `handle`; nothing when there are none. The planes are the camera's culling planes. The
// output and the collected lights (their spheres and matrices) must stay put until the handle has
// been waited on; the jobs read the lights' fields but no transform.
void ScheduleLightCullingJobs(JobGroupHandle& handle, const CullingParameters& parameters, const CollectedLights& lights,
                              const ShadowCullData& cullData, LightCullingOutput& output);
// The same with a chosen number of ranges (≥ 1).
void ScheduleLightCullingJobsInRanges(JobGroupHandle& handle, int rangeCount, const CullingParameters& parameters,
                                      const CollectedLights& lights, const ShadowCullData& cullData,
                                      LightCullingOutput& output);

void BuildLocalVisibleLights(const ShadowCullData& cullData, const CollectedLights& lights, LightCullingOutput& output,
                             CullResults& results);

// The whole light part of a camera's cull, in order: collect, directional records, local culling
// jobs, wait, local records. With no listed light only the two flags are cleared.
void CullLights(const CullingParameters& parameters, const ShadowCullData& cullData, CullResults& results);

// The brightest directional light of the active-light list (with onlyVisible, of those visible
// to a camera with every layer); null when none.
Light* FindMainDirectionalLight(bool onlyVisible);

// {0, 1000, −1000} for render modes 0, 1, 2; 0 for anything else.
float GetRenderModeImportanceOffset(int renderMode);
