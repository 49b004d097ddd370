/*
 * Makes the deferred loops' built-in materials on demand and keeps each in a global slot until
 * they are all destroyed together. Three getters share one helper that takes the settings field,
 * the slot and the minimum pass count; the depth-normals combiner looks its shader up by name
 * instead.
 */
#include "Runtime/Camera/RenderLoops/DeferredMaterials.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"

namespace
{
// Built-in materials are hidden and never saved.
constexpr uint32_t kBuiltinMaterialHideFlags = 61;

Orlen::Material* gDeferredShading = nullptr;
Orlen::Material* gDeferredReflections = nullptr;
Orlen::Material* gLegacyDeferred = nullptr;
Orlen::Material* gCombineDepthNormals = nullptr;

// The slot goes by reference to GetBuiltinShaderMaterial. Without graphics settings the answer is
// whatever the slot already holds, which may be null.
Orlen::Material* FromSettings(BuiltinShaderSettings GraphicsSettings::*field, Orlen::Material*& slot, int minimumPassCount)
{
    if (GraphicsSettings* settings = GetGraphicsSettings())
        GetBuiltinShaderMaterial(settings->*field, slot, minimumPassCount);
    return slot;
}

// Takes the pointer by reference so the slot ends up null and no later getter answers a destroyed
// material.
void Destroy(Orlen::Material*& material)
{
    if (material != nullptr)
        DestroyObject(material);
    material = nullptr;
}
} // namespace

Orlen::Material* GetDeferredShadingMaterial() { return FromSettings(&GraphicsSettings::m_Deferred, gDeferredShading, 2); }

Orlen::Material* GetDeferredReflectionsMaterial() { return FromSettings(&GraphicsSettings::m_DeferredReflections, gDeferredReflections, 1); }

Orlen::Material* GetLegacyDeferredLightingMaterial() { return FromSettings(&GraphicsSettings::m_LegacyDeferred, gLegacyDeferred, 2); }

Orlen::Material* GetCombineDepthNormalsMaterial()
{
    // A failed shader lookup leaves the slot null, so the next call tries again.
    if (gCombineDepthNormals == nullptr)
    {
        const ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-CombineDepthNormals") : nullptr;
        if (shader != nullptr)
            gCombineDepthNormals = Orlen::Material::CreateMaterial(shader, kBuiltinMaterialHideFlags);
    }
    return gCombineDepthNormals;
}

void ReleaseDeferredMaterials()
{
    Destroy(gDeferredShading);
    Destroy(gDeferredReflections);
    Destroy(gLegacyDeferred);
    Destroy(gCombineDepthNormals);
}
