/*
 * Draws a camera's opaque objects with two geometry passes and a lighting step between them. The
 * first pass writes normals and stencil marks over the target's depth, the lights are then
 * gathered in a light buffer that shares that depth, and the second pass draws the same objects
 * again with the light buffer as input. RenderLightPrePassLoop sorts the objects and runs the
 * three steps, whose order is fixed because each one reads what the previous one left. Objects
 * whose shader has no sub-shader for this path are collected as leftovers for the caller.
 */
#include "Runtime/Camera/RenderLoops/LightPrePassRenderLoop.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DeferredLightDrawing.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/DeferredMaterials.h"
#include "Runtime/Camera/RenderLoops/DeferredObjectInputs.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoopSort.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/PassState.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// Slots in the render loop's temporary textures. The normals and the light buffer are handed to
// the loop through them, and the code here does not give either back to the pool.
constexpr int kNormalsSlot = 7;
constexpr int kLightBufferSlot = 8;

// Holds the sort choice as a plain value, so the sorting workers do not have to ask the camera.
struct PrePassLess
{
    bool distanceBuckets;
    bool operator()(const RenderObjectData& a, const RenderObjectData& b) const { return CompareRenderObjectsForPrePass(distanceBuckets, a, b); }
};

// The light buffer before any light: 1 for LDR cameras (the exp2 encoding of no light), 0 for HDR.
ColorRGBAf LightBufferClearColor(bool hdr)
{
    const float value = hdr ? 0.0f : 1.0f;
    return ColorRGBAf(value, value, value, value);
}

// What the lighting step builds: the light buffer on the first light, with the target's depth.
struct LightBufferState
{
    RenderTexture* target = nullptr;
    RenderTexture* lightBuffer = nullptr;
    bool hdr = false;
};

// Hook for the light drawing, with a LightBufferState as user data. The first call makes and
// clears the light buffer, and later calls only bind it again when another target has become
// active. If the texture can't be made, the current target stays bound and the next call tries
// again.
void BindPrePassLightBuffer(void* user)
{
    LightBufferState& state = *static_cast<LightBufferState*>(user);
    if (state.lightBuffer == nullptr)
    {
        const int format = state.hdr ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : 0;
        state.lightBuffer = GetNamedCameraTemporary(0, format, 0, kRTReadWriteLinear, "Light Buffer");
        if (state.lightBuffer == nullptr)
            return;
        // The old colour need not be loaded since the clear below overwrites it. The depth is the
        // target's own and is still needed by the lights, so it is loaded.
        SetColorTargetWithTargetDepth(state.lightBuffer, state.target, kRTBindDontLoadColor);
        ClearCurrentTarget(1, LightBufferClearColor(state.hdr), 1.0f, 0, Pipeform::GetGlobalShaderState().properties);
        return;
    }
    // Drawing a light can leave another target active. Flags of 0 load the colour again, which
    // keeps the lights already added.
    if (RenderTexture::GetActive() != state.lightBuffer)
        SetColorTargetWithTargetDepth(state.lightBuffer, state.target, 0);
}

} // namespace

void LightPrePass::RenderLight(const DeferredLightDrawing& drawing, const DeferredLightRecord& record) { RenderDeferredLight(drawing, record); }

// Draws the lights into the light buffer and returns it. The result is null when the lighting
// material is missing, in which case the lighting command buffers don't run either, or when even
// the small fallback texture can't be had. RenderFinalPass accepts null.
RenderTexture* LightPrePass::RenderLighting(RenderLoop& loop, DeferredLights& lights, RenderTexture* target, TextureID depthTextureID,
                                            RenderTexture* normals, const Vector4f& fade, const int32_t* layerTable, bool leftoverReceivesShadows)
{
    Orlen::Material* material = GetLegacyDeferredLightingMaterial();
    if (material == nullptr)
        return nullptr;
    LoadLightVolumeMeshes();
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    if (normals != nullptr)
    {
        const int width = normals->GetDataWidth(), height = normals->GetDataHeight();
        if (gGraphicsCaps.hasDepthTexture)
            SetGlobalTextureByID("_CameraDepthTexture", depthTextureID, width, height);
        SetGlobalTextureByID("_CameraNormalsTexture", normals->GetTextureID(), width, height);
    }
    // Light shapes have to be filled to light the pixels they cover, so wireframe is off until the
    // end of the method. The only early return comes before this, so the old setting is always put
    // back.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetMirroredTransform(false);
    const DeviceStencilState* stencilOff = GetStencilOffState(device);
    LightBufferState state;
    state.target = target;
    state.hdr = loop.camera->IsUsingHDR();
    {
        // The lights are drawn with matrices of their own. The end of this scope restores the
        // camera's before the code below and the after-lighting command buffers run.
        SavedDeviceMatrices saved(device);
        device.SetWorldMatrix(Matrix4x4f::identity);
        ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventBeforeLighting, context);
        DeferredLightDrawing drawing;
        drawing.loop = &loop;
        drawing.material = material;
        // The pass has to match the encoding of the buffer: its format, its clear colour and this
        // index all follow the same HDR flag.
        drawing.passIndex = state.hdr ? 1 : 0;
        drawing.hdr = state.hdr;
        drawing.fade = fade;
        drawing.layerTable = layerTable;
        drawing.leftoverReceivesShadows = leftoverReceivesShadows;
        drawing.bindLightBuffer = &BindPrePassLightBuffer;
        drawing.user = &state;
        for (const DeferredLightRecord& record : lights.records)
            LightPrePass::RenderLight(drawing, record);
        // The main light is kept outside the records, so it needs its own draw, after the others.
        // A null light means there is none.
        if (lights.mainLight.light != nullptr)
            LightPrePass::RenderLight(drawing, lights.mainLight);
    }
    // Shadow keywords left on by the last light would otherwise carry over into the shaders of the
    // final pass.
    ResetShadowKeywords(context.keywords);
    // Replaces the value set before the normals pass: x and y stay the same, z and w are 1 from
    // here on.
    SetBuiltinVectorByName("orlen_LightmapFade", Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    device.SetStencilState(stencilOff, 0);
    // No light asked for the buffer, or it couldn't be made. The final pass still needs a texture
    // that reads as no light, and since that is one constant colour, 16 by 16 pixels do for a
    // screen of any size.
    if (state.lightBuffer == nullptr)
    {
        TempTexturePool* pool = GetTempTexturePool();
        state.lightBuffer = pool != nullptr ? pool->GetTemporary(16, 16, 0, 0, 0, kRTReadWriteLinear, 1) : nullptr;
        if (state.lightBuffer != nullptr)
        {
            state.lightBuffer->SetName("Fake Light Buffer");
            RenderTexture::SetActive(state.lightBuffer);
            ClearCurrentTarget(1, LightBufferClearColor(state.hdr), 1.0f, 0, context.properties);
            device.ResetRenderSurfaceFlags(GetTargetDepthSurface(target));
        }
    }
    loop.SetTemporaryTexture(kLightBufferSlot, state.lightBuffer);
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventAfterLighting, context);
    device.SetWireframe(wireframe);
    return state.lightBuffer;
}

// Draws the objects' normals and sorts out what this path can't draw. It only appends to
// leftovers, grows receiverBounds and raises leftoverReceivesShadows, so the caller has to start
// them empty and false. A null result means that every object went to leftovers and the bounds
// were not touched.
RenderTexture* LightPrePass::RenderNormalsSpec(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, RenderTexture* target,
                                               const int32_t* layerTable, dynamic_array<RenderObjectData>& leftovers,
                                               bool& leftoverReceivesShadows, MinMaxAABB& receiverBounds)
{
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    // Without cull results the distance is 0, so only boxes that reach back to the camera plane
    // count as within shadow range.
    const float shadowDistance = loop.cullResults != nullptr ? loop.cullResults->shadowCullData.shadowDistance : 0.0f;
    device.SetMirroredTransform(false);
    const DeviceStencilState* stencil = CreateGeometryStencilState(device);

    RenderTexture* normals = GetNamedCameraTemporary(0, 0, 0, kRTReadWriteLinear, "Deferred NormalsSpec");
    if (normals == nullptr)
    {
        // Without the normals texture nothing can be lit here: the forward loop draws everything.
        for (const RenderObjectData& object : objects)
            leftovers.push_back(object);
        return nullptr;
    }
    const bool clearNothing = loop.camera->GetClearFlags() == kCameraClearNothing;
    // The normals' old colour is never loaded because a clear follows. The target's depth is
    // loaded only for a camera that clears nothing, whose objects must still be tested against
    // what is already there; the clear mask below is narrower in that case for the same reason.
    SetColorTargetWithTargetDepth(normals, target, clearNothing ? kRTBindDontLoadColor : kRTBindDontLoadColor | kRTBindDontLoadDepth);
    loop.SetTemporaryTexture(kNormalsSlot, normals);
    ClearCurrentTarget(clearNothing ? 1 : 7, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, context.properties);
    device.SetViewMatrix(loop.worldToCameraMatrix);
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventBeforeGBuffer, context);

    BatchRenderer batch;
    DeferredObjectInputs inputs(batch, &loop);
    // A first guess of one leftover in sixteen objects; the array grows if there are more.
    leftovers.reserve(objects.size() / 16);
    RenderObjectPassKey previousKey;
    int previousPass = -1, previousReference = -1;
    const ChannelBindingMap* applied = nullptr;
    for (RenderObjectData& object : objects)
    {
        // Without a visible node there is nothing to draw, and the object does not become a
        // leftover either.
        if (object.visibleNode == nullptr)
            continue;
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer* renderer = node.renderer;
        const AABB& box = node.transformInfo.worldAABB;
        // Tests the near side of the box, not its centre. With a shadow distance of 50 and an
        // extent of 5, an object at 52 gives 47 and is in range, while one at 56 gives 51 and is
        // not.
        const bool inShadowRange = object.distanceAlongView - BoxExtentAlongView(loop.worldToCameraMatrix, box) <= shadowDistance;
        const int sub = GetPathSubShader(object, Pipeform::kSubShaderPathPrePass);
        if (sub < 0)
        {
            // A leftover is drawn elsewhere but can still receive shadows, so the receiver bounds
            // have to cover it too.
            if (inShadowRange && renderer->GetReceiveShadows())
            {
                receiverBounds.Encapsulate(MinMaxAABB(box));
                leftoverReceivesShadows = true;
            }
            leftovers.push_back(object);
            continue;
        }
        // Stores the chosen sub-shader but keeps the mirrored bit. The key below is made from the
        // updated object, and RenderFinalPass relies on the stored value when it makes its own
        // keys.
        object.subShaderIndex = static_cast<uint16_t>((object.subShaderIndex & RenderObjectData::kMirroredBit) | uint16_t(sub));
        const RenderObjectPassKey key = MakeRenderObjectPassKey(object);
        // Queued draws must go out before the fade or mirroring changes, or they would be drawn
        // with the new object's state. Resetting previousPass makes the next pass be applied again
        // even if its index is the same.
        if (RenderObjectPassKey::Differs(key, previousKey))
        {
            batch.Flush();
            previousKey = key;
            SetObjectLODFade(device, context, node.lodFade);
            SetObjectMirrored(device, object.IsMirrored());
            previousPass = -1;
        }
        inputs.SetReflectionProbes(object);
        // The low 16 bits are the lightmap number, and the two highest values mean no lightmap: 3
        // is lightmapped, 0xFFFE and 0xFFFF are not.
        const bool lightmapped = (object.lightmapIndex & 0xFFFF) < 0xFFFE;
        const bool notBaked = !lightmapped && !inputs.UsesProbes(*renderer);
        // Marks the object's pixels for the lighting. An object with neither lightmap nor probes
        // that lies beyond the shadow distance gets the drawn, not-baked and beyond-shadows bits
        // plus the bit of its layer.
        const int reference = kDeferredStencilDrawn | (notBaked ? kDeferredStencilNotBaked : 0) | (inShadowRange ? 0 : kDeferredStencilBeyondShadows) |
                              GetLayerStencilBit(renderer->GetLayer(), layerTable);
        const Pipeform::SubShader& subShader = *object.shader->GetParsedShader()->subShaders[size_t(sub)];
        for (int p = 0; p < subShader.passCount; ++p)
        {
            Pipeform::Pass& pass = *subShader.passes[p];
            if (pass.state.lightMode != Pipeform::kLightModePrePassBase)
                continue;
            // The stencil reference belongs to the device state, so objects with equal keys but
            // different references can't share a batch. A sub-shader with two matching passes also
            // flushes at every object, because the pass index keeps alternating.
            if (p != previousPass || reference != previousReference)
            {
                batch.Flush();
                applied = object.material->ApplyPass(pass, context, object.shader, p);
                // Has to be set here because ApplyPass leaves the stencil alone during this step.
                // Bits the device already holds in the reference are kept.
                device.SetStencilState(stencil, reference | device.GetStencilRefBits());
                previousPass = p;
                previousReference = reference;
            }
            if (inShadowRange && renderer->GetReceiveShadows())
                receiverBounds.Encapsulate(MinMaxAABB(box));
            if (applied != nullptr)
                batch.Add(renderer, node.transformInfo, object.subsetIndex, applied);
        }
    }
    batch.Flush();
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventAfterGBuffer, context);
    return normals;
}

// Draws the same sorted objects a second time, now into the real target, with the light buffer as
// input. Leftovers are skipped by the same sub-shader test that set them aside in
// RenderNormalsSpec.
void LightPrePass::RenderFinalPass(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, RenderTexture* target, RenderTexture* lightBuffer,
                                   bool hdr)
{
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    device.SetMirroredTransform(false);
    RenderTexture::SetActive(target, 0, -1);
    loop.camera->ClearForRenderLoop(true);
    // Without a light buffer a constant texture stands for no light, with the same values as
    // LightBufferClearColor: black for HDR, white for LDR.
    if (lightBuffer != nullptr)
        SetGlobalTextureProperty(lightBuffer, "_LightBuffer");
    else
        SetGlobalTextureProperty(hdr ? static_cast<Texture*>(GetBlackTexture()) : static_cast<Texture*>(GetWhiteTexture()), "_LightBuffer");
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventBeforeFinalPass, context);
    SetLightmapDecodeInputs(GetLightmapInputSource());
    device.SetViewMatrix(loop.worldToCameraMatrix);

    BatchRenderer batch;
    DeferredObjectInputs inputs(batch, &loop);
    RenderObjectPassKey previousKey;
    int previousPass = -1;
    const ChannelBindingMap* applied = nullptr;
    for (RenderObjectData& object : objects)
    {
        if (object.visibleNode == nullptr)
            continue;
        const int sub = GetPathSubShader(object, Pipeform::kSubShaderPathPrePass);
        if (sub < 0)
            continue;
        const VisibleNode& node = *object.visibleNode;
        const RenderObjectPassKey key = MakeRenderObjectPassKey(object);
        bool stateChanged = false;
        // A new key sets stateChanged so that the pass is applied again even when its index
        // repeats, as when pass 2 of one material follows pass 2 of another.
        if (RenderObjectPassKey::Differs(key, previousKey))
        {
            batch.Flush();
            previousKey = key;
            SetObjectLODFade(device, context, node.lodFade);
            SetObjectMirrored(device, object.IsMirrored());
            stateChanged = true;
        }
        inputs.SetLightmapAndSH(object);
        const Pipeform::SubShader& subShader = *object.shader->GetParsedShader()->subShaders[size_t(sub)];
        for (int p = 0; p < subShader.passCount; ++p)
        {
            Pipeform::Pass& pass = *subShader.passes[p];
            if (pass.state.lightMode != Pipeform::kLightModePrePassFinal)
                continue;
            if (p != previousPass || stateChanged)
            {
                batch.Flush();
                // Two 16-bit indices are packed in one value: 0x00020005 gives 5 from the low half
                // and 2 from the high half.
                SetLightmapInputs(GetLightmapInputSource(), static_cast<uint16_t>(object.lightmapIndex & 0xFFFF),
                                  static_cast<uint16_t>(object.lightmapIndex >> 16));
                applied = object.material->ApplyPass(pass, context, object.shader, p);
                previousPass = p;
                stateChanged = false;
            }
            if (applied != nullptr)
                batch.Add(node.renderer, node.transformInfo, object.subsetIndex, applied);
        }
    }
    batch.Flush();
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventAfterFinalPass, context);
}

// Sorts objects in place and appends to leftovers. The output textures stay null and
// outDepthResolved false unless a step below fills them, which includes the early return when
// there is no normals texture.
void RenderLightPrePassLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& leftovers,
                            RenderTexture*& outDepthTexture, RenderTexture*& outDepthNormalsTexture,
                            const dynamic_array<VisibleLight>& visibleLights, bool& outDepthResolved)
{
    outDepthTexture = nullptr;
    outDepthNormalsTexture = nullptr;
    outDepthResolved = false;
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    Camera& camera = *loop.camera;
    // Plain indices 0, 1, 2 and so on. They name positions in the array, not objects, so they can
    // be filled before the sort and follow the sorted order after it.
    dynamic_array<int32_t> order(kMemDynamicArray);
    order.resize_uninitialized(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        order[i] = int32_t(i);

    JobGroupHandle sortDone;
    // The workers move the objects about, so nothing may read or change the array until the wait
    // below.
    ParallelIntroSort(objects.data(), int(objects.size()), PrePassLess{UsesDistanceBuckets(camera.GetOpaqueSortMode())}, sortDone);

    // While the workers sort: the fades, the ambient, the target and the light-layer table.
    int32_t layerTable[kLightLayerTableSize];
    const Vector4f fade = PrepareDeferredFrame(camera, layerTable);
    SetBuiltinVectorByName("orlen_LightmapFade", fade);
    RenderTexture* target = camera.GetCurrentTargetTexture();
    // From here to the end of the lighting the stencil is set by this path and not by the
    // materials' passes. Every way out has to switch it on again, the early return included.
    Pipeform::SetApplyPassStencilState(false);
    WaitForJobGroup(sortDone);

    MinMaxAABB receiverBounds;
    bool leftoverReceivesShadows = false;
    RenderTexture* normals = LightPrePass::RenderNormalsSpec(loop, objects, target, layerTable, leftovers, leftoverReceivesShadows, receiverBounds);
    if (normals == nullptr)
    {
        Pipeform::SetApplyPassStencilState(true);
        return;
    }
    GrowReceiverBox(receiverBounds);
    DeferredLights lights;
    // Used when the loop has no cull results. Being static, it outlives the lights prepared from
    // it.
    static const CullResults emptyResults;
    const CullResults& results = loop.cullResults != nullptr ? *loop.cullResults : emptyResults;
    PrepareDeferredLights(lights, visibleLights, results, loop.shadowCache, receiverBounds);

    // The depth the lighting reads.
    TextureID depthTextureID = target != nullptr && target->GetDepthSurface() != nullptr ? target->GetDepthSurface()->textureID : TextureID(0);
    const int renderer = device.GetRenderer();
    // Here the depth is drawn into a texture of its own by going over the objects again. If that
    // fails, the lighting keeps the target's depth texture chosen above.
    if (renderer == kGfxRendererOpenGLES20)
    {
        outDepthTexture = RenderBasePassDepth(loop, objects, order, context);
        if (outDepthTexture != nullptr)
            depthTextureID = outDepthTexture->GetTextureID();
        outDepthResolved = outDepthTexture != nullptr;
    }
    const bool mainShadowed = lights.mainLight.light != nullptr && lights.mainLight.light->shadowCullRecord != nullptr;
    // Leftovers were not drawn in the normals pass, so their depth is still missing. It is added
    // when the main light has shadows to apply or the camera asks for a depth texture, into the
    // separate depth texture if there is one, else into the target's depth.
    if (gGraphicsCaps.hasDepthTexture && (mainShadowed || (camera.GetDepthTextureMode() & 1) != 0))
    {
        RenderTexture* depthTarget = outDepthTexture != nullptr ? outDepthTexture : target;
        RenderLeftoverDepth(loop, depthTarget, &leftovers, outDepthTexture != nullptr ? outDepthTexture->GetColorSurface() : normals->GetColorSurface(),
                            outDepthTexture != nullptr ? outDepthTexture->GetDepthSurface() : GetTargetDepthSurface(target),
                            (camera.GetDepthTextureMode() & 1) != 0);
    }
    if (renderer == kGfxRendererOpenGLES3x)
    {
        // Comes after the leftovers' depth so that the depth texture made here can include it.
        // Drawing them may have changed the target, hence the new binding, with flags of 0 to keep
        // the contents.
        SetColorTargetWithTargetDepth(normals, target, 0);
        CreateDeferredDepthTexture(device, loop, 2, outDepthTexture, depthTextureID, outDepthResolved);
    }

    RenderTexture* lightBuffer = LightPrePass::RenderLighting(loop, lights, target, depthTextureID, normals, fade, layerTable, leftoverReceivesShadows);
    Pipeform::SetApplyPassStencilState(true);
    // The marks of the normals pass have to last until the lights are drawn, so a camera that
    // wants a clean stencil gets it only now.
    if (camera.GetClearStencilAfterLightingPass())
        device.Clear(4, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    LightPrePass::RenderFinalPass(loop, objects, target, lightBuffer, camera.IsUsingHDR());

    if ((camera.GetDepthTextureMode() & 2) != 0)
    {
        outDepthNormalsTexture = RenderDepthNormalsFromGBuffer(loop);
        RenderTexture::SetActive(target, 0, -1);
    }
    // The final pass can end on a mirrored object, so the view and the mirroring are reset for
    // whatever draws next.
    device.SetViewMatrix(loop.worldToCameraMatrix);
    device.SetMirroredTransform(false);
    // The early return above needs no such call, as it leaves before any lights are prepared.
    ReleaseDeferredLights(lights);
}
