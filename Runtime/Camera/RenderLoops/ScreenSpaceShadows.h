#pragma once

class Camera;
class Light;
class RenderTexture;
namespace Orlen
{
class Material;
}
namespace Pipeform
{
struct GlobalShaderState;
}

// A directional light's shadow resolved into a full-screen texture, the "Screenspace ShadowMap",
// by one pass of the built-in collector shader ("Hidden/Internal-PrePassCollectShadows", its
// "PCF_5x5" sub-shader for soft shadows); the lit passes afterwards sample it with
// "SHADOWS_SCREEN". The caller owns the returned texture (a temporary); the shadow map goes back to
// the pool here unless the camera renders in stereo. Main thread.
RenderTexture* CollectScreenSpaceShadows(Camera& camera, Light& light, RenderTexture* shadowMap, int shadowType,
                                         Pipeform::GlobalShaderState& passContext);
// The collector's sub-shader: its "ShadowmapFilter" = "PCF_5x5" one for soft shadows where soft
// shadows are on and the device's shader level is at least 30, else 0.
int FindShadowCollectorSubShader(const Orlen::Material& material, int shadowType);
// Destroys the collector material (tests, whose shaders do not outlive them).
void DestroyScreenSpaceShadowMaterial();
