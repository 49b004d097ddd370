#pragma once
#include <cstdint>
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Shaders/Materials/Material.h"

// The internal calls of the managed Renderer. A null or destroyed `this`, or one that is not a
// renderer built on the renderer base, raises NullReferenceException.
bool Renderer_Get_Custom_PropEnabled(ScriptingObjectArg<Renderer> self);
void Renderer_Set_Custom_PropEnabled(ScriptingObjectArg<Renderer> self, bool value);
// The renderer's own copy of slot 0 (made on first read, " (Instance)" appended to its name).
ScriptingObjectPtr Renderer_Get_Custom_PropMaterial(ScriptingObjectArg<Renderer> self);
// One slot unless there were more, slot 0 set to the material (0 for null).
void Renderer_Set_Custom_PropMaterial(ScriptingObjectArg<Renderer> self, ScriptingObjectArg<Orlen::Material> material);
void Renderer_Set_Custom_PropSharedMaterial(ScriptingObjectArg<Renderer> self, ScriptingObjectArg<Orlen::Material> material);
ScriptingArrayPtr Renderer_Get_Custom_PropMaterials(ScriptingObjectArg<Renderer> self);
// A null array raises NullReferenceException "material array is null"; elements that are not
// loaded objects leave their slot empty.
// The slots' materials as they stand, none instantiated; null for an empty or missing slot.
ScriptingArrayPtr Renderer_Get_Custom_PropSharedMaterials(ScriptingObjectArg<Renderer> self);
void Renderer_Set_Custom_PropSharedMaterials(ScriptingObjectArg<Renderer> self, ScriptingArrayPtr materials);
int32_t Renderer_Get_Custom_PropSortingLayerID(ScriptingObjectArg<Renderer> self);
int32_t Renderer_Get_Custom_PropSortingOrder(ScriptingObjectArg<Renderer> self);
