/*
 * Feeds the static and dynamic lightmap scale-offsets to the device's built-in parameters and to
 * the batch's pending properties before a renderer is drawn. A lightmapped renderer gets its own
 * pair on every call, while a run of renderers without lightmaps shares one identity write,
 * remembered in m_IdentitySet. Queued draws are flushed before either kind of write, so they keep
 * the values they were queued under.
 */
#include "Runtime/Camera/RenderLoops/LightmapSTSetter.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

namespace
{
// 0xFFFE and 0xFFFF both mean no lightmap, so the highest usable index is 0xFFFD.
constexpr uint16_t kFirstNoLightmapIndex = 0xFFFE;

struct LightmapSTNames
{
    int32_t st = FastPropertyName::Init("orlen_LightmapST");
    int32_t dynamicST = FastPropertyName::Init("orlen_DynamicLightmapST");
    int builtinST = GetBuiltinVectorID("orlen_LightmapST");
    int builtinDynamicST = GetBuiltinVectorID("orlen_DynamicLightmapST");
};

const LightmapSTNames& GetLightmapSTNames()
{
    // The names are looked up once, on first use.
    static const LightmapSTNames names;
    return names;
}
} // namespace

bool RendererHasLightmap(const BaseRenderer& renderer)
{
    return renderer.GetLightmapIndex() < kFirstNoLightmapIndex || renderer.GetLightmapIndexDynamic() < kFirstNoLightmapIndex;
}

LightmapSTSetter::LightmapSTSetter(LightmapSTBatch& batch, Pipeform::GlobalShaderState& shaderState) : m_Batch(batch), m_ShaderState(shaderState)
{
    SetIdentity();
}

// Does not flush by itself: both callers do so first, or queued draws would pick up the new
// values.
void LightmapSTSetter::Write(const float st[4], const float dynamicST[4])
{
    const LightmapSTNames& names = GetLightmapSTNames();
    BuiltinParamBlock& block = GetGfxDevice().GetBuiltinParamValues();
    // A negative index skips the device write only; the batch properties below get the value
    // either way.
    if (names.builtinST >= 0)
        block.GetVector(names.builtinST) = Vector4f(st[0], st[1], st[2], st[3]);
    if (names.builtinDynamicST >= 0)
        block.GetVector(names.builtinDynamicST) = Vector4f(dynamicST[0], dynamicST[1], dynamicST[2], dynamicST[3]);
    // Set, not appended: a batch that has not applied its pending block yet keeps one value each.
    ShaderPropertyBlock& properties = m_Batch.GetPendingProperties();
    properties.SetVector(names.st, st);
    properties.SetVector(names.dynamicST, dynamicST);
}

void LightmapSTSetter::SetIdentity()
{
    if (m_Batch.HasQueuedDraws())
        m_Batch.Flush();
    const float identity[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    Write(identity, identity);
    m_IdentitySet = true;
}

void LightmapSTSetter::SetForRenderer(const BaseRenderer& renderer, bool forceIdentity)
{
    // One lightmap of either kind is enough for both vectors to come from the renderer. They are
    // not compared with the previous renderer's, so two neighbours with equal scale-offsets still
    // cost a flush.
    if (!forceIdentity && RendererHasLightmap(renderer))
    {
        if (m_Batch.HasQueuedDraws())
            m_Batch.Flush();
        const Vector4f& st = renderer.GetLightmapST();
        const Vector4f& dynamicST = renderer.GetLightmapSTDynamic();
        const float a[4] = {st.x, st.y, st.z, st.w};
        const float b[4] = {dynamicST.x, dynamicST.y, dynamicST.z, dynamicST.w};
        Write(a, b);
        m_IdentitySet = false;
        return;
    }
    if (!m_IdentitySet)
        SetIdentity();
}
