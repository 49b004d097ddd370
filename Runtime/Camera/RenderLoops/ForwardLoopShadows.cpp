// The forward loop's shadows: which lights' shadows its objects receive, their shadow-map jobs,
// drawing or fetching the maps (and collecting a directional light's into screen space), the
// receiving passes' inputs, and giving everything back when the loop ends.
#include <algorithm>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadows.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Lighting/ShadowMapJob.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

// Keeps one record per light, matched by the address of the VisibleLight, so the array of visible
// lights must not move while records exist. Each further box for the same light only grows the
// receiver bounds, so StartShadowJobs gets the union of the boxes passed in.
void ForwardLoop::AddShadowReceiver(const AABB& box, const VisibleLight& light, const Matrix4x4f& worldToCamera,
                                    dynamic_array<ShadowLightRecord>& records, float shadowDistance)
{
    const Vector3f boxMin = box.GetMin(), boxMax = box.GetMax();
    for (ShadowLightRecord& record : records)
    {
        if (record.light != &light)
            continue;
        record.receiverMin = Min(record.receiverMin, boxMin);
        record.receiverMax = Max(record.receiverMax, boxMax);
        return;
    }
    // A directional light has no position to measure, so it skips this test and is recorded at any
    // distance.
    if (light.lightType != kLightDirectional)
    {
        const Vector3f& p = light.position;
        // Elements 2, 6, 10 and 14 form the view matrix's third row. The camera looks down
        // negative z, so the sign is flipped to make depth positive in front of it.
        const float depth = -(p.x * worldToCamera[2] + p.y * worldToCamera[6] + p.z * worldToCamera[10] + worldToCamera[14]);
        // Drops a light whose nearest point lies beyond the shadow distance. With depth 60 and
        // shadow distance 40, range 10 gives 40 < 50 and no record, while range 25 gives 40 < 35,
        // which is false, and the light is kept.
        if (shadowDistance < depth - light.range)
            return;
    }
    ShadowLightRecord record;
    record.light = &light;
    record.receiverMin = boxMin;
    record.receiverMax = boxMax;
    records.push_back(record);
}

// Returns the main light only if its record found a cached map or got a job; otherwise null.
// Results for the other records are dropped, so one may be left with neither, which
// RenderShadowMaps handles by returning early.
const VisibleLight* ForwardLoop::StartShadowJobs(ShadowLightRecord* mainRecord, dynamic_array<ShadowLightRecord>& records, ShadowMapCache* cache,
                                                 const CullResults* results)
{
    auto start = [cache, results](ShadowLightRecord& record) {
        if (record.light == nullptr)
            return false;
        // A cache hit replaces the job altogether. The record keeps a pointer to the cache's
        // entry, which RenderShadowMaps reads later, so the entry has to stay in place until then.
        const CachedShadowMap* cached = cache != nullptr ? cache->Find(record.light->light) : nullptr;
        if (cached != nullptr)
        {
            record.cachedShadow = const_cast<CachedShadowMap*>(cached);
            record.shadowMatrix = cached->worldToShadow[0];
            record.shadowTexture = dynamic_cast<RenderTexture*>(cached->texture);
            record.screenSpace = cached->screenSpace;
            return true;
        }
        // Pads the box so that flat receivers still have thickness: a floor at y = 0 spans -0.01
        // to 0.01.
        record.receiverMin -= Vector3f(0.01f, 0.01f, 0.01f);
        record.receiverMax += Vector3f(0.01f, 0.01f, 0.01f);
        if (results != nullptr)
            record.shadowJob = CreateShadowMapJob(*results, *record.light, MinMaxAABB(record.receiverMin, record.receiverMax));
        return record.shadowJob != nullptr;
    };
    const VisibleLight* mainLight = nullptr;
    if (mainRecord != nullptr && start(*mainRecord))
        mainLight = mainRecord->light;
    for (ShadowLightRecord& record : records)
        start(record);
    return mainLight;
}

namespace
{
// "orlen_World2Shadow0" and the rest of the cascade inputs the collector and the lit passes read.
void SetCascadeShadowInputs(const CachedShadowMap& data, Pipeform::GlobalShaderState& context)
{
    GfxDevice& device = GetGfxDevice();
    static int world2Shadow = -1;
    // The index is kept across calls; while it is negative the lookup is repeated and the write
    // below is skipped.
    if (world2Shadow < 0)
        FindBuiltinMatrix("orlen_World2Shadow0", &world2Shadow);
    if (world2Shadow >= 0)
        device.GetBuiltinParamValues().GetMatrix(world2Shadow) = data.worldToShadow[0];
    SetCascadedShadowShaderParams(data.worldToShadow, data.cascadeCount, data.splitDistances, data.splitSpheres, context.keywords, device);
}

// "_LightShadowData": the light's strength and fade, for the collector and the receiving passes.
void SetLightShadowData(const Vector4f& lightShadowData)
{
    static int shadowData = -1;
    if (shadowData < 0)
        FindBuiltinVector("_LightShadowData", &shadowData);
    if (shadowData >= 0)
        GetGfxDevice().GetBuiltinParamValues().GetVector(shadowData) = lightShadowData;
}

// What the lit passes need of a job the loop has just drawn.
CachedShadowMap ShadowDataOfJob(const ShadowMapJobHeader& job, RenderTexture* texture)
{
    // Five split distances go with four matrices and four spheres, as four ranges have five
    // boundaries. screenSpace is not set here and keeps the struct's default.
    CachedShadowMap data;
    data.texture = texture;
    std::copy(job.worldToShadow, job.worldToShadow + 4, data.worldToShadow);
    std::copy(job.splitDistances, job.splitDistances + 5, data.splitDistances);
    std::copy(job.splitSpheres, job.splitSpheres + 4, data.splitSpheres);
    data.cascadeCount = job.cascadeCount;
    return data;
}
} // namespace

// Runs after StartShadowJobs and needs a record with a light. It takes the cached data or draws
// the job's map, may turn a directional map into a screen-space texture, then settles who gives
// the texture back.
void ForwardLoop::RenderShadowMaps(ShadowLightRecord& record, Camera& camera, ShadowMapCache* cache, Pipeform::GlobalShaderState& context)
{
    const VisibleLight& light = *record.light;
    const int shadowType = light.light->GetShadows().m_Type;
    SetShadowKeywords(context.keywords, light.lightType, shadowType, false, AreSoftShadowsEnabled());
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());

    const bool fromCache = record.cachedShadow != nullptr;
    CachedShadowMap data;
    if (fromCache)
    {
        // A copy, so replacing the texture further down leaves the cache's own entry unchanged.
        data = *static_cast<const CachedShadowMap*>(record.cachedShadow);
    }
    else
    {
        ShadowMapJobHeader* job = static_cast<ShadowMapJobHeader*>(record.shadowJob);
        if (job == nullptr)
            return;
        data = ShadowDataOfJob(*job, RenderShadowMap(*job, context));
    }
    record.shadowMatrix = data.worldToShadow[0];
    record.shadowTexture = dynamic_cast<RenderTexture*>(data.texture);
    record.screenSpace = data.screenSpace;

    const bool stereo = camera.RendersInStereo();
    // A cached map is collected again only in stereo, where the cache holds the shadow map itself.
    // Without stereo, the cached texture is used as it is, since any collecting took place before
    // it was inserted.
    if (light.lightType == kLightDirectional && data.texture != nullptr && !data.screenSpace && gGraphicsCaps.hasShadowCollectorPass &&
        (!fromCache || stereo))
    {
        SetShadowKeywords(context.keywords, light.lightType, shadowType, true, AreSoftShadowsEnabled());
        // The collector reads these inputs from global shader state, so the keywords, cascades and
        // light data must all be set before it is called.
        SetCascadeShadowInputs(data, context);
        SetLightShadowData(record.lightShadowData);
        RenderTexture* shadowMap = dynamic_cast<RenderTexture*>(data.texture);
        RenderTexture* screen = CollectScreenSpaceShadows(camera, *light.light, shadowMap, shadowType, context);
        record.shadowTexture = screen;
        record.screenSpace = screen != nullptr;
        if (stereo)
        {
            // Each eye collects its own; the cache keeps the shadow map for the other eye.
            record.releaseTexture = screen != nullptr;
        }
        else
        {
            // The collector gave the shadow map back: the screen-space texture takes its place.
            data.texture = screen;
            data.screenSpace = screen != nullptr;
        }
    }
    else if (light.lightType != kLightDirectional)
    {
        ResetShadowKeywords(context.keywords);
    }

    // Each new texture gets one way back. With a cache, the cache takes it. Without one, the
    // texture the lit passes sample is marked for ReleaseShadowJobs, and a map they don't sample
    // returns to the pool at once. A null texture, as after a failed collection without stereo, is
    // never inserted.
    if (!fromCache && data.texture != nullptr)
    {
        if (cache != nullptr)
            cache->Insert(data, light.light);
        else if (data.texture == record.shadowTexture)
            record.releaseTexture = true;  // nobody else will give the texture back
        else if (TempTexturePool* pool = GetTempTexturePool())
            pool->ReleaseTemporary(dynamic_cast<RenderTexture*>(data.texture));  // a stereo map with no second eye to serve
    }
}

// Writes global parameters, so it must run before the light's receiving pass draws; the next
// light's call overwrites them.
void ForwardLoop::SetupShadowReceiving(const VisibleLight& light, TextureID shadowTexture, int textureWidth, int textureHeight,
                                       const Matrix4x4f& shadowMatrix, const Vector4f& lightShadowData, Pipeform::GlobalShaderState& context)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinParamBlock& builtins = device.GetBuiltinParamValues();
    static int world2Shadow = -1, positionRange = -1, offsets = -1, lightmapFade = -1;
    // The matrix index alone decides whether all four lookups run again; the others are checked
    // separately before use.
    if (world2Shadow < 0)
    {
        FindBuiltinMatrix("_World2Shadow", &world2Shadow);
        FindBuiltinVector("_LightPositionRange", &positionRange);
        FindBuiltinVector("_ShadowOffsets0", &offsets);
        FindBuiltinVector("orlen_LightmapFade", &lightmapFade);
    }
    if (world2Shadow >= 0)
        builtins.GetMatrix(world2Shadow) = shadowMatrix;
    static const int32_t shadowMapTexture = FastPropertyName::Init("_ShadowMapTexture");
    // At least 1 in each direction, which keeps the divisions below finite for an empty size.
    const int width = std::max(textureWidth, 1), height = std::max(textureHeight, 1);
    if (context.properties != nullptr)
        context.properties->SetTextureByID(shadowMapTexture, shadowTexture, width, height, 1.0f / float(width), 1.0f / float(height), 1.0f, 1.0f);
    // w holds the inverse range, 0.05 for a range of 20, and 0 when the range is not positive.
    // Other light types leave the previous value in place.
    if (light.lightType == kLightPoint && positionRange >= 0)
        builtins.GetVector(positionRange) = Vector4f(light.position, light.range > 0.0f ? 1.0f / light.range : 0.0f);
    SetLightShadowData(lightShadowData);
    if (lightmapFade >= 0)
        builtins.GetVector(lightmapFade) = lightShadowData;
    if (offsets >= 0)
    {
        // Half a texel each way, giving four samples around the lookup point: a width of 1024
        // gives about 0.00049. The code relies on the four offset vectors having consecutive
        // indices.
        const float e = 0.5f / float(width), g = 0.5f / float(height);
        builtins.GetVector(offsets) = Vector4f(-e, -g, 0.0f, 0.0f);
        builtins.GetVector(offsets + 1) = Vector4f(e, -g, 0.0f, 0.0f);
        builtins.GetVector(offsets + 2) = Vector4f(-e, g, 0.0f, 0.0f);
        builtins.GetVector(offsets + 3) = Vector4f(e, g, 0.0f, 0.0f);
    }
}

// Call it once the receiving passes have drawn, as they sample these textures. Fields are cleared
// after release, so a second call releases nothing twice.
void ForwardLoop::ReleaseShadowJobs(ShadowLightRecord* mainRecord, dynamic_array<ShadowLightRecord>& records)
{
    auto release = [](ShadowLightRecord& record) {
        if (record.shadowJob != nullptr)
            ReleaseShadowMapJob(static_cast<ShadowMapJobHeader*>(record.shadowJob));
        record.shadowJob = nullptr;
        // Only a texture the record was made responsible for goes back to the pool; one held by
        // the cache is merely forgotten here.
        if (record.releaseTexture && record.shadowTexture != nullptr)
            if (TempTexturePool* pool = GetTempTexturePool())
                pool->ReleaseTemporary(static_cast<RenderTexture*>(record.shadowTexture));
        record.releaseTexture = false;
        record.shadowTexture = nullptr;
    };
    if (mainRecord != nullptr)
        release(*mainRecord);
    for (ShadowLightRecord& record : records)
        release(record);
}
