// The depth textures the deferred loops leave behind: the resolved "Deferred Depth" of the OpenGL
// ES devices, the pre-pass base passes' own depth, the forward-drawn leftovers added to the depth,
// and the depth-normals texture combined from the normals.
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/DeferredMaterials.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementDrawing.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// Distinct slots for the textures this code hands to RenderLoop::SetTemporaryTexture, so that one
// frame can register all three with the same loop.
constexpr int kDepthNormalsSlot = 4;
constexpr int kDeferredDepthSlot = 5;
constexpr int kBasePassDepthSlot = 6;
constexpr int kDepthColorFormat = 1;
} // namespace

// Writes the three out parameters together, and only once the texture exists. On other renderers,
// or when no temporary can be had, they keep whatever the caller put in them, so they need initial
// values before the call.
void CreateDeferredDepthTexture(GfxDevice& device, RenderLoop& loop, int depthFormat, RenderTexture*& outTexture, TextureID& outID, bool& outFlag)
{
    const int renderer = device.GetRenderer();
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES3x)
        return;
    RenderTexture* texture = GetNamedCameraTemporary(depthFormat, kDepthColorFormat, kTempTextureDepthBufferOption, kRTReadWriteLinear, "Deferred Depth");
    if (texture == nullptr)
        return;
    loop.SetTemporaryTexture(kDeferredDepthSlot, texture);
    // The bound target's depth is copied into the texture's own.
    device.ResolveDepthIntoTexture(texture->GetColorSurface(), texture->GetDepthSurface());
    outTexture = texture;
    outID = texture->GetTextureID();
    outFlag = true;
}

// Draws the objects in the sequence given by the indices in order, using their PrePassBase passes.
// The new texture is still the active render target on return, so the caller has to bind its own
// target before drawing on. Null means no texture was available and no target was changed.
RenderTexture* RenderBasePassDepth(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, const dynamic_array<int32_t>& order,
                                   Pipeform::GlobalShaderState& context)
{
    RenderTexture* texture = GetNamedCameraTemporary(2, kDepthColorFormat, 0, kRTReadWriteLinear, "Deferred BasePassDepth");
    if (texture == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(texture);
    loop.SetTemporaryTexture(kBasePassDepthSlot, texture);
    ClearCurrentTarget(7, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, context.properties);
    device.SetViewMatrix(loop.worldToCameraMatrix);
    for (int32_t index : order)
    {
        RenderObjectData& object = objects[size_t(index)];
        // An index of zero or more also proves that the object's shader and its parsed form exist,
        // because GetPathSubShader answers -1 without them. The dereferences below rely on this
        // test.
        const int sub = GetPathSubShader(object, Pipeform::kSubShaderPathPrePass);
        if (sub < 0 || object.visibleNode == nullptr)
            continue;
        const VisibleNode& node = *object.visibleNode;
        SetObjectLODFade(device, context, node.lodFade);
        SetObjectMirrored(device, object.IsMirrored());
        const Pipeform::SubShader& subShader = *object.shader->GetParsedShader()->subShaders[size_t(sub)];
        for (int p = 0; p < subShader.passCount; ++p)
        {
            Pipeform::Pass& pass = *subShader.passes[p];
            // The chosen subshader can hold passes for other light modes too; drawing those here
            // would put their output into the depth texture.
            if (pass.state.lightMode != Pipeform::kLightModePrePassBase)
                continue;
            const ChannelBindingMap* channels = object.material->ApplyPass(pass, context, object.shader, p);
            // Without a channel map the pass was not applied, so there is nothing valid to feed
            // the renderer with. The object's remaining passes are still tried.
            if (channels == nullptr)
                continue;
            SetWorldMatrixAndType(node.transformInfo.worldMatrix, node.transformInfo.transformType);
            node.renderer->Render(object.subsetIndex, *channels);
        }
    }
    return texture;
}

// Adds the leftovers to the depth that is already there; nothing is cleared. When the caller wants
// a depth texture every leftover is drawn, otherwise just those that receive shadows and have a
// forward subshader. For example, with five leftovers of which two qualify, the call draws five or
// two depending on depthTextureWanted.
void RenderLeftoverDepth(RenderLoop&, RenderTexture* target, const dynamic_array<RenderObjectData>* leftovers, RenderSurfaceBase* color,
                         RenderSurfaceBase* depth, bool depthTextureWanted)
{
    if (leftovers == nullptr)
        return;
    dynamic_array<RenderObjectData> receivers(kMemTempAlloc);
    const dynamic_array<RenderObjectData>* drawn = leftovers;
    if (!depthTextureWanted)
    {
        for (const RenderObjectData& object : *leftovers)
        {
            const Pipeform::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedShader() : nullptr;
            if (object.visibleNode != nullptr && object.visibleNode->renderer->GetReceiveShadows() && parsed != nullptr &&
                parsed->subShaderForPath[Pipeform::kSubShaderPathForward] != -1)
                receivers.push_back(object);
        }
        // Leaving before SetRenderTargets keeps the caller's bound target as it was when nothing
        // has to be drawn.
        if (receivers.empty())
            return;
        drawn = &receivers;
    }
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* colors[1] = {color};
    RenderTexture* textures[1] = {target};
    // An explicit depth surface wins, then the target's own; with neither, null is passed on.
    RenderTexture::SetRenderTargets(1, colors, depth != nullptr ? depth : (target != nullptr ? target->GetDepthSurface() : nullptr), textures, 0, -1, 0);
    const bool bias = gGraphicsCaps.needsDepthBiasForDepthDrawing;
    // The bias is global device state, so it is set just around this draw and put back to zero
    // below. Otherwise later draws would be shifted as well.
    if (bias)
        device.SetGlobalDepthBias(1.0f, 0.0f);
    DrawObjectsShadowCasterDepth(*drawn, ReplacementShaderRef(), false, Pipeform::GetGlobalShaderState());
    if (bias)
        device.SetGlobalDepthBias(0.0f, 0.0f);
}

// Null means that the material or the texture was missing; the loop's slot and the global texture
// property then keep their earlier values.
RenderTexture* RenderDepthNormalsFromGBuffer(RenderLoop& loop)
{
    Orlen::Material* combine = GetCombineDepthNormalsMaterial();
    if (combine == nullptr)
        return nullptr;
    RenderTexture* texture = GetNamedCameraTemporary(0, 0, 0, kRTReadWriteDefault, "Camera DepthNormals");
    if (texture == nullptr)
        return nullptr;
    RenderTexture::SetActive(texture);
    GetGfxDevice().Clear(1, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    // The blit gets no source texture, so whatever pass 0 of the material samples has to be bound
    // before this call.
    ImageFilters::BlitMaterial(nullptr, texture, combine, 0, true, -1);
    loop.SetTemporaryTexture(kDepthNormalsSlot, texture);
    // Published after the blit, so shaders that read the global name find the finished texture.
    SetGlobalTextureProperty(texture, "_CameraDepthNormalsTexture");
    return texture;
}
