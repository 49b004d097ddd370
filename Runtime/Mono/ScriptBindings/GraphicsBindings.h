#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/Core/Bindings/DisplayBindings.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/Material.h"

// The drawing internal calls of the managed Graphics and GL classes, over the current device.
// Main thread.

// DrawMeshNow with the channels of the pass the last script SetPass applied; before any SetPass
// (or after its material's shader went) logs "DrawMesh requires material.SetPass before!" and
// draws nothing. A null or destroyed mesh raises NullReferenceException.
void Graphics_CUSTOM_INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingObjectArg<Mesh> mesh, int32_t subsetIndex, const Matrix4x4f& matrix);
// ClearCurrentTarget with colour bit 1 and depth with stencil (6), stencil 0, no property sheet.
void GL_CUSTOM_INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth);

// Blits into the destination (null: the screen); see ImageFilters. Null or destroyed textures
// are passed as null; a null or destroyed material logs "Graphics.Blit: material is null", null
// offsets "Graphics.BlitMultiTap: offsets is null", and nothing is drawn.
void Graphics_CUSTOM_Blit(ScriptingObjectArg<Texture> source, ScriptingObjectArg<RenderTexture> destination);
void Graphics_CUSTOM_Internal_BlitMaterial(ScriptingObjectArg<Texture> source, ScriptingObjectArg<RenderTexture> destination,
                                          ScriptingObjectArg<Orlen::Material> material, int pass, bool setRenderTarget);
void Graphics_CUSTOM_Internal_BlitMultiTap(ScriptingObjectArg<Texture> source, ScriptingObjectArg<RenderTexture> destination,
                                          ScriptingObjectArg<Orlen::Material> material, ScriptingArrayPtr offsets);

// The back buffer becomes the render target.
void Graphics_CUSTOM_Internal_SetNullRT();
// The colour and depth buffers as the target, when both are of render textures or both of the
// screen; mixing them logs an error and leaves the target.
void Graphics_CUSTOM_Internal_SetRTSimple(const ScriptingRenderBuffer& color, const ScriptingRenderBuffer& depth, int mipLevel, int face);
void Graphics_CUSTOM_ClearRandomWriteTargets();
// A null buffer or one without its native buffer raises NullReferenceException "GetRef".
void Graphics_CUSTOM_Internal_SetRandomWriteTargetBuffer(int index, ScriptingObjectPtr buffer);
// Counts from the buffer's bytes at argsOffset; a null or released buffer logs
// "Graphics.DrawProceduralIndirect with null buffer" and draws nothing.
void Graphics_CUSTOM_DrawProceduralIndirect(int topology, ScriptingObjectPtr bufferWithArgs, int argsOffset);
