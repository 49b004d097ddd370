/*
 * Turns a directional light's shadow map into a screen-sized mask by drawing one quad with the
 * collector material, which is made on first use and shared by later calls.
 * CollectScreenSpaceShadows takes the mask from the temporary pool, runs the light's command
 * buffers before and after the collecting pass, and switches the shadow keywords from reading the
 * map to reading the mask. If the pool, the mask or the material is missing, the steps that need
 * it are skipped, but the final keywords and the last light event still happen.
 */
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadows.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

namespace
{
constexpr uint32_t kCollectorHideFlags = 61;
constexpr int kQuadPrimitive = 2;

// Made once, on first use, and kept for the process.
Orlen::Material* gCollectorMaterial = nullptr;

// A missing mapper or shader leads to CreateMaterial with a null shader. If that returns null, the
// next call tries again, so callers must check the result.
Orlen::Material* CollectorMaterial()
{
    if (gCollectorMaterial == nullptr)
    {
        const ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-PrePassCollectShadows") : nullptr;
        gCollectorMaterial = Orlen::Material::CreateMaterial(shader, kCollectorHideFlags);
    }
    return gCollectorMaterial;
}
} // namespace

void DestroyScreenSpaceShadowMaterial()
{
    if (gCollectorMaterial != nullptr)
        DestroyObject(gCollectorMaterial);
    // Clearing the pointer lets the next use make a new material instead of touching the destroyed
    // one.
    gCollectorMaterial = nullptr;
}

int FindShadowCollectorSubShader(const Orlen::Material& material, int shadowType)
{
    const Shader* shader = material.GetShader();
    if (shadowType != kLightShadowsSoft || !AreSoftShadowsEnabled() || gGraphicsCaps.shaderLevel < 30 || shader == nullptr)
        return 0;
    const int found = shader->FindSubShaderWithTag(ShaderTagToID("ShadowmapFilter"), ShaderTagToID("PCF_5x5"));
    // Not found and index 0 both give the default sub-shader: -1 becomes 0, while 2 stays 2.
    return found < 1 ? 0 : found;
}

// Returns null when there is no pool or no temporary texture. Outside stereo rendering the shadow
// map has gone back to the pool by then even so, and the caller must not use it again.
RenderTexture* CollectScreenSpaceShadows(Camera& camera, Light& light, RenderTexture* shadowMap, int shadowType,
                                         Pipeform::GlobalShaderState& passContext)
{
    Orlen::Material* material = CollectorMaterial();
    // The collector reads the map itself: never the soft or the screen-space variant.
    SetLightShadowKeywords(passContext.keywords, kLightDirectional, shadowType, false, 0);

    TempTexturePool* pool = GetTempTexturePool();
    RenderTexture* screen = pool != nullptr ? pool->GetTemporary(-1, -1, 0, 0, 0, 1, 1) : nullptr;
    GfxDevice& device = GetGfxDevice();
    if (screen != nullptr)
    {
        screen->SetName("Screenspace ShadowMap");
        RenderTexture::SetActive(screen, 0, -1, 0);
        device.Clear(1, ColorRGBAf(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0);
        LoadFullScreenOrthoMatrix(0, device, -1.0f, 100.0f);
        // The name is looked up on the first call only and its ID kept.
        static const int32_t shadowMapTexture = FastPropertyName::Init("_ShadowMapTexture");
        if (material != nullptr)
            material->SetTexture(shadowMapTexture, shadowMap);
        // With the mask as the target, before the collector draws into it.
        ExecuteCommandBufferEvent(light.GetCommandBuffers(), kLightEventBeforeScreenspaceMask, passContext);
        if (material != nullptr)
        {
            const ChannelBindingMap* pass = material->SetPass(0, FindShadowCollectorSubShader(*material, shadowType));
            // If the pass cannot be set, the mask keeps its cleared content and is still returned.
            if (pass != nullptr)
            {
                // Each corner carries its view-space ray to the far plane (+z forward).
                const float farPlane = camera.GetProjectionFar();
                Matrix4x4f toView;
                toView.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
                // The world-to-camera matrix applies first and the flip second, so a view-space
                // point (2, 3, -10) becomes (2, 3, 10).
                toView *= camera.GetWorldToCameraMatrix();
                static const float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
                device.ImmediateBegin(kQuadPrimitive, pass);
                for (const auto& corner : kCorners)
                {
                    // The ray travels in the normal channel and is interpolated over the quad, so
                    // each pixel gets its own ray.
                    const Vector3f ray = toView.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], farPlane)));
                    device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
                    device.ImmediateNormal(ray.x, ray.y, ray.z);
                    device.ImmediateVertex(corner[0], corner[1], 0.1f);
                }
                device.ImmediateEnd();
            }
        }
    }
    // This must follow the quad, which samples the map. In stereo the map is kept and remains the
    // caller's to release.
    if (!camera.RendersInStereo() && shadowMap != nullptr && pool != nullptr)
        pool->ReleaseTemporary(shadowMap);
    // The passes that follow read the mask, so the screen-space variant replaces the one set at
    // the start.
    SetLightShadowKeywords(passContext.keywords, kLightDirectional, shadowType, true, 1);
    ExecuteCommandBufferEvent(light.GetCommandBuffers(), kLightEventAfterScreenspaceMask, passContext);
    return screen;
}
