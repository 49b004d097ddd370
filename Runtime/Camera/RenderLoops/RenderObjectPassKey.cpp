/*
 * Builds and compares the key that decides whether two render-loop entries can share device state.
 * An entry's fields are gathered into a source struct, which the two-argument builder turns into a
 * key. Comparison tests the five identities first and leaves the fade for last, through a function
 * that can also be called alone.
 */
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include <cmath>
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Graphics/Renderers/CullResults.h"

namespace
{
int FadeSign(float fade)
{
    return fade > 0.0f ? 1 : (fade < 0.0f ? -1 : 0);
}
} // namespace

bool RenderObjectPassKey::Differs(const RenderObjectPassKey& a, const RenderObjectPassKey& b)
{
    if (a.material != b.material || a.shader != b.shader || a.subShaderAndMirror != b.subShaderAndMirror ||
        a.propertyBlockID != b.propertyBlockID || a.lightmapIndex != b.lightmapIndex)
        return true;
    return LODFadesDiffer(a.lodFade, b.lodFade);
}

bool LODFadesDiffer(float a, float b)
{
    if (FadeSign(a) != FadeSign(b))
        return true;
    if (a < 0.0f)
        return std::fabs(a - b) > 1e-6f;
    // Fades of 0.50 and 0.56 both floor to step 8 and match, while 0.57 gives 9.12, step 9, and
    // differs.
    return std::floor(16.0f * a) != std::floor(16.0f * b);
}

void MakeRenderObjectPassKey(RenderObjectPassKey& key, const RenderObjectPassKeySource& entry)
{
    key.material = entry.material;
    key.shader = entry.shader;
    key.propertyBlockID = entry.propertyBlockID;
    // The mask keeps the low 16 bits, so no key built here equals the 0xFFFFFFFF of a default one.
    key.subShaderAndMirror = entry.subShaderIndex & (kRenderObjectSubShaderMask | kRenderObjectMirroredBit);
    key.lightmapIndex = entry.lightmapIndex;
    key.lodFade = entry.lodFade;
}

RenderObjectPassKey MakeRenderObjectPassKey(const RenderObjectData& object)
{
    const VisibleNode& node = *object.visibleNode;
    RenderObjectPassKeySource source;
    source.material = object.material;
    source.shader = object.shader;
    source.propertyBlockID = PropertyBlockIdentity(node.renderer->GetCustomProperties());
    source.subShaderIndex = object.subShaderIndex;
    source.lightmapIndex = object.lightmapIndex;
    source.lodFade = node.lodFade;
    RenderObjectPassKey key;
    MakeRenderObjectPassKey(key, source);
    return key;
}

uint32_t PropertyBlockIdentity(const ShaderPropertyBlock* block)
{
    return block != nullptr ? block->GetHash() : 0;
}
