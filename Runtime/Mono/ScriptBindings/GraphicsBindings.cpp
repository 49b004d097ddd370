/*
 * Passes the drawing calls of scripts on to the render texture, image filter, mesh and device
 * code, keeping no state of its own. Immediate mesh drawing depends on the record that
 * Material_CUSTOM_SetPass leaves in GetLastScriptSetPass, so a successful SetPass has to come
 * first. Bad arguments are met in two ways: some calls log an error and return with nothing drawn
 * or changed, while those that unwrap through GetNativeOrThrow or GetRefOrThrow raise a managed
 * exception instead.
 */
#include "Runtime/Mono/ScriptBindings/GraphicsBindings.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/ComputeBuffer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"

void Graphics_CUSTOM_INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingObjectArg<Mesh> mesh, int32_t subsetIndex, const Matrix4x4f& matrix)
{
    // The record names its material by instance ID and not by pointer, so the object is looked up
    // anew for each draw and one that no longer resolves is caught below.
    const LastScriptSetPass& pass = GetLastScriptSetPass();
    auto* material = ObjectCast<Orlen::Material>(ResolveInstanceIDToObject(pass.materialInstanceID));
    // Channels are null when the last SetPass failed to apply its pass. This test also comes
    // before the mesh is unwrapped, so with no usable pass even a null mesh gives the log line and
    // not an exception.
    if (material == nullptr || material->GetShader() == nullptr || pass.channels == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    Mesh* native = mesh.GetNativeOrThrow();
    DrawMeshNow(*pass.channels, *native, matrix, subsetIndex);
}

void GL_CUSTOM_INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth)
{
    // Colour alone gives 1, depth alone gives 6, both give 7; with neither, the call still goes
    // through with flags 0.
    const uint32_t flags = (clearColor ? 1u : 0u) | (clearDepth ? 6u : 0u);
    ClearCurrentTarget(flags, color, depth, 0, nullptr);
}

void Graphics_CUSTOM_Internal_SetNullRT() { RenderTexture::SetActive(nullptr, 0, -1, 0); }

void Graphics_CUSTOM_Internal_SetRTSimple(const ScriptingRenderBuffer& color, const ScriptingRenderBuffer& depth, int mipLevel, int face)
{
    // A zero or dead instance ID stands for the screen.
    const bool colorFromTexture = ObjectCast<RenderTexture>(FindInstanceIDInMap(color.renderTextureInstanceID)) != nullptr;
    const bool depthFromTexture = ObjectCast<RenderTexture>(FindInstanceIDInMap(depth.renderTextureInstanceID)) != nullptr;
    // The two mixed cases are refused one by one so that the message can say which buffer belongs
    // to the screen. What remains is both from textures or both from the screen.
    if (colorFromTexture && !depthFromTexture)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer from the screen.");
        return;
    }
    if (!colorFromTexture && depthFromTexture)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer from the screen.");
        return;
    }
    // Each handle pairs the instance ID with the buffer, so the screen case travels the same path
    // as the texture case.
    RenderBufferHandle colorHandle{color.renderTextureInstanceID, color.buffer};
    RenderBufferHandle depthHandle{depth.renderTextureInstanceID, depth.buffer};
    RenderTexture::SetRenderTargetFromBuffers(colorHandle, depthHandle, mipLevel, face);
}

void Graphics_CUSTOM_ClearRandomWriteTargets() { GetGfxDevice().ClearRandomWriteTargets(); }

void Graphics_CUSTOM_Blit(ScriptingObjectArg<Texture> source, ScriptingObjectArg<RenderTexture> destination)
{
    // GetNative does not raise, so a null destination reaches the filter and selects the screen.
    ImageFilters::Blit(source.GetNative(), destination.GetNative());
}

void Graphics_CUSTOM_Internal_BlitMaterial(ScriptingObjectArg<Texture> source, ScriptingObjectArg<RenderTexture> destination,
                                          ScriptingObjectArg<Orlen::Material> material, int pass, bool setRenderTarget)
{
    // The material is the one argument that must exist here; source and destination may be null
    // and are passed on as they are.
    Orlen::Material* native = material.GetNative();
    if (native == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    ImageFilters::BlitMaterial(source.GetNative(), destination.GetNative(), native, pass, setRenderTarget, -1);
}

void Graphics_CUSTOM_Internal_BlitMultiTap(ScriptingObjectArg<Texture> source, ScriptingObjectArg<RenderTexture> destination,
                                          ScriptingObjectArg<Orlen::Material> material, ScriptingArrayPtr offsets)
{
    // The material is tested before the offsets, so when both are null only the material message
    // is logged.
    Orlen::Material* native = material.GetNative();
    if (native == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    if (offsets == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: offsets is null");
        return;
    }
    // Counts taps, not floats: an array of 3 offsets gives 3 here and 6 floats behind the pointer.
    const int count = GetScriptingArrayLength(offsets);
    // An empty array has no element 0 to point at, so it is passed as count 0 with a null pointer.
    // Vector2f elements lie one after another and can be read as a plain run of x, y pairs.
    const auto* pairs = count > 0 ? static_cast<const float*>(GetScriptingArrayElementPtr(offsets, 0, sizeof(Vector2f))) : nullptr;
    ImageFilters::BlitMultiTap(source.GetNative(), destination.GetNative(), native, count, pairs, -1);
}

void Graphics_CUSTOM_Internal_SetRandomWriteTargetBuffer(int index, ScriptingObjectPtr buffer)
{
    // Unlike DrawProceduralIndirect, which logs for a missing buffer, this raises, so the device
    // is not touched.
    const ComputeBuffer* native = ScriptingPointerArg<ComputeBuffer>{buffer}.GetRefOrThrow();
    GetGfxDevice().SetRandomWriteTargetBuffer(index, native->GetBufferID());
}

void Graphics_CUSTOM_DrawProceduralIndirect(int topology, ScriptingObjectPtr bufferWithArgs, int argsOffset)
{
    const auto* native = static_cast<const ComputeBuffer*>(GetNativePointerFromScriptingWrapper(bufferWithArgs));
    if (native == nullptr)
    {
        ErrorString("Graphics.DrawProceduralIndirect with null buffer");
        return;
    }
    DrawProceduralIndirect(topology, native->GetBufferID(), static_cast<uint32_t>(argsOffset));
}
