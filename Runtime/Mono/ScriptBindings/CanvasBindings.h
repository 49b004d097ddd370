/*
 * Declares the native entry points through which scripts read and drive canvases, canvas groups
 * and canvas renderers, convert UI vertex streams and use the rectangle helpers. Component calls
 * take the managed receiver wrapped with its native type, while the stream conversions take the
 * scripts' lists as bare managed objects. Numbers, flags and small structs cross directly, and
 * objects travel back to scripts as managed references, never as native pointers. The header holds
 * no state: what a setter changes lives in the component behind the receiver, so a renderer is set
 * up through several separate calls.
 */
#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"

// The internal calls of the managed Canvas, CanvasGroup and CanvasRenderer. A receiver whose
// component is gone raises NullReferenceException before anything else; other object arguments
// that are null or dead count as none. Main thread.
int32_t Canvas_Get_Custom_PropRenderMode(ScriptingObjectArg<UI::Canvas> self);
// The mode crosses as a bare integer in both directions, so the managed enum and the native one
// must agree on their numbers. The signature itself does not keep out a number that names no mode.
void Canvas_Set_Custom_PropRenderMode(ScriptingObjectArg<UI::Canvas> self, int32_t mode);
bool Canvas_Get_Custom_PropIsRootCanvas(ScriptingObjectArg<UI::Canvas> self);
// Hands back the managed camera object, whereas the setter takes the camera wrapped like a
// receiver. Clearing the camera therefore needs no call of its own: passing null to the setter
// means no camera.
ScriptingObjectPtr Canvas_Get_Custom_PropWorldCamera(ScriptingObjectArg<UI::Canvas> self);
void Canvas_Set_Custom_PropWorldCamera(ScriptingObjectArg<UI::Canvas> self, ScriptingObjectArg<Camera> camera);
float Canvas_Get_Custom_PropScaleFactor(ScriptingObjectArg<UI::Canvas> self);
void Canvas_Set_Custom_PropScaleFactor(ScriptingObjectArg<UI::Canvas> self, float scale);
float Canvas_Get_Custom_PropReferencePixelsPerUnit(ScriptingObjectArg<UI::Canvas> self);
void Canvas_Set_Custom_PropReferencePixelsPerUnit(ScriptingObjectArg<UI::Canvas> self, float pixelsPerUnit);
bool Canvas_Get_Custom_PropPixelPerfect(ScriptingObjectArg<UI::Canvas> self);
void Canvas_Set_Custom_PropPixelPerfect(ScriptingObjectArg<UI::Canvas> self, bool pixelPerfect);
// Read-only for scripts, unlike the sorting order below, which has both a getter and a setter.
int32_t Canvas_Get_Custom_PropRenderOrder(ScriptingObjectArg<UI::Canvas> self);
bool Canvas_Get_Custom_PropOverrideSorting(ScriptingObjectArg<UI::Canvas> self);
// The override flag, the sorting order and the sorting layer are set by separate calls. A script
// that changes more than one of them passes through the states in between, as no call here sets
// them together.
void Canvas_Set_Custom_PropOverrideSorting(ScriptingObjectArg<UI::Canvas> self, bool overrideSorting);
int32_t Canvas_Get_Custom_PropSortingOrder(ScriptingObjectArg<UI::Canvas> self);
void Canvas_Set_Custom_PropSortingOrder(ScriptingObjectArg<UI::Canvas> self, int32_t order);
// The layer crosses as its integer ID, not as a name or a position in a list.
int32_t Canvas_Get_Custom_PropSortingLayerID(ScriptingObjectArg<UI::Canvas> self);
void Canvas_Set_Custom_PropSortingLayerID(ScriptingObjectArg<UI::Canvas> self, int32_t layerID);
// Takes no receiver, so the null check that guards the component calls does not apply here.
ScriptingObjectPtr Canvas_CUSTOM_GetDefaultCanvasMaterial();

// Each group property has its own getter and setter, so changing one flag never requires a script
// to send the others again.
float CanvasGroup_Get_Custom_PropAlpha(ScriptingObjectArg<UI::CanvasGroup> self);
void CanvasGroup_Set_Custom_PropAlpha(ScriptingObjectArg<UI::CanvasGroup> self, float alpha);
bool CanvasGroup_Get_Custom_PropInteractable(ScriptingObjectArg<UI::CanvasGroup> self);
void CanvasGroup_Set_Custom_PropInteractable(ScriptingObjectArg<UI::CanvasGroup> self, bool value);
void CanvasGroup_Set_Custom_PropBlocksRaycasts(ScriptingObjectArg<UI::CanvasGroup> self, bool value);
void CanvasGroup_Set_Custom_PropIgnoreParentGroups(ScriptingObjectArg<UI::CanvasGroup> self, bool value);
bool CanvasGroup_Get_Custom_PropBlocksRaycasts(ScriptingObjectArg<UI::CanvasGroup> self);
bool CanvasGroup_Get_Custom_PropIgnoreParentGroups(ScriptingObjectArg<UI::CanvasGroup> self);

// The colour comes in by const reference and goes out by value in the getter. The managed
// declarations must use the same convention for each, or the struct would be read from the wrong
// place.
void CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor(ScriptingObjectArg<UI::CanvasRenderer> self, const ColorRGBAf& color);
ColorRGBAf CanvasRenderer_CUSTOM_GetColor(ScriptingObjectArg<UI::CanvasRenderer> self);
// The rectangle is part of the enabling call, so clipping cannot be switched on without one.
// Switching it off is a separate call that needs only the renderer.
void CanvasRenderer_CUSTOM_INTERNAL_CALL_EnableRectClipping(ScriptingObjectArg<UI::CanvasRenderer> self, const Rectf& rect);
void CanvasRenderer_CUSTOM_DisableRectClipping(ScriptingObjectArg<UI::CanvasRenderer> self);
// Write-only here: scripts can set the flag but have no matching call to read it back.
void CanvasRenderer_Set_Custom_PropHasPopInstruction(ScriptingObjectArg<UI::CanvasRenderer> self, bool hasPop);
int32_t CanvasRenderer_Get_Custom_PropMaterialCount(ScriptingObjectArg<UI::CanvasRenderer> self);
// The number of materials and the materials themselves are set apart: this call gives the count,
// and SetMaterial then fills one index at a time. Both numbers are signed, so the types alone do
// not exclude a negative one.
void CanvasRenderer_Set_Custom_PropMaterialCount(ScriptingObjectArg<UI::CanvasRenderer> self, int32_t count);
void CanvasRenderer_CUSTOM_SetMaterial(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Orlen::Material> material, int32_t index);
// Mirrors the count and indexed setter of the ordinary materials, but with no getter for the
// count. The two sets have separate calls, so an index given to SetPopMaterial is not one for
// SetMaterial.
void CanvasRenderer_Set_Custom_PropPopMaterialCount(ScriptingObjectArg<UI::CanvasRenderer> self, int32_t count);
void CanvasRenderer_CUSTOM_SetPopMaterial(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Orlen::Material> material, int32_t index);
// Takes no index, unlike the material setters: the texture is given for the renderer and not for
// one material.
void CanvasRenderer_CUSTOM_SetTexture(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Texture> texture);
void CanvasRenderer_CUSTOM_SetMesh(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Mesh> mesh);
void CanvasRenderer_CUSTOM_Clear(ScriptingObjectArg<UI::CanvasRenderer> self);
// Scripts can both read and write the cull flag, while the absolute depth and the moved flag that
// follow can only be read.
bool CanvasRenderer_Get_Custom_PropCull(ScriptingObjectArg<UI::CanvasRenderer> self);
void CanvasRenderer_Set_Custom_PropCull(ScriptingObjectArg<UI::CanvasRenderer> self, bool cull);
int32_t CanvasRenderer_Get_Custom_PropAbsoluteDepth(ScriptingObjectArg<UI::CanvasRenderer> self);
bool CanvasRenderer_Get_Custom_PropHasMoved(ScriptingObjectArg<UI::CanvasRenderer> self);
// The result is the managed canvas object, ready for a script to use as the receiver of the canvas
// calls above.
ScriptingObjectPtr CanvasRenderer_CUSTOM_FindNearestCanvas(ScriptingObjectArg<UI::CanvasRenderer> self);

// The vertex-stream conversions over the scripts' generic lists (static calls).
void CanvasRenderer_CUSTOM_SplitUIVertexStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                        ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
                                                        ScriptingObjectPtr tangents);
// Needs just the vertex list and the list for the indices. The channel lists belong to the other
// split call, so a script that wants channels and indices makes both calls.
void CanvasRenderer_CUSTOM_SplitIndiciesStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr indices);
// Every index must name an element of every channel list: an index outside one raises
// ArgumentException and leaves the vertex list as it was.
void CanvasRenderer_CUSTOM_CreateUIVertexStreamInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                        ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
                                                        ScriptingObjectPtr tangents, ScriptingObjectPtr indices);

// The rectangle utilities (static calls; null objects count as none).
bool RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObjectArg<RectTransform> rect, const Vector2f& screenPoint,
                                                                           ScriptingObjectArg<Camera> camera);
// The adjusted point is delivered through the last argument and not as a return value, so the
// caller must supply storage for it. The element may be a plain Transform, while the rectangle
// calls around it ask for a RectTransform.
void RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint(const Vector2f& point, ScriptingObjectArg<Transform> elementTransform,
                                                                ScriptingObjectArg<UI::Canvas> canvas, Vector2f& output);
// Returns the rectangle by value, unlike PixelAdjustPoint, which writes to its output argument.
Rectf RectTransformUtility_CUSTOM_PixelAdjustRect(ScriptingObjectArg<RectTransform> rectTransform, ScriptingObjectArg<UI::Canvas> canvas);
