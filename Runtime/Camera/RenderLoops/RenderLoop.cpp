/*
 * Renders one camera's visible nodes: their material slots are split into an opaque and a
 * transparent list, the opaque list goes to the loop of the rendering path, then come the skybox
 * and the after-opaque image filters, and the transparent list last. PrepareForCamera has to run
 * before BuildRenderObjectLists, which reads the view matrix, position and sort mode it sets. The
 * cull results and the shadow cache are lent to the RenderLoop only while DoRenderLoop runs,
 * whereas temporary textures stay in their slots until CleanupAfterRender.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LightPrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementDrawing.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{

// The queue of a slot: the material's own when set, else the replacement sub-shader's (the
// replacement shader's when that has none), else the shader's.
int GetRenderObjectQueue(const Orlen::Material& material, const Shader* shader, const Shader* replacement, int subShader)
{
    const int own = material.GetCustomRenderQueue();
    // Zero counts as a queue of its own; only a negative value means that the material sets none.
    if (own >= 0)
        return own;
    // With a replacement the slot's own shader has no say: a material whose shader has queue 3000
    // lands in the opaque list when the replacement's sub-shader gives 2000. The fallback of 2000
    // is opaque too.
    if (replacement != nullptr)
    {
        const Pipeform::ParsedShader* parsed = replacement->GetParsedShader();
        return parsed != nullptr ? parsed->GetQueueOfSubShader(subShader) : 2000;
    }
    const Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    return parsed != nullptr ? parsed->queue : 2000;
}

// Restores the device's wireframe state however the loop ends.
struct RenderLoopWireframeScope
{
    RenderLoopWireframeScope() : device(GetGfxDevice()), wireframe(device.GetWireframe()) {}
    ~RenderLoopWireframeScope() { device.SetWireframe(wireframe); }
    // Has to stay declared before the flag, because members are initialised in this order and the
    // flag's initialiser reads the device.
    GfxDevice& device;
    bool wireframe;
};
} // namespace

RenderLoop::RenderLoop(Camera& owner)
    : camera(&owner), cameraShadowCache(ShadowMapCache::Create()), opaqueObjects(kMemRenderer), transparentObjects(kMemRenderer)
{
}

// The camera gave the cached maps back when it was cleaned up; the nodes go with the loop.
RenderLoop::~RenderLoop() { ShadowMapCache::Destroy(cameraShadowCache); }

void RenderLoop::CleanupAfterRender(const CullResults* results)
{
    // The records name their lights by index into visibleLights, so the cull results must still be
    // intact here. An entry whose light is null is passed over.
    if (results != nullptr)
        for (const ShadowCasterCullRecord& record : results->shadowCullRecords)
            if (Light* light = results->visibleLights[size_t(record.visibleLightIndex)].light)
                light->GetCommandBuffers().ReleaseTemporaryTextures();
    ReleaseTemporaryTextures();
    if (!camera->IsRenderingStereo())
        cameraShadowCache->Clear();
}

void RenderLoop::PrepareForCamera(bool suppressCustom, bool hasReplacement)
{
    worldToCameraMatrix = camera->GetWorldToCameraMatrix();
    cameraPosition = camera->GetPosition();
    const Rectf rect = camera->GetRenderRectangle();
    renderRect[0] = rect.x;
    renderRect[1] = rect.y;
    renderRect[2] = rect.width;
    renderRect[3] = rect.height;
    const int sortMode = camera->GetTransparencySortMode();
    // Mode 2 forces sorting by view depth and mode 1 by distance from the camera; with other modes
    // the camera's projection decides.
    sortOrthographic = sortMode == 2 ? true : sortMode == 1 ? false : camera->GetOrthographic();
    suppressCustomRenderers = suppressCustom;
    hasReplacementShader = hasReplacement;
    opaqueObjects.resize_uninitialized(0);
    transparentObjects.resize_uninitialized(0);
    // The slots are forgotten here, not released, so the previous render's textures must already
    // have gone back through ReleaseTemporaryTextures.
    for (RenderTexture*& texture : temporaryTextures)
        texture = nullptr;
}

void RenderLoop::SetTemporaryTexture(int slot, RenderTexture* texture)
{
    // A stored texture is later handed to the temporary pool by ReleaseTemporaryTextures, so it
    // should come from there. With a slot outside 0 to 14 nothing is stored and the texture stays
    // with the caller.
    if (slot >= 0 && slot < kRenderLoopTemporaryTextureCount)
        temporaryTextures[slot] = texture;
}

RenderTexture* RenderLoop::GetTemporaryTexture(int slot) const
{
    if (slot == 1)
        return RenderTexture::GetActive();
    return slot >= 0 && slot < kRenderLoopTemporaryTextureCount ? temporaryTextures[slot] : nullptr;
}

void RenderLoop::ReleaseTemporaryTextures()
{
    for (RenderTexture*& texture : temporaryTextures)
    {
        if (texture == nullptr)
            continue;
        // Without a temporary render-texture pool the slots are only cleared.
        if (TempTexturePool* pool = GetTempTexturePool())
            pool->ReleaseTemporary(texture);
        texture = nullptr;
    }
    Pipeform::ReleaseGrabPassTextures();
}

RenderLoop* CreateRenderLoop(Camera& camera) { return new RenderLoop(camera); }

void DeleteRenderLoop(RenderLoop* loop) { delete loop; }

RenderLoop& GetCameraRenderLoop(Camera& camera)
{
    // The deleter and the cleanup are passed along with the loop, so the camera can finish a
    // render and free the loop through these two calls alone.
    if (camera.GetRenderLoop() == nullptr)
        camera.SetRenderLoop(CreateRenderLoop(camera), &DeleteRenderLoop, [](RenderLoop* loop, const CullResults* results) { loop->CleanupAfterRender(results); });
    return *camera.GetRenderLoop();
}

void BuildRenderObjectLists(RenderLoop& loop, CullResults& results, const RenderLoopReplacement& replacement)
{
    const Matrix4x4f& view = loop.worldToCameraMatrix;
    for (VisibleNode& node : results.visibleNodes)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || renderer->GetCastShadows() == 3)
            continue;
        const Vector3f c = node.transformInfo.worldAABB.GetCenter();
        // Elements 2, 6, 10 and 14 are the z row of the column-major view matrix, so this is just
        // the z of the transformed box centre. It is negative in front of the camera, which is why
        // distanceAlongView stores it negated.
        const float viewZ = c.x * view[2] + c.y * view[6] + c.z * view[10] + view[14];
        // Both measures fall as the object moves away: a centre 10 units straight ahead gives -10
        // by view depth and -100, the negated squared distance, otherwise.
        const float sortDistance = loop.sortOrthographic ? viewZ : -SqrMagnitude(c - loop.cameraPosition);
        const float fudge = renderer->GetSortingFudge();
        const int count = renderer->GetMaterialCount();
        const int batch = renderer->GetStaticBatchMeshID();
        if (count < 1)
            continue;
        for (int i = 0; i < count; ++i)
        {
            Orlen::Material* material = renderer->GetMaterial(i);
            if (material == nullptr)
                material = Orlen::GetDefaultMaterial();
            if (material == nullptr)
                continue;
            Shader* shader = material->GetShader();
            int sub = -1;
            if (replacement.shader != nullptr)
            {
                sub = shader != nullptr ? FindReplacementSubShader(*shader, replacement.shader, replacement.tagID,
                                                                  replacement.tagID >= 0 ? material->GetTag(replacement.tagID) : -1)
                                        : -1;
                // A slot whose shader has no sub-shader matching the replacement is left out of
                // both lists, so it is not drawn at all.
                if (sub < 0)
                    continue;
            }
            const int queue = GetRenderObjectQueue(*material, shader, replacement.shader, sub);
            RenderObjectData entry;
            entry.material = material;
            entry.queue = static_cast<int16_t>(queue);
            entry.subsetIndex = static_cast<uint16_t>(renderer->GetSubsetIndex(i));
            // Without a replacement sub is -1, and masking it to 15 bits gives 0x7FFF, which is
            // kSubShaderNotChosen. Sub-shader 2 on a mirrored transform becomes 0x8002.
            entry.subShaderIndex = static_cast<uint16_t>((static_cast<uint16_t>(sub) & RenderObjectData::kSubShaderIndexMask) |
                                                         ((node.transformInfo.transformType & 4) != 0 ? RenderObjectData::kMirroredBit : 0));
            // This is the slot's number on the renderer, which can differ from its place among the
            // entries, since skipped slots add none.
            entry.materialIndex = static_cast<uint16_t>(i);
            entry.lightmapIndex = renderer->GetLightmapIndexWord();
            entry.staticBatchIndex = batch;
            // The fudge is taken off the measure as it stands, so without orthographic sorting it
            // counts in squared units: a fudge of 5 turns -100 into -105, as if the object were
            // about 10.25 units away instead of 10.
            entry.distance = sortDistance - fudge;
            entry.distanceAlongView = -viewZ;
            // Points into results.visibleNodes, so that container must neither grow nor go away
            // while the lists are in use.
            entry.visibleNode = &node;
            entry.shader = replacement.shader != nullptr ? replacement.shader : shader;
            entry.secondarySortIndex = renderer->GetSecondarySortIndex();
            entry.sortingKey = renderer->GetSortKey();
            (queue <= kLastOpaqueQueue ? loop.opaqueObjects : loop.transparentObjects).push_back(entry);
        }
    }
}

void AddDeferredDepth(RenderLoop& loop, const DeferredDepthOutputs& outputs, const dynamic_array<RenderObjectData>& objects,
                      const RenderLoopReplacement& replacement, bool leftovers)
{
    // The outputs keep their null depth texture on the forward and vertex-lit paths, which makes
    // the call after the transparent loop do nothing there.
    if (outputs.depthTexture == nullptr || objects.empty())
        return;
    Camera& camera = *loop.camera;
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    const uint32_t mode = camera.GetDepthTextureMode();
    if (gGraphicsCaps.hasDepthTexture && !leftovers && (mode & 1) != 0)
    {
        if (outputs.depthResolved)
            RenderTexture::SetActive(outputs.depthTexture);
        else
            SetColorTargetWithTargetDepth(outputs.depthTexture, camera.GetCurrentTargetTexture(), 0);
        ReplacementShaderRef shader;
        shader.shader = replacement.shader;
        shader.tagID = replacement.tagID;
        DrawObjectsShadowCasterDepth(objects, shader, false, context);
        // The depth draw has moved the render target, so the camera's own targets are set up again
        // before anything else draws.
        CameraSetupRender(camera, context, camera.GetRenderingParams(), kCameraRenderSetTargets | kCameraRenderUseLastFilterTarget);
    }
    if (outputs.depthNormalsTexture != nullptr && (mode & 2) != 0)
    {
        const ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* depthNormals = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
        // Checked before the target is changed, so leaving here needs no restoring.
        if (depthNormals == nullptr)
            return;
        SetColorTargetWithTargetDepth(outputs.depthNormalsTexture, camera.GetCurrentTargetTexture(), 0);
        DrawObjectsWithReplacementShader(objects, depthNormals, "RenderType", context);
        CameraSetupRender(camera, context, camera.GetRenderingParams(),
                          leftovers ? kCameraRenderSetTargets : kCameraRenderSetTargets | kCameraRenderUseLastFilterTarget);
    }
}

void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool suppressCustomRenderers)
{
    RenderLoopReplacement replacement;
    replacement.shader = results.replacementShader;
    replacement.tagID = results.replacementTagID;
    loop.cullResults = &results;
    loop.shadowCullData = nullptr;
    loop.shadowCache = shadowCache;
    RenderLoopWireframeScope wireframe;

    loop.PrepareForCamera(suppressCustomRenderers, replacement.shader != nullptr);
    BuildRenderObjectLists(loop, results, replacement);
    GetGfxDevice().SetSRGBWrite(GetActiveColorSpace() == kLinearColorSpace);

    // Opaque objects by the path's loop; the deferred loops hand back what they cannot draw, which
    // the forward loop draws and the deferred depth takes in.
    loop.queueStart = kOpaqueQueueStart;
    // RenderLoopCustomRenderers copies this range when it is constructed, so it must be set before
    // the path's loop starts. The end is exclusive: 2501 still lets queue 2500 in.
    loop.queueEnd = kOpaqueQueueEnd;
    DeferredDepthOutputs deferred;
    if (renderingPath == kRenderLoopPathDeferred || renderingPath == kRenderLoopPathLightPrePass)
    {
        dynamic_array<RenderObjectData> leftovers(kMemDynamicArray);
        if (renderingPath == kRenderLoopPathDeferred)
            DoDeferredShadingLoop(loop, loop.opaqueObjects, leftovers, deferred.depthTexture, deferred.depthNormalsTexture, results.visibleLights,
                                  deferred.depthResolved);
        else
            RenderLightPrePassLoop(loop, loop.opaqueObjects, leftovers, deferred.depthTexture, deferred.depthNormalsTexture, results.visibleLights,
                                   deferred.depthResolved);
        if (!leftovers.empty())
        {
            // Fog is turned off just for the leftovers of deferred shading. The settings stay null
            // for the light pre-pass, and fog is turned on again only if it was on before, so a
            // scene without fog stays without it.
            RenderSettings* settings = renderingPath == kRenderLoopPathDeferred ? GetRenderSettings() : nullptr;
            const bool fog = settings != nullptr && settings->m_Fog;
            if (fog)
                settings->SetFogEnabled(false);
            DoForwardLoop(loop, leftovers, true, true, results.visibleLights, false);
            AddDeferredDepth(loop, deferred, leftovers, replacement, true);
            if (fog)
                settings->SetFogEnabled(true);
        }
    }
    else if (renderingPath == kRenderLoopPathForward)
    {
        DoForwardLoop(loop, loop.opaqueObjects, true, false, results.visibleLights, true);
    }
    else
    {
        RenderVertexLitLoop(loop, loop.opaqueObjects, true, results.visibleLights, true);
    }

    CameraRenderSkybox(*loop.camera);
    // Comes before the transparent loop because the filters may move the camera's current target
    // onto their output, and the transparent objects must blend over that finished background.
    RenderImageFilters(loop, loop.camera->GetTargetTexture(), true);

    loop.queueStart = kTransparentQueueStart;
    loop.queueEnd = kTransparentQueueEnd;
    if (renderingPath == kRenderLoopPathVertexLit)
        RenderVertexLitLoop(loop, loop.transparentObjects, false, results.visibleLights, false);
    else
        DoForwardLoop(loop, loop.transparentObjects, false, false, results.visibleLights, false);
    // Unlike the leftovers, these objects can also go into the depth texture, as the last argument
    // is false.
    AddDeferredDepth(loop, deferred, loop.transparentObjects, replacement, false);

    // The results and the cache belong to the caller and may be gone by the next render, so no
    // pointer to them is kept.
    loop.cullResults = nullptr;
    loop.shadowCullData = nullptr;
    loop.shadowCache = nullptr;
}
