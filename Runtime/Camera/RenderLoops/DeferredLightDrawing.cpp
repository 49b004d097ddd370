/*
 * Draws one light into a deferred loop's light buffer, using the volume, stencil and state helpers
 * of DeferredLighting. RenderDeferredLight first puts the light's matrix, cookie, position and
 * colour on the device, the material and the global properties, then prepares its shadow. Drawing
 * a shadow map changes the render target, so the light buffer is bound again before the passes. A
 * volume that crosses neither clip plane may be marked in the stencil first, and the light passes
 * then use up that mark. The cookie's mip bias and a shadow texture not kept in the cache are
 * handed back after the last pass.
 */
#include "Runtime/Camera/RenderLoops/DeferredLightDrawing.h"
#include <algorithm>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
struct LightPropertyNames
{
    int32_t lightPos = FastPropertyName::Init("_LightPos");
    int32_t lightDir = FastPropertyName::Init("_LightDir");
    int32_t lightColor = FastPropertyName::Init("_LightColor");
    int32_t lightAsQuad = FastPropertyName::Init("_LightAsQuad");
    int32_t srcBlend = FastPropertyName::Init("_SrcBlend");
    int32_t dstBlend = FastPropertyName::Init("_DstBlend");
};
const LightPropertyNames& Names()
{
    // Built on the first call instead of during static initialisation, so the names are registered
    // when the first light is drawn.
    static const LightPropertyNames names;
    return names;
}

void SetBuiltinMatrixByName(const char* name, const Matrix4x4f& value)
{
    // A name that is not a built-in matrix is ignored, and the device's parameters stay as they
    // are.
    int id = -1;
    if (FindBuiltinMatrix(name, &id) && id >= 0)
        GetGfxDevice().GetBuiltinParamValues().GetMatrix(id) = value;
}

// The light's shadow for its passes; the record says whether its texture goes back afterwards.
bool PrepareLightShadow(const DeferredLightDrawing& drawing, const VisibleLight& light, const DeferredLightRecord& source, ShadowLightRecord& shadow)
{
    // Returning false makes the caller switch the shadow keywords off. That happens with shadows
    // disabled by quality, with neither a cached map nor a job, and when no shadow texture comes
    // out of the rendering below.
    const int qualityShadows = GetQualityShadows();
    if (qualityShadows == 0 || (source.shadowJob == nullptr && source.cachedShadow == nullptr))
        return false;
    Camera& camera = *drawing.loop->camera;
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    GfxDevice& device = GetGfxDevice();
    const Light& lightObject = *light.light;
    shadow.light = &light;
    shadow.shadowJob = source.shadowJob;
    shadow.cachedShadow = const_cast<void*>(source.cachedShadow);
    float fadeDistance = 0.0f, fadeRadius = 0.0f;
    Vector4f fadeCenter;
    GetShadowFadeCenterAndType(camera, fadeCenter, fadeDistance, fadeRadius);
    CalculateLightShadowFade(camera, shadow.lightShadowData, lightObject.GetShadows().m_Strength, fadeDistance, fadeRadius);
    const bool stereo = camera.RendersInStereo();
    // A fresh map stays in the frame's cache only when leftover objects receive it (or the second
    // eye needs it); otherwise it goes back after this light.
    const bool keep = stereo || (drawing.leftoverReceivesShadows && !(light.lightType == kLightDirectional && !gGraphicsCaps.hasShadowCollectorPass));
    {
        // The inner block ends before the receiving side is set up, so the matrices changed while
        // drawing the shadow map are restored by then.
        SavedDeviceMatrices saved(device);
        device.ResetActiveRenderTargetFlags();
        ForwardLoop::RenderShadowMaps(shadow, camera, keep ? drawing.loop->shadowCache : nullptr, context);
    }
    if (shadow.shadowTexture == nullptr)
        return false;
    // Quality level 1 caps the light's shadow type: a light of type 2 is treated as type 1 there,
    // and keeps type 2 at higher levels.
    const int shadowType = qualityShadows == 1 ? std::min(lightObject.GetShadows().m_Type, 1) : lightObject.GetShadows().m_Type;
    SetShadowKeywords(context.keywords, light.lightType, shadowType, shadow.screenSpace, AreSoftShadowsEnabled());
    const Texture* texture = static_cast<const RenderTexture*>(shadow.shadowTexture);
    ForwardLoop::SetupShadowReceiving(light, texture->GetTextureID(), texture->GetDataWidth(), texture->GetDataHeight(), shadow.shadowMatrix,
                                      shadow.lightShadowData, context);
    return true;
}
} // namespace

LightPassStencil GetLightPassStencil(int mode, int passIndex, int layerMask)
{
    LightPassStencil stencil;
    // The layer bits enter the read mask but not the reference, so a pixel passes only where they
    // are zero. In mode 0 with layerMask 4 the mask is 132 and the reference 128: a stencil value
    // of 128 passes, while 132 fails and the light skips that pixel.
    stencil.readMask = (mode == 1 ? 192 : 128) | layerMask;
    stencil.reference = (mode == 1 || (mode == 2 && passIndex == 0)) ? 192 : 128;
    return stencil;
}

void RenderDeferredLight(const DeferredLightDrawing& drawing, const DeferredLightRecord& record)
{
    if (record.light == nullptr || record.light->light == nullptr || drawing.material == nullptr)
        return;
    const VisibleLight& light = *record.light;
    const Light& lightObject = *light.light;
    RenderLoop& loop = *drawing.loop;
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    const LightPropertyNames& names = Names();
    const int type = light.lightType;
    const int mode = GetDeferredLightmappingMode(lightObject, type);

    if (drawing.bindLightBuffer != nullptr)
        drawing.bindLightBuffer(drawing.user);
    // The lighting shaders pick their variant by the light's kind.
    lightObject.SetLightKeyword();
    SetBuiltinMatrixByName("_LightMatrix0", GetDeferredLightMatrix(lightObject, type));
    Texture* cookie = SetLightAttenuationTexture(lightObject, *drawing.material);
    if (cookie == nullptr)
    {
        // Neither the light nor the scene has a cookie: a white one leaves the spot light's shape
        // to its volume instead of blacking it out.
        static const int32_t lightTexture0 = FastPropertyName::Init("_LightTexture0");
        drawing.material->SetTexture(lightTexture0, GetWhiteTexture());
    }
    // The cookie is a shared texture, so its bias is remembered here and put back after the last
    // pass. The strongly negative value pulls sampling towards the sharpest mip level. A return
    // added in between would leave the bias changed for other users.
    const float cookieBias = cookie != nullptr ? cookie->GetMipMapBias() : 0.0f;
    if (cookie != nullptr)
        cookie->SetMipMapBias(-8.0f);

    // A volume crossing both clip planes would lose faces at either end, so its screen rectangle
    // is drawn instead. Directional lights have no volume at all.
    const bool asQuad = (light.intersectsNear != 0 && light.intersectsFar != 0) || type == kLightDirectional;
    if (context.properties != nullptr)
    {
        context.properties->SetFloat(names.lightAsQuad, asQuad ? 1.0f : 0.0f);
        // The position's fourth component is one over the squared range, so a range of 10 gives
        // 0.01. A range of zero or less counts as 1, which avoids dividing by zero.
        const float range = light.range > 0.0f ? light.range : 1.0f;
        context.properties->SetVector(names.lightPos, Vector4f(light.position, 1.0f / (range * range)));
        context.properties->SetVector(names.lightDir, Vector4f(lightObject.GetForwardDirection(), 0.0f));
        const ColorRGBAf& color = lightObject.GetFinalColor();
        context.properties->SetVector(names.lightColor, Vector4f(color.r, color.g, color.b, color.a));
    }
    static const int32_t attenuationName = FastPropertyName::Init("_LightTextureB0");
    drawing.material->SetTexture(attenuationName, GetAttenuationTexture());

    ShadowLightRecord shadow;
    const bool shadowed = PrepareLightShadow(drawing, light, record, shadow);
    // The keywords are global and would otherwise still hold the shadow settings of the light
    // drawn before.
    if (!shadowed)
        ResetShadowKeywords(context.keywords);
    if (shadowed && drawing.bindLightBuffer != nullptr)
        drawing.bindLightBuffer(drawing.user);

    const int layerMask = drawing.layerTable != nullptr ? GetLightStencilLayerMask(lightObject, drawing.layerTable) : 0;
    const bool volume = type == kLightSpot || type == kLightPoint;
    // Marking is limited to mode 0, which has a single pass: that pass zeroes the mark as it
    // draws, so a second one would find nothing. Crossing a clip plane would cut faces away and
    // upset the inversion count the mark depends on.
    const bool marked = mode == 0 && volume && light.intersectsNear == 0 && light.intersectsFar == 0;
    if (marked)
    {
        const ChannelBindingMap* markPass = MarkLightVolumeStencil(device, context, layerMask, 192);
        DrawLightVolume(loop, light, asQuad, markPass);
        // Marking turned colour writes off; they are put back before the light's own passes.
        RestoreColorWriteMask(device);
    }
    // The near plane cuts the volume but the far plane does not, so its back faces are drawn
    // instead of its front faces. A light drawn as a quad crosses both planes and does not count
    // as inside.
    const bool insideVolume = volume && light.intersectsNear != 0 && light.intersectsFar == 0;
    const float strength = lightObject.GetShadows().m_Strength;
    const Vector4f& fade = drawing.fade;
    for (int i = 0; i < GetLightPassCount(mode); ++i)
    {
        // The first pass gets the z and w fade terms in the shadow data and zeros in the lightmap
        // fade; a second pass gets them the other way round. The shadow data's x is one minus the
        // strength, so 0.75 gives 0.25.
        const bool firstFade = i == 0 || mode == 0;
        SetBuiltinVectorByName("orlen_LightmapFade", firstFade ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade);
        SetBuiltinVectorByName("_LightShadowData", firstFade ? Vector4f(1.0f - strength, fade.y, fade.z, fade.w)
                                                             : Vector4f(1.0f - strength, fade.y, 0.0f, 0.0f));
        if (drawing.setsBlendFactors)
        {
            // The factors have to be on the material before SetPass applies its state.
            drawing.material->SetFloat(names.srcBlend, drawing.hdr ? 1.0f : 2.0f);
            drawing.material->SetFloat(names.dstBlend, drawing.hdr ? 1.0f : 0.0f);
        }
        const ChannelBindingMap* pass = drawing.material->SetPass(drawing.passIndex);
        LightPassStencil stencil = GetLightPassStencil(mode, i, layerMask);
        stencil.marked = marked;
        // Set after SetPass, so that these stencil, cull and depth states are the ones in force
        // for the draw.
        SetLightPassStates(device, stencil, insideVolume);
        DrawLightVolume(loop, light, asQuad, pass);
    }

    // The passes above sample this texture, so it can go back to the pool only after the last of
    // them.
    if (shadow.releaseTexture && shadow.shadowTexture != nullptr)
        if (TempTexturePool* pool = GetTempTexturePool())
            pool->ReleaseTemporary(static_cast<RenderTexture*>(shadow.shadowTexture));
    if (cookie != nullptr)
        cookie->SetMipMapBias(cookieBias);
}
