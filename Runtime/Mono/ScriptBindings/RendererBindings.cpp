/*
 * Gives scripts access to a renderer's enabled state, material slots and sorting values. Each call
 * first resolves the wrapper through RendererOrThrow, so the code after it can rely on a real
 * renderer. Materials are stored in slots as instance-ID references, with 0 for an empty slot, and
 * go back to scripts as managed wrappers. Reading through the material and materials getters may
 * instantiate copies, while the shared getter returns what the slots hold.
 */
#include "Runtime/Mono/ScriptBindings/RendererBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

namespace
{
// Class-25 objects without the renderer base (the least-form sprite renderer) are refused.
Renderer& RendererOrThrow(ScriptingObjectArg<Renderer> self)
{
    Object* native = GetCachedPtrFromScriptingWrapper(self.wrapper);
    // The cast gives null both for a null pointer and for an object of another base, so the one
    // test below covers a null or destroyed wrapper and a wrong type.
    Renderer* renderer = dynamic_cast<Renderer*>(native);
    if (renderer == nullptr)
        RaiseNullReferenceExceptionForWrapper(self.wrapper);
    return *renderer;
}

void SetFirstRendererMaterial(Renderer& renderer, ScriptingObjectArg<Orlen::Material> material)
{
    // Slot 0 must exist before it is set, so a count of 0 becomes 1. Higher counts stay: with 3
    // slots, slots 1 and 2 keep their materials.
    renderer.SetMaterialCount(renderer.GetMaterialCount() < 2 ? 1 : renderer.GetMaterialCount());
    Orlen::Material* native = material.GetNative();
    renderer.SetMaterial(PPtr<Orlen::Material>(native != nullptr ? native->GetInstanceID() : 0), 0);
}
} // namespace

bool Renderer_Get_Custom_PropEnabled(ScriptingObjectArg<Renderer> self)
{
    return RendererOrThrow(self).GetEnabled();
}

void Renderer_Set_Custom_PropEnabled(ScriptingObjectArg<Renderer> self, bool value)
{
    RendererOrThrow(self).SetEnabled(value);
}

ScriptingObjectPtr Renderer_Get_Custom_PropMaterial(ScriptingObjectArg<Renderer> self)
{
    return GetOrCreateScriptingWrapper(RendererOrThrow(self).GetAndInstantiateMaterial(0, 0));
}

void Renderer_Set_Custom_PropMaterial(ScriptingObjectArg<Renderer> self, ScriptingObjectArg<Orlen::Material> material)
{
    SetFirstRendererMaterial(RendererOrThrow(self), material);
}

void Renderer_Set_Custom_PropSharedMaterial(ScriptingObjectArg<Renderer> self, ScriptingObjectArg<Orlen::Material> material)
{
    // Does the same as the material setter: neither one makes a copy, only the material getters
    // do.
    SetFirstRendererMaterial(RendererOrThrow(self), material);
}

ScriptingArrayPtr Renderer_Get_Custom_PropMaterials(ScriptingObjectArg<Renderer> self)
{
    Renderer& renderer = RendererOrThrow(self);
    const int count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewScriptingArray(GetManagedClassForClassID(Orlen::Material::kClassID), count);
    // Every slot is instantiated here, so reading the array can change which materials the
    // renderer uses.
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, GetOrCreateScriptingWrapper(renderer.GetAndInstantiateMaterial(i, 0)));
    return array;
}

ScriptingArrayPtr Renderer_Get_Custom_PropSharedMaterials(ScriptingObjectArg<Renderer> self)
{
    Renderer& renderer = RendererOrThrow(self);
    const int count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewScriptingArray(GetManagedClassForClassID(Orlen::Material::kClassID), count);
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, GetOrCreateScriptingWrapper(renderer.GetMaterial(i)));
    return array;
}

void Renderer_Set_Custom_PropSharedMaterials(ScriptingObjectArg<Renderer> self, ScriptingArrayPtr materials)
{
    Renderer& renderer = RendererOrThrow(self);
    // Checked after self is resolved, so a bad renderer is reported ahead of a null array, and
    // before the slot count is touched.
    if (materials == nullptr)
        RaiseNullReferenceException("material array is null");
    const int count = GetScriptingArrayLength(materials);
    // The slot count follows the array's length, and is set first so that each index below has its
    // slot.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
    {
        ScriptingObjectPtr element = *GetScriptingArrayObjectElementPtr(materials, i);
        const int instanceID = element != nullptr ? GetInstanceIDFromScriptingWrapper(element) : 0;
        // An ID counts only while its object is in the instance map. For an array of a loaded
        // material, null and an unloaded one, the slots become that material's ID, 0 and 0.
        const bool loaded = instanceID != 0 && FindInstanceIDInMap(instanceID) != nullptr;
        renderer.SetMaterial(PPtr<Orlen::Material>(loaded ? instanceID : 0), i);
    }
}

int32_t Renderer_Get_Custom_PropSortingLayerID(ScriptingObjectArg<Renderer> self)
{
    return RendererOrThrow(self).GetSortingLayerID();
}

int32_t Renderer_Get_Custom_PropSortingOrder(ScriptingObjectArg<Renderer> self)
{
    return RendererOrThrow(self).GetSortingOrder();
}
