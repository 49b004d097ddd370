/*
 * Draws a camera's objects into four G-buffer textures, then lights the result in screen space.
 * DoDeferredShadingLoop runs the stages in a fixed order: geometry, depth texture, reflections,
 * lights and, without HDR, a final draw into the camera's target. The stages share the GBuffer
 * struct, global shader textures and the stencil buffer, whose bits the geometry stage writes and
 * later draws test. With HDR the fourth texture is the camera's target itself, so light lands
 * there directly. Objects without a deferred sub-shader go into the leftovers list.
 */
#include "Runtime/Camera/RenderLoops/DeferredShadingRenderLoop.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DeferredLightDrawing.h"
#include "Runtime/Camera/RenderLoops/DeferredMaterials.h"
#include "Runtime/Camera/RenderLoops/DeferredObjectInputs.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoopSort.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/PassState.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "common/runtime/ClassIDs.gen.h"

namespace
{
// Slots 10 to 13 take the four G-buffer textures and 14 the reflections. With HDR slot 13 is not
// set, because the fourth texture is then the camera's target and not a temporary.
constexpr int kGBufferFirstSlot = 10;
constexpr int kReflectionsSlot = 14;
constexpr int kFormatARGB32 = 0;
constexpr int kFormatARGBHalf = 2;
constexpr int kFormatARGB2101010 = 8;

const char* const kGBufferNames[4] = {"_CameraGBufferTexture0", "_CameraGBufferTexture1", "_CameraGBufferTexture2", "_CameraGBufferTexture3"};

struct DeferredLess
{
    bool distanceBuckets;
    bool operator()(const RenderObjectData& a, const RenderObjectData& b) const { return DeferredObjectLess(distanceBuckets, a, b); }
};

// The camera's own colour clear (its background, made linear in linear space; none for clear
// flags that keep the colour), so a camera drawn over another keeps what lies beneath.
void ClearToBackground(Camera& camera) { camera.ClearForRenderLoop(true); }

// The factors are material properties, so callers set them before SetPass, which applies the pass
// with the values of that moment. The property ids are resolved once, on the first call.
void SetMaterialBlend(Orlen::Material& material, float source, float destination)
{
    static const int32_t srcBlend = FastPropertyName::Init("_SrcBlend");
    static const int32_t dstBlend = FastPropertyName::Init("_DstBlend");
    material.SetFloat(srcBlend, source);
    material.SetFloat(dstBlend, destination);
}

// Does nothing while the global state has no property sheet. The name is resolved on every call,
// so this suits a few calls per stage rather than a per-object loop.
void SetGlobalFloat(const char* name, float value)
{
    if (Pipeform::PropertySheet* sheet = Pipeform::GetGlobalShaderState().properties)
        sheet->SetFloat(FastPropertyName::Init(name), value);
}

// One probe's cube and box as the reflections pass reads them (the device's built-in inputs).
void SetProbeInputs(const Texture* cube, const Vector4f& hdr, const Vector4f& boxMin, const Vector4f& boxMax, const Vector4f& position,
                    const Vector4f& blend)
{
    if (cube != nullptr)
    {
        const TextureInfo info = cube->GetTextureInfo();
        Pipeform::SetBuiltinTexture(kSpecCube0TextureIndex, &info);
    }
    SetBuiltinVectorByName("orlen_SpecCube0_HDR", hdr);
    SetBuiltinVectorByName("orlen_SpecCube0_BoxMin", boxMin);
    SetBuiltinVectorByName("orlen_SpecCube0_BoxMax", boxMax);
    SetBuiltinVectorByName("orlen_SpecCube0_ProbePosition", position);
    SetBuiltinVectorByName("orlen_SpecCube1_ProbePosition", blend);
}

// Id 0 means no texture. The cast also turns an id that resolves to nothing, or to an object that
// is not a texture, into null.
const Texture* TextureOfInstance(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture*>(ResolveInstanceIDToObject(instanceID)) : nullptr;
}

// Depth writes are off whatever the function, because the volumes are drawn with the scene's own
// depth bound and must test against it without changing it.
void SetDepthState(GfxDevice& device, int function)
{
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = static_cast<uint8_t>(function);
    device.SetDepthState(device.CreateDepthState(depth));
}

void SetCullMode(GfxDevice& device, int cull)
{
    GfxRasterState raster;
    raster.cullMode = cull;
    device.SetRasterState(device.CreateRasterState(raster));
}

// The callback that binds the output of the light draws. `user` is the pair RenderLighting builds:
// first the light buffer, second the camera's target whose depth goes with it. It binds only when
// another texture is active, so repeated calls cost no target switch.
void BindGBufferLightBuffer(void* user)
{
    const auto& targets = *static_cast<std::pair<RenderTexture*, RenderTexture*>*>(user);
    if (targets.first != nullptr && RenderTexture::GetActive() != targets.first)
        SetColorTargetWithTargetDepth(targets.first, targets.second, 0);
}
} // namespace

// Targets 0 and 1 use ARGB32; 2 and 3 prefer ARGB2101010 for its 10 bits per colour channel and
// fall back to ARGB32 where the device cannot render to it.
int DeferredShading::GetGBufferFormat(int target)
{
    if (target < 2)
        return kFormatARGB32;
    return gGraphicsCaps.supportsRenderTextureFormat[kFormatARGB2101010] ? kFormatARGB2101010 : kFormatARGB32;
}

// Half float needs both an HDR camera and device support. An HDR camera without that support gets
// the same choice as G-buffer targets 2 and 3.
int DeferredShading::GetReflectionsFormat(bool hdr)
{
    if (hdr && gGraphicsCaps.supportsRenderTextureFormat[kFormatARGBHalf])
        return kFormatARGBHalf;
    return gGraphicsCaps.supportsRenderTextureFormat[kFormatARGB2101010] ? kFormatARGB2101010 : kFormatARGB32;
}

// Orders probes for painting: lower importance first, then the larger box, so the most important
// and smallest probe is drawn last and ends on top. Importances 1, 1, 2 with squared extents 9,
// 100, 400 draw in the order 100, 9, 400. A null entry counts as importance 1 with zero size,
// which keeps the ordering consistent for the sort.
bool ReflectionProbeLess(const ReflectionProbe* a, const ReflectionProbe* b)
{
    const int ia = a != nullptr ? a->importance : 1, ib = b != nullptr ? b->importance : 1;
    if (ia != ib)
        return ia < ib;
    const float sa = a != nullptr ? SqrMagnitude(a->GetBoxExtents()) : 0.0f;
    const float sb = b != nullptr ? SqrMagnitude(b->GetBoxExtents()) : 0.0f;
    return sa > sb;
}

// Draws the objects that have a deferred sub-shader and passes the rest to `leftovers`. State is
// applied only when the key, pass or stencil reference differs from the last, and the pending
// batch is flushed before each such change because it must be drawn under the old state.
// `receiverBox` grows by the shadow receivers in range, left-over ones included.
void DeferredShading::RenderGBuffer(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, RenderTexture* target, const int32_t* layerTable,
                                    dynamic_array<RenderObjectData>& leftovers, bool& leftoverReceivesShadows, MinMaxAABB& receiverBox, GBuffer& out,
                                    bool hdr)
{
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    Camera& camera = *loop.camera;
    device.SetMirroredTransform(false);
    const DeviceStencilState* stencil = CreateGeometryStencilState(device);

    const int createdCount = hdr ? 3 : 4;
    for (int i = 0; i < createdCount; ++i)
    {
        // Textures 0 and 1 take the default read-write mode; 2 and 3 are linear, so what shaders
        // write there is stored without a colour conversion.
        out.textures[i] = GetNamedCameraTemporary(0, GetGBufferFormat(i), 0, i < 2 ? kRTReadWriteDefault : kRTReadWriteLinear, "Deferred GBuffer");
        loop.SetTemporaryTexture(kGBufferFirstSlot + i, out.textures[i]);
    }
    if (hdr)
    {
        out.textures[3] = target;
        // The target gets its background here, before any geometry, since with HDR no final pass
        // clears it later.
        RenderTexture::SetActive(target);
        ClearToBackground(camera);
    }
    if (out.textures[0] == nullptr || out.textures[1] == nullptr || out.textures[2] == nullptr || out.textures[3] == nullptr)
    {
        // Without the G-buffer nothing can be lit here: the forward loop draws everything.
        for (const RenderObjectData& object : objects)
            leftovers.push_back(object);
        // Every entry is reset because the caller tests only textures[0] to learn of the failure,
        // and with HDR textures[3] already points at the camera's target.
        out = GBuffer();
        return;
    }
    RenderSurfaceBase* colors[4];
    for (int i = 0; i < 4; ++i)
        colors[i] = out.textures[i]->GetColorSurface();
    // A camera that clears nothing keeps its depth and stencil, so only colour is marked as not
    // loaded and only colour is cleared (1). Otherwise colour, depth and stencil are all cleared
    // (7), and loading the old depth would be wasted.
    const bool clearNothing = camera.GetClearFlags() == kCameraClearNothing;
    const uint32_t flags = (clearNothing ? kRTBindDontLoadColor : kRTBindDontLoadColor | kRTBindDontLoadDepth) | (hdr ? kRTBindKeepViewport : 0u);
    // With HDR the first binding leaves out the fourth texture, so the clear to zero does not
    // reach the background already in the camera's target. All four are bound after the clear.
    RenderTexture::SetRenderTargets(hdr ? 3 : 4, colors, GetTargetDepthSurface(target), out.textures, 0, -1, flags);
    ClearCurrentTarget(clearNothing ? 1 : 7, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, context.properties);
    if (hdr)
        RenderTexture::SetRenderTargets(4, colors, GetTargetDepthSurface(target), out.textures, 0, -1, flags);

    device.SetViewMatrix(loop.worldToCameraMatrix);
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventBeforeGBuffer, context);
    SetLightmapDecodeInputs(GetLightmapInputSource());
    BatchRenderer batch;
    DeferredObjectInputs inputs(batch, &loop);

    const float shadowDistance = loop.cullResults != nullptr ? loop.cullResults->shadowCullData.shadowDistance : 0.0f;
    RenderObjectPassKey previousKey;
    int previousPass = -1, previousReference = -1;
    bool reapply = true;
    const ChannelBindingMap* applied = nullptr;
    for (RenderObjectData& object : objects)
    {
        if (object.visibleNode == nullptr)
            continue;
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer* renderer = node.renderer;
        const AABB& box = node.transformInfo.worldAABB;
        const int sub = GetPathSubShader(object, Pipeform::kSubShaderPathDeferred);
        // An object is out of range only when even its nearest extent along the view lies beyond
        // the shadow distance. With a distance of 50, an object at 53 reaching 5 along the view
        // starts at 48 and stays in range. The first test spares nearer objects the extent
        // calculation.
        const bool inShadowRange = !(object.distanceAlongView > shadowDistance &&
                                     object.distanceAlongView - BoxExtentAlongView(loop.worldToCameraMatrix, box) > shadowDistance);
        const bool receives = inShadowRange && renderer->GetReceiveShadows();
        if (sub < 0)
        {
            // The object is not drawn here, but its box must still count as a shadow receiver, or
            // the shadow jobs would not know of it.
            if (receives)
            {
                receiverBox.Encapsulate(MinMaxAABB(box));
                leftoverReceivesShadows = true;
            }
            leftovers.push_back(object);
            continue;
        }
        // Stores the resolved sub-shader and keeps the mirrored bit that shares the field. This
        // comes before the key is made, because the key is built from the object.
        object.subShaderIndex = static_cast<uint16_t>((object.subShaderIndex & RenderObjectData::kMirroredBit) | uint16_t(sub));
        const bool probeLit = inputs.UsesProbes(*renderer);
        const RenderObjectPassKey key = MakeRenderObjectPassKey(object);
        if (RenderObjectPassKey::Differs(key, previousKey))
        {
            // The waiting objects must be drawn with the fade and mirroring that were set for
            // them.
            batch.Flush();
            previousKey = key;
            SetObjectLODFade(device, context, node.lodFade);
            SetObjectMirrored(device, object.IsMirrored());
            reapply = true;
        }
        else if (object.shader->IsBatchingDisabled(node.lodFade))
        {
            // The shader forbids batching at this fade, so the object must not join those already
            // waiting even though the key is equal.
            batch.Flush();
        }
        inputs.SetLightmapAndSH(object);
        // The low and high 16 bits hold two separate lightmap indices. A low half of 0xFFFE or
        // 0xFFFF means not lightmapped: 0xFFFF0002 is lightmapped, 0x0000FFFE is not.
        const bool lightmapped = (object.lightmapIndex & 0xFFFF) < 0xFFFE;
        // A lightmapped object in shadow range gives 128, one with neither lightmap nor probes 128
        // + 64 = 192, and a lightmapped one beyond the shadows 128 + 32 = 160, each with its
        // layer's bit added.
        const int reference = (probeLit || lightmapped ? kDeferredStencilDrawn : kDeferredStencilDrawn | kDeferredStencilNotBaked) |
                              (inShadowRange ? 0 : kDeferredStencilBeyondShadows) | GetLayerStencilBit(renderer->GetLayer(), layerTable);
        const Pipeform::SubShader& subShader = *object.shader->GetParsedShader()->subShaders[size_t(sub)];
        for (int p = 0; p < subShader.passCount; ++p)
        {
            Pipeform::Pass& pass = *subShader.passes[p];
            if (pass.state.lightMode != Pipeform::kLightModeDeferred)
                continue;
            // The reference is device state shared by a whole batch, so objects with different
            // references cannot be drawn together even when their keys match.
            if (p != previousPass || reference != previousReference)
            {
                batch.Flush();
                reapply = true;
            }
            if (reapply)
            {
                SetLightmapInputs(GetLightmapInputSource(), static_cast<uint16_t>(object.lightmapIndex & 0xFFFF),
                                  static_cast<uint16_t>(object.lightmapIndex >> 16));
                // The passes' own stencil states are switched off for the whole loop, so the state
                // set next, with this object's reference, is the one the geometry draws with.
                applied = object.material->ApplyPass(pass, context, object.shader, p);
                device.SetStencilState(stencil, reference | device.GetStencilRefBits());
                previousPass = p;
                previousReference = reference;
                reapply = false;
            }
            if (renderer->GetReceiveShadows() && inShadowRange)
                receiverBox.Encapsulate(MinMaxAABB(box));
            // When applying the pass gives null, this object and those sharing its state are
            // skipped until the state is applied again.
            if (applied != nullptr)
                batch.Add(renderer, node.transformInfo, object.subsetIndex, applied);
        }
    }
    // Draws what is still waiting, before the event, so that its command buffers see the complete
    // G-buffer.
    batch.Flush();
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventAfterGBuffer, context);
}

// Builds the reflections in a texture of their own: the default reflection over the whole view,
// then each probe blended in, usually through a cube around its box. The target's depth and
// stencil are bound along with it so the probe draws can test against the scene. Answers null when
// the material or the texture cannot be had, which ComposeReflections accepts.
RenderTexture* DeferredShading::RenderReflections(RenderLoop& loop, RenderTexture* target)
{
    Orlen::Material* material = GetDeferredReflectionsMaterial();
    if (material == nullptr)
    {
        WarningString("Failed to create deferred reflections materials");
        return nullptr;
    }
    Camera& camera = *loop.camera;
    const int format = GetReflectionsFormat(camera.IsUsingHDR());
    RenderTexture* reflections = GetNamedCameraTemporary(0, format, 0, kRTReadWriteLinear, "Deferred Reflections");
    if (reflections == nullptr)
    {
        WarningString(Format("Failed to create RenderTexture with format %d", format));
        return nullptr;
    }
    loop.SetTemporaryTexture(kReflectionsSlot, reflections);
    SetColorTargetWithTargetDepth(reflections, target, 0);
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    device.Clear(1, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventBeforeReflections, context);
    const DeviceStencilState* stencilOff = GetStencilOffState(device);
    device.SetStencilState(stencilOff, 0);
    Mesh* cube = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(kClassMesh, "Cube.fbx"));
    // Both planes are pulled in by a thousandth so that a quad placed at the near one is not
    // clipped: near 0.3 becomes 0.3003 and far 1000 becomes 999.
    const float nearPlane = camera.GetNearClipPlane() * 1.001f, farPlane = camera.GetFarClipPlane() * 0.999f;

    // The default reflection over the whole view.
    const ReflectionProbes* probes = GetReflectionProbes();
    // With infinite bounds every point lies inside the default reflection's box.
    const float inf = INFINITY;
    SetProbeInputs(probes != nullptr ? TextureOfInstance(probes->GetDefaultReflectionTexture()) : nullptr,
                   probes != nullptr ? probes->GetDefaultReflectionHDRDecode() : Vector4f(1.0f, 0.01f, 0.0f, 0.0f), Vector4f(-inf, -inf, -inf, 1.0f),
                   Vector4f(inf, inf, inf, 1.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    SetGlobalFloat("_LightAsQuad", 1.0f);
    SetMaterialBlend(*material, 1.0f, 0.0f);
    if (const ChannelBindingMap* pass = material->SetPass(0))
    {
        // The quad sits just behind the near plane and must cover every pixel whatever depth is
        // stored there.
        SetDepthState(device, kFuncAlways);
        DrawLightQuad(loop, pass, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane);
    }

    // The probes, least important and largest first, each blended over what came before.
    dynamic_array<const ReflectionProbe*> sorted(kMemTempAlloc);
    if (probes != nullptr)
        for (const ReflectionProbe* probe : probes->GetProbes())
            sorted.push_back(probe);
    // Stable, so probes equal in importance and size keep the manager's order.
    std::stable_sort(sorted.begin(), sorted.end(), &ReflectionProbeLess);
    SetMaterialBlend(*material, 5.0f, 10.0f);
    for (const ReflectionProbe* probe : sorted)
    {
        if (probe == nullptr)
            continue;
        const AABB box = probe->GetBox();
        // The drawn cube takes in the blend distance on every side, while the shader gets the
        // plain box. Extents of 5 with a blend of 1 give a half size of 6 and a scale of 12, which
        // fits a cube mesh one unit wide.
        const Vector3f half = box.GetExtent() + Vector3f(probe->blendDistance, probe->blendDistance, probe->blendDistance);
        Matrix4x4f matrix;
        matrix.SetTranslate(box.GetCenter());
        matrix.Scale(half * 2.0f);
        const Vector3f centre = box.GetCenter(), extents = box.GetExtent();
        // The w of the position switches box projection on, and the blend distance is held to at
        // least 0.001 so the shader never receives zero.
        SetProbeInputs(TextureOfInstance(probe->GetTexture()), probe->GetHDRDecode(), Vector4f(centre - extents, 1.0f), Vector4f(centre + extents, 1.0f),
                       Vector4f(probe->GetWorldPosition(), probe->boxProjection ? 1.0f : 0.0f),
                       Vector4f(0.0f, 0.0f, 0.0f, std::max(probe->blendDistance, 0.001f)));
        // The depth range d - r to d + r comes from a sphere around the enlarged box, so it holds
        // however the box is turned towards the camera.
        const float d = ViewDepthOf(loop.worldToCameraMatrix, centre);
        const float r = Magnitude(half);
        SetGlobalFloat("_LightAsQuad", (d - r > nearPlane || d + r < farPlane) ? 0.0f : 1.0f);
        // With near 0.3 and far 1000, depths 7 to 13 lie between the planes and get the marking
        // draw, -1 to 5 crosses the near plane and does not, and a range past both planes is drawn
        // as a quad.
        const bool between = nearPlane < d - r && d + r < farPlane;
        if (between && cube != nullptr)
        {
            // The marking draw flips the volume bit at each face that fails the depth test. A
            // surface inside the cube fails only against the back face and ends marked; one in
            // front of the cube fails both and flips back to 0; one behind it fails neither.
            const ChannelBindingMap* markPass = MarkLightVolumeStencil(device, context, 0, kDeferredStencilDrawn);
            if (markPass != nullptr)
                DrawMeshNow(*markPass, *cube, matrix, -1);
            RestoreColorWriteMask(device);
        }
        // Applied after the marking draw, which puts a pass of another material on the device.
        const ChannelBindingMap* pass = material->SetPass(0);
        if (pass == nullptr)
            continue;
        const bool spansView = d - r <= nearPlane && d + r >= farPlane;
        if (!spansView && cube != nullptr)
        {
            // Once the near plane may cut the cube, its front faces can be clipped away, so the
            // back faces are drawn where they lie behind the scene's surface. Otherwise the front
            // faces are drawn where they lie at or before it.
            const bool crossesNear = d - r <= nearPlane;
            SetCullMode(device, crossesNear ? kCullFront : kCullBack);
            SetDepthState(device, crossesNear ? kFuncGreater : kFuncLEqual);
            GfxStencilState state;
            state.stencilEnable = 1;
            state.stencilFuncFront = state.stencilFuncBack = kFuncEqual;
            // A marked volume tests 128 + 16 = 144, meaning a drawn object and the mark. Zeroing
            // on pass and failure alike leaves the mark clear for the next probe, and write mask
            // 16 protects the other bits. An unmarked draw tests 128 alone and writes nothing.
            state.readMask = between ? 144 : 128;
            state.writeMask = between ? kDeferredStencilVolumeMark : 0;
            const uint8_t operation = between ? kStencilOpZero : kStencilOpKeep;
            state.stencilPassOpFront = state.stencilPassOpBack = state.stencilFailOpFront = state.stencilFailOpBack = operation;
            state.stencilZFailOpFront = state.stencilZFailOpBack = operation;
            device.SetStencilState(device.CreateStencilState(state), between ? 144 : 128);
            DrawMeshNow(*pass, *cube, matrix, -1);
        }
        else
        {
            DrawLightQuad(loop, pass, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane);
        }
    }
    // The last probe's stencil test must not reach the event's command buffers or the compose
    // draw.
    device.SetStencilState(stencilOff, 0);
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventAfterReflections, context);
    return reflections;
}

// Draws the reflections into the light buffer with the material's second pass, hence the pass
// count test. Without reflections the buffer keeps what the geometry stage left in it.
void DeferredShading::ComposeReflections(RenderLoop& loop, RenderTexture* reflections, RenderTexture* lightBuffer)
{
    Orlen::Material* material = GetDeferredReflectionsMaterial();
    if (material == nullptr || reflections == nullptr || material->GetPassCount() <= 1)
        return;
    const bool hdr = loop.camera->IsUsingHDR();
    SetMaterialBlend(*material, hdr ? 1.0f : 2.0f, hdr ? 1.0f : 0.0f);
    SetGlobalTextureByID("_CameraReflectionsTexture", reflections->GetTextureID(), reflections->GetDataWidth(), reflections->GetDataHeight());
    SetGlobalFloat("_LightAsQuad", 1.0f);
    SetColorTargetWithTargetDepth(lightBuffer, loop.camera->GetCurrentTargetTexture(), 0);
    if (const ChannelBindingMap* pass = material->SetPass(1))
        DrawLightQuad(loop, pass, 0.0f, 1.0f, 0.0f, 1.0f, loop.camera->GetNearClipPlane() * 1.001f);
}

// Draws each prepared light into the fourth G-buffer texture. The textures must not be null, which
// holds because the loop returns early when RenderGBuffer fails.
void DeferredShading::RenderLighting(RenderLoop& loop, DeferredLights& lights, RenderTexture* target, const GBuffer& gbuffer, const Vector4f& fade,
                                     const int32_t* layerTable, bool leftoverReceivesShadows)
{
    Orlen::Material* material = GetDeferredShadingMaterial();
    if (material == nullptr)
        return;
    LoadLightVolumeMeshes();
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    RenderTexture* normals = gbuffer.textures[2];
    SetGlobalTextureByID("_CameraNormalsTexture", normals->GetTextureID(), normals->GetDataWidth(), normals->GetDataHeight());
    // Wireframe would reduce the light shapes to lines, so it is off while they are drawn and put
    // back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetMirroredTransform(false);
    const DeviceStencilState* stencilOff = GetStencilOffState(device);
    {
        SavedDeviceMatrices saved(device);
        device.SetWorldMatrix(Matrix4x4f::identity);
        ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventBeforeLighting, context);
        // `drawing` keeps only the address of this pair, so the pair has to live until the last
        // light is drawn.
        std::pair<RenderTexture*, RenderTexture*> targets(gbuffer.textures[3], target);
        DeferredLightDrawing drawing;
        drawing.loop = &loop;
        drawing.material = material;
        drawing.passIndex = 0;
        drawing.hdr = loop.camera->IsUsingHDR();
        drawing.setsBlendFactors = true;
        drawing.fade = fade;
        drawing.layerTable = layerTable;
        drawing.leftoverReceivesShadows = leftoverReceivesShadows;
        drawing.bindLightBuffer = &BindGBufferLightBuffer;
        drawing.user = &targets;
        for (const DeferredLightRecord& record : lights.records)
            RenderLight(drawing, record);
        // The main light is not among the records, so it needs a draw of its own, after all the
        // others.
        if (lights.mainLight.light != nullptr)
            RenderLight(drawing, lights.mainLight);
        // Keeps shadow keywords set for the lights from choosing shader variants in later passes.
        ResetShadowKeywords(context.keywords);
        device.SetStencilState(stencilOff, 0);
        ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventAfterLighting, context);
    }
    device.SetWireframe(wireframe);
}

void DeferredShading::RenderLight(const DeferredLightDrawing& drawing, const DeferredLightRecord& record) { RenderDeferredLight(drawing, record); }

// Runs only without HDR, when the lit result sits in a separate texture. The background is cleared
// first, then pass 1 of the shading material draws the light buffer over it.
void DeferredShading::RenderFinalPass(RenderLoop& loop, RenderTexture* target, RenderTexture* lightBuffer)
{
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    Orlen::Material* material = GetDeferredShadingMaterial();
    device.SetMirroredTransform(false);
    RenderTexture::SetActive(target);
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    // The same value as kDeferredStencilDrawn, the bit that separates drawn objects from
    // background.
    SetGlobalFloat("_StencilNonBackground", 128.0f);
    ClearToBackground(*loop.camera);
    if (lightBuffer != nullptr)
        SetGlobalTextureProperty(lightBuffer, "_LightBuffer");
    else
        SetGlobalTextureProperty(GetWhiteTexture(), "_LightBuffer");
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventBeforeFinalPass, context);
    if (material != nullptr)
        ImageFilters::BlitMaterial(nullptr, target, material, 1, true, -1);
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), kCameraEventAfterFinalPass, context);
    device.SetWireframe(wireframe);
}

// Runs the whole sequence for one camera. The outputs are reset before the first return, and both
// early returns come before PrepareDeferredLights, so neither leaves a shadow job behind.
void DoDeferredShadingLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& leftovers,
                           RenderTexture*& outDepthTexture, RenderTexture*& outDepthNormalsTexture,
                           const dynamic_array<VisibleLight>& visibleLights, bool& outDepthResolved)
{
    outDepthTexture = nullptr;
    outDepthNormalsTexture = nullptr;
    outDepthResolved = false;
    if (GetDeferredShadingMaterial() == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    Camera& camera = *loop.camera;
    JobGroupHandle sortDone;
    // The sort runs as jobs while the frame is prepared, so `objects` must not be read or changed
    // until the wait below.
    ParallelIntroSort(objects.data(), int(objects.size()), DeferredLess{UsesDistanceBuckets(camera.GetOpaqueSortMode())}, sortDone);

    int32_t layerTable[kLightLayerTableSize];
    const Vector4f fade = PrepareDeferredFrame(camera, layerTable);
    // Holds z and w at 1 for the geometry and reflection stages; the camera's full vector replaces
    // it just before the lights.
    SetBuiltinVectorByName("orlen_LightmapFade", Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    RenderTexture* target = camera.GetCurrentTargetTexture();
    // Keeps the materials' stencil states from overriding the loop's. Every path out after this
    // line has to switch it back on, as the early return does.
    Pipeform::SetApplyPassStencilState(false);
    WaitForJobGroup(sortDone);

    const bool hdr = camera.IsUsingHDR();
    MinMaxAABB receiverBox;
    bool leftoverReceivesShadows = false;
    DeferredShading::GBuffer gbuffer;
    DeferredShading::RenderGBuffer(loop, objects, target, layerTable, leftovers, leftoverReceivesShadows, receiverBox, gbuffer, hdr);
    outDepthTexture = gbuffer.textures[0];
    if (gbuffer.textures[0] == nullptr)
    {
        Pipeform::SetApplyPassStencilState(true);
        return;
    }
    GrowReceiverBox(receiverBox);
    DeferredLights lights;
    static const CullResults emptyResults;
    const CullResults& results = loop.cullResults != nullptr ? *loop.cullResults : emptyResults;
    // Has to follow the geometry stage, which gathers the receiver box the shadow jobs take.
    PrepareDeferredLights(lights, visibleLights, results, loop.shadowCache, receiverBox);

    RenderSurfaceBase* depthSurface = GetTargetDepthSurface(target);
    TextureID depthTextureID = depthSurface != nullptr ? depthSurface->textureID : TextureID(0);
    if (gGraphicsCaps.hasSampleDepthWithDepthBuffer)
    {
        const bool mainShadowed = lights.mainLight.light != nullptr && lights.mainLight.light->shadowCullRecord != nullptr;
        // The leftovers join the depth only when the main light casts shadows or bit 1 of the mode
        // asks for a depth texture.
        if (mainShadowed || (camera.GetDepthTextureMode() & 1) != 0)
        {
            RenderLeftoverDepth(loop, target, &leftovers, gbuffer.textures[0]->GetColorSurface(), depthSurface, (camera.GetDepthTextureMode() & 1) != 0);
            if (hdr && target != nullptr)
                SetColorTargetWithTargetDepth(target, target, 0);
        }
    }
    CreateDeferredDepthTexture(device, loop, 2, outDepthTexture, depthTextureID, outDepthResolved);
    // A camera drawing to the screen has no target texture to ask, so the size comes from the
    // render rectangle.
    const int width = target != nullptr ? target->GetDataWidth() : int(loop.renderRect[2]);
    const int height = target != nullptr ? target->GetDataHeight() : int(loop.renderRect[3]);
    if (gGraphicsCaps.hasSampleDepthWithDepthBuffer || outDepthResolved)
        SetGlobalTextureByID("_CameraDepthTexture", depthTextureID, width, height);
    for (int i = 0; i < 4; ++i)
        SetGlobalTextureByID(kGBufferNames[i], gbuffer.textures[i]->GetTextureID(), gbuffer.textures[i]->GetDataWidth(),
                             gbuffer.textures[i]->GetDataHeight());

    // Runs once the depth and G-buffer textures are global, so the reflection and light shaders
    // can read them.
    RenderTexture* reflections = DeferredShading::RenderReflections(loop, target);
    DeferredShading::ComposeReflections(loop, reflections, gbuffer.textures[3]);
    SetBuiltinVectorByName("orlen_LightmapFade", fade);
    DeferredShading::RenderLighting(loop, lights, target, gbuffer, fade, layerTable, leftoverReceivesShadows);
    Pipeform::SetApplyPassStencilState(true);

    if (!hdr)
    {
        DeferredShading::RenderFinalPass(loop, target, gbuffer.textures[3]);
    }
    else
    {
        // HDR needs no final draw, but both events still fire so that command buffers attached to
        // them run either way.
        ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventBeforeFinalPass, context);
        ExecuteCommandBufferEvent(camera.GetCommandBuffers(), kCameraEventAfterFinalPass, context);
    }
    // Bit 2 of the mode asks for the depth-normals texture, which is combined from the normals in
    // the G-buffer.
    if ((camera.GetDepthTextureMode() & 2) != 0)
        outDepthNormalsTexture = RenderDepthNormalsFromGBuffer(loop);
    RenderTexture::SetActive(target);
    // The value 4 clears the stencil alone, dropping the bits of this loop while colour and depth
    // stay.
    if (camera.GetClearStencilAfterLightingPass())
        device.Clear(4, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    // Returns the view and mirroring to the camera's own after the screen-space draws, for
    // whatever is drawn next.
    device.SetViewMatrix(loop.worldToCameraMatrix);
    device.SetMirroredTransform(false);
    SetObjectMirrored(device, false);
    ReleaseDeferredLights(lights);
}
