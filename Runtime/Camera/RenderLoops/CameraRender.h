#pragma once
#include <cstdint>
#include "Runtime/Camera/Core/Camera.h"

namespace Orlen { class Material; }
namespace Pipeform { struct GlobalShaderState; }
class ShadowMapCache;

// The camera's cull and render sequence. Cameras reach it through Camera::Cull, CustomCull and
// Render once InstallCameraRenderSequence has run (the player does so at start-up). Main thread.

// The cull core: "OnPreCull", pending renderer updates and bounds, culling groups, the node lists
// and level of detail, the replacement shader, the scene cull, the lights and the per-object light
// lists. A cull of a camera that is already culling logs "Recursive culling with the same camera
// is not possible." and does nothing; the outer cull carries on.
void CameraCull(Camera& camera, const CullRequest& request, CullResults& results);
// Step 6 of the cull: planes, layer distances, LOD parameters and the path the cull is for.
void PrepareCameraCullingParameters(const Camera& camera, const CullRequest& request, int renderingPath, CullingParameters& parameters);

// The render: nothing for a camera that is not valid to render or a cull that did not finish; a
// warning and nothing for a camera that is already rendering.
void CameraRender(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState,
                  const CameraRenderingParams* params, uint32_t flags);
// HDR, keywords, targets and viewport (flags 2), the matrices and the camera's shader inputs.
void CameraSetupRender(Camera& camera, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params, uint32_t flags);
// "_WorldSpaceCameraPos", "_WorldToCamera", "_ProjectionParams", "_ScreenParams", "_ZBufferParams",
// "orlen_OrthoParams", "orlen_CameraProjection" and the rest, into the device's built-ins.
void SetCameraShaderInputs(Camera& camera, Pipeform::GlobalShaderState& shaderState, const CameraRenderingParams& params);
// A render function in place of the render loop (explicit and replacement renders).
using CameraRenderFunction = void (*)(Camera& camera, CullResults& results, uint32_t flags, void* userData);
// The render loop (or the given function) and what follows it: "OnPostRender", the mirrored
// transform reset and the pending shaders.
void CameraDoRender(Camera& camera, CullResults& results, CameraRenderFunction function, void* userData, uint32_t flags);
// The depth-texture step: the soft-particle keyword, which textures the camera needs, and their
// drawing into textures of the temporary pool ("_CameraDepthTexture", "_CameraDepthNormalsTexture").
// Returns the depth texture mode the render asked for (1 depth, 2 depth-normals).
uint32_t CameraUpdateDepthTextures(Camera& camera, CullResults& results, Pipeform::GlobalShaderState& shaderState);

// The material of an enabled skybox component on the camera's game object, else the scene's
// skybox (none until the lighting settings provide one).
Orlen::Material* CameraGetSkyboxMaterial(const Camera& camera);
// With clear flags 1 and a skybox material: draws the skybox around the camera.
void CameraRenderSkybox(Camera& camera);
// The scripts' clear with the skybox: the camera's skybox projection and view, optionally a
// depth and stencil clear, then the skybox.
void CameraClearWithSkybox(bool clearDepth, Camera* camera);

// Installs the sequence behind Camera::Cull and Camera::Render; Uninstall removes it.
void InstallCameraRenderSequence();
void UninstallCameraRenderSequence();
