#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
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
    if (own >= 0)
        return own;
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

void RenderLoop::CleanupAfterRender()
{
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
    sortOrthographic = sortMode == 2 ? true : sortMode == 1 ? false : camera->GetOrthographic();
    suppressCustomRenderers = suppressCustom;
    hasReplacementShader = hasReplacement;
    opaqueObjects.resize_uninitialized(0);
    transparentObjects.resize_uninitialized(0);
    for (RenderTexture*& texture : temporaryTextures)
        texture = nullptr;
}

void RenderLoop::SetTemporaryTexture(int slot, RenderTexture* texture)
{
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
    if (camera.GetRenderLoop() == nullptr)
        camera.SetRenderLoop(CreateRenderLoop(camera), &DeleteRenderLoop, [](RenderLoop* loop) { loop->CleanupAfterRender(); });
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
        const float viewZ = c.x * view[2] + c.y * view[6] + c.z * view[10] + view[14];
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
                if (sub < 0)
                    continue;
            }
            const int queue = GetRenderObjectQueue(*material, shader, replacement.shader, sub);
            RenderObjectData entry;
            entry.material = material;
            entry.queue = static_cast<int16_t>(queue);
            entry.subsetIndex = static_cast<uint16_t>(renderer->GetSubsetIndex(i));
            entry.subShaderIndex = static_cast<uint16_t>((static_cast<uint16_t>(sub) & RenderObjectData::kSubShaderIndexMask) |
                                                         ((node.transformInfo.transformType & 4) != 0 ? RenderObjectData::kMirroredBit : 0));
            entry.materialIndex = static_cast<uint16_t>(i);
            entry.lightmapIndex = renderer->GetLightmapIndexWord();
            entry.staticBatchIndex = batch;
            entry.distance = sortDistance - fudge;
            entry.distanceAlongView = -viewZ;
            entry.visibleNode = &node;
            entry.shader = replacement.shader != nullptr ? replacement.shader : shader;
            entry.secondarySortIndex = renderer->GetSecondarySortIndex();
            entry.sortingKey = renderer->GetSortKey();
            (queue <= kLastOpaqueQueue ? loop.opaqueObjects : loop.transparentObjects).push_back(entry);
        }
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

    // Opaque objects. The vertex-lit path has its own loop; the deferred paths draw through the
    // forward loop, which is what their leftover step does for objects a deferred loop cannot take
    // (and the forward loop draws shaders without forward passes with their vertex-lit passes).
    loop.queueStart = kOpaqueQueueStart;
    loop.queueEnd = kOpaqueQueueEnd;
    const bool vertexLit = renderingPath == kRenderingPathVertexLit;
    if (vertexLit)
        RenderVertexLitLoop(loop, loop.opaqueObjects, true, results.visibleLights, true);
    else
        DoForwardLoop(loop, loop.opaqueObjects, true, false, results.visibleLights, true);

    CameraRenderSkybox(*loop.camera);
    RenderImageFilters(loop, loop.camera->GetTargetTexture(), true);

    loop.queueStart = kTransparentQueueStart;
    loop.queueEnd = kTransparentQueueEnd;
    if (vertexLit)
        RenderVertexLitLoop(loop, loop.transparentObjects, false, results.visibleLights, false);
    else
        DoForwardLoop(loop, loop.transparentObjects, false, false, results.visibleLights, false);

    loop.cullResults = nullptr;
    loop.shadowCullData = nullptr;
    loop.shadowCache = nullptr;
}

