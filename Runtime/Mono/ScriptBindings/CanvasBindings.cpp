/*
 * Connects the managed canvas, canvas group, canvas renderer and rectangle utility classes to
 * their native UI counterparts. Most calls resolve their object, raise if it is gone, and forward
 * one value; object arguments such as cameras, materials and meshes are read without raising, so
 * null reaches the native setter. The larger part of the work is the vertex stream conversion: one
 * pair of calls splits a list of UI vertices into separate channel lists and an index list, and a
 * third joins such lists back into whole vertices. Those calls work on managed lists alone and
 * touch no renderer.
 */
#include "Runtime/Mono/ScriptBindings/CanvasBindings.h"
#include <algorithm>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingLists.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/TextRendering/TextGeneratorTypes.h"
#include "Runtime/UI/CanvasRegistry.h"
#include "Runtime/UI/RectTransformUtility.h"

int32_t Canvas_Get_Custom_PropRenderMode(ScriptingObjectArg<UI::Canvas> self) { return self.GetNativeOrThrow()->GetRenderMode(); }
// Overlays draw in sorting order among themselves: a canvas that changes mode takes its place.
void Canvas_Set_Custom_PropRenderMode(ScriptingObjectArg<UI::Canvas> self, int32_t mode)
{
    UI::Canvas* canvas = self.GetNativeOrThrow();
    canvas->SetRenderMode(mode);
    // The sort comes after the mode is stored, so that it sees the new value. Without a registry
    // there is no order to update, and the mode change still stands.
    if (UI::CanvasRegistry* registry = UI::GetCanvasRegistryPtr())
        registry->SortCanvases();
}
bool Canvas_Get_Custom_PropIsRootCanvas(ScriptingObjectArg<UI::Canvas> self) { return self.GetNativeOrThrow()->IsRoot(); }
ScriptingObjectPtr Canvas_Get_Custom_PropWorldCamera(ScriptingObjectArg<UI::Canvas> self)
{
    // The canvas holds a reference to its camera and not a pointer, so it is resolved at each
    // read.
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetWorldCamera().Resolve());
}
void Canvas_Set_Custom_PropWorldCamera(ScriptingObjectArg<UI::Canvas> self, ScriptingObjectArg<Camera> camera)
{
    // A null or destroyed camera is stored as a reference made from a null pointer, so this setter
    // can also clear the camera.
    self.GetNativeOrThrow()->SetWorldCamera(PPtr<Camera>(camera.GetNative()));
}
float Canvas_Get_Custom_PropScaleFactor(ScriptingObjectArg<UI::Canvas> self) { return self.GetNativeOrThrow()->GetScaleFactor(); }
void Canvas_Set_Custom_PropScaleFactor(ScriptingObjectArg<UI::Canvas> self, float scale) { self.GetNativeOrThrow()->SetScaleFactor(scale); }
float Canvas_Get_Custom_PropReferencePixelsPerUnit(ScriptingObjectArg<UI::Canvas> self)
{
    return self.GetNativeOrThrow()->GetReferencePixelsPerUnit();
}
void Canvas_Set_Custom_PropReferencePixelsPerUnit(ScriptingObjectArg<UI::Canvas> self, float pixelsPerUnit)
{
    self.GetNativeOrThrow()->SetReferencePixelsPerUnit(pixelsPerUnit);
}
bool Canvas_Get_Custom_PropPixelPerfect(ScriptingObjectArg<UI::Canvas> self) { return self.GetNativeOrThrow()->GetPixelPerfect(); }
void Canvas_Set_Custom_PropPixelPerfect(ScriptingObjectArg<UI::Canvas> self, bool pixelPerfect)
{
    self.GetNativeOrThrow()->SetPixelPerfect(pixelPerfect);
}
int32_t Canvas_Get_Custom_PropRenderOrder(ScriptingObjectArg<UI::Canvas> self) { return self.GetNativeOrThrow()->GetRenderOrder(); }
bool Canvas_Get_Custom_PropOverrideSorting(ScriptingObjectArg<UI::Canvas> self) { return self.GetNativeOrThrow()->GetOverrideSorting(); }
void Canvas_Set_Custom_PropOverrideSorting(ScriptingObjectArg<UI::Canvas> self, bool overrideSorting)
{
    self.GetNativeOrThrow()->SetOverrideSorting(overrideSorting);
}
// The order is stored in 16 bits.
int32_t Canvas_Get_Custom_PropSortingOrder(ScriptingObjectArg<UI::Canvas> self)
{
    // The same narrowing as in the setter, so the value read back is within -32768 to 32767
    // whatever width the native getter returns.
    return static_cast<int16_t>(self.GetNativeOrThrow()->GetSortingOrder());
}
void Canvas_Set_Custom_PropSortingOrder(ScriptingObjectArg<UI::Canvas> self, int32_t order)
{
    // Values outside 16 bits wrap and are not clamped: 40000 is stored as -25536 and 70000 as
    // 4464. Scripts that need a high order must stay at or below 32767.
    self.GetNativeOrThrow()->SetSortingOrder(static_cast<int16_t>(order));
}
int32_t Canvas_Get_Custom_PropSortingLayerID(ScriptingObjectArg<UI::Canvas> self) { return self.GetNativeOrThrow()->GetSortingLayerID(); }
void Canvas_Set_Custom_PropSortingLayerID(ScriptingObjectArg<UI::Canvas> self, int32_t layerID)
{
    self.GetNativeOrThrow()->SetSortingLayerID(layerID);
}
// Takes no canvas: the default material comes from a static function and is the same request
// whichever canvas a script has at hand.
ScriptingObjectPtr Canvas_CUSTOM_GetDefaultCanvasMaterial() { return GetOrCreateScriptingWrapper(UI::Canvas::GetDefaultCanvasMaterial()); }

float CanvasGroup_Get_Custom_PropAlpha(ScriptingObjectArg<UI::CanvasGroup> self) { return self.GetNativeOrThrow()->GetAlpha(); }
void CanvasGroup_Set_Custom_PropAlpha(ScriptingObjectArg<UI::CanvasGroup> self, float alpha) { self.GetNativeOrThrow()->SetAlpha(alpha); }
bool CanvasGroup_Get_Custom_PropInteractable(ScriptingObjectArg<UI::CanvasGroup> self) { return self.GetNativeOrThrow()->GetInteractable(); }
void CanvasGroup_Set_Custom_PropInteractable(ScriptingObjectArg<UI::CanvasGroup> self, bool value) { self.GetNativeOrThrow()->SetInteractable(value); }
void CanvasGroup_Set_Custom_PropBlocksRaycasts(ScriptingObjectArg<UI::CanvasGroup> self, bool value) { self.GetNativeOrThrow()->SetBlocksRaycasts(value); }
void CanvasGroup_Set_Custom_PropIgnoreParentGroups(ScriptingObjectArg<UI::CanvasGroup> self, bool value)
{
    self.GetNativeOrThrow()->SetIgnoreParentGroups(value);
}
bool CanvasGroup_Get_Custom_PropBlocksRaycasts(ScriptingObjectArg<UI::CanvasGroup> self) { return self.GetNativeOrThrow()->GetBlocksRaycasts(); }
bool CanvasGroup_Get_Custom_PropIgnoreParentGroups(ScriptingObjectArg<UI::CanvasGroup> self)
{
    return self.GetNativeOrThrow()->GetIgnoreParentGroups();
}

void CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor(ScriptingObjectArg<UI::CanvasRenderer> self, const ColorRGBAf& color)
{
    self.GetNativeOrThrow()->SetColor(color);
}
ColorRGBAf CanvasRenderer_CUSTOM_GetColor(ScriptingObjectArg<UI::CanvasRenderer> self) { return self.GetNativeOrThrow()->GetColor(); }
void CanvasRenderer_CUSTOM_INTERNAL_CALL_EnableRectClipping(ScriptingObjectArg<UI::CanvasRenderer> self, const Rectf& rect)
{
    self.GetNativeOrThrow()->EnableRectClipping(rect);
}
void CanvasRenderer_CUSTOM_DisableRectClipping(ScriptingObjectArg<UI::CanvasRenderer> self) { self.GetNativeOrThrow()->DisableRectClipping(); }
void CanvasRenderer_Set_Custom_PropHasPopInstruction(ScriptingObjectArg<UI::CanvasRenderer> self, bool hasPop)
{
    self.GetNativeOrThrow()->SetHasPopInstruction(hasPop);
}
int32_t CanvasRenderer_Get_Custom_PropMaterialCount(ScriptingObjectArg<UI::CanvasRenderer> self) { return self.GetNativeOrThrow()->GetMaterialCount(); }
void CanvasRenderer_Set_Custom_PropMaterialCount(ScriptingObjectArg<UI::CanvasRenderer> self, int32_t count)
{
    self.GetNativeOrThrow()->SetMaterialCount(count);
}
void CanvasRenderer_CUSTOM_SetMaterial(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Orlen::Material> material, int32_t index)
{
    // A null or destroyed material is handed on as null for that slot. The pop materials below
    // have a count and setter of their own, apart from these.
    self.GetNativeOrThrow()->SetMaterial(material.GetNative(), index);
}
void CanvasRenderer_Set_Custom_PropPopMaterialCount(ScriptingObjectArg<UI::CanvasRenderer> self, int32_t count)
{
    self.GetNativeOrThrow()->SetPopMaterialCount(count);
}
void CanvasRenderer_CUSTOM_SetPopMaterial(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Orlen::Material> material, int32_t index)
{
    self.GetNativeOrThrow()->SetPopMaterial(material.GetNative(), index);
}
void CanvasRenderer_CUSTOM_SetTexture(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Texture> texture)
{
    self.GetNativeOrThrow()->SetTexture(texture.GetNative());
}
void CanvasRenderer_CUSTOM_SetMesh(ScriptingObjectArg<UI::CanvasRenderer> self, ScriptingObjectArg<Mesh> mesh)
{
    self.GetNativeOrThrow()->SetMesh(mesh.GetNative());
}
void CanvasRenderer_CUSTOM_Clear(ScriptingObjectArg<UI::CanvasRenderer> self) { self.GetNativeOrThrow()->Clear(); }
bool CanvasRenderer_Get_Custom_PropCull(ScriptingObjectArg<UI::CanvasRenderer> self) { return self.GetNativeOrThrow()->GetCull(); }
void CanvasRenderer_Set_Custom_PropCull(ScriptingObjectArg<UI::CanvasRenderer> self, bool cull) { self.GetNativeOrThrow()->SetCull(cull); }
int32_t CanvasRenderer_Get_Custom_PropAbsoluteDepth(ScriptingObjectArg<UI::CanvasRenderer> self)
{
    return self.GetNativeOrThrow()->GetAbsoluteDepth();
}
bool CanvasRenderer_Get_Custom_PropHasMoved(ScriptingObjectArg<UI::CanvasRenderer> self) { return self.GetNativeOrThrow()->HasMoved(); }
ScriptingObjectPtr CanvasRenderer_CUSTOM_FindNearestCanvas(ScriptingObjectArg<UI::CanvasRenderer> self)
{
    UI::Canvas* canvas = self.GetNativeOrThrow()->FindNearestCanvas();
    // A renderer with no canvas to find gives the script null, not an exception.
    return canvas != nullptr ? GetOrCreateScriptingWrapper(canvas) : nullptr;
}

namespace
{
// One channel of every vertex, copied out and put into the channel's list.
template<class T, class Channel>
void FillChannel(const UIVertex* vertices, uint32_t count, ScriptingObjectPtr list, ScriptingClassPtr elementClass, Channel channel)
{
    // A script may leave out channels it doesn't need: a null list is skipped and the others are
    // still filled.
    if (list == nullptr)
        return;
    // The vertices are interleaved, while the list is filled from one tightly packed block of T,
    // so the channel has to be gathered first. The buffer is temporary and is released when the
    // function returns.
    dynamic_array<T> values(kMemTempAlloc);
    // The storage starts uninitialised; the loop below writes all count entries before the buffer
    // is read.
    values.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = channel(vertices[i]);
    // The element class and sizeof(T) must describe the same type, because the values are passed
    // as raw memory. A new channel needs a managed class whose layout matches T.
    FillScriptingList(list, elementClass, sizeof(T), values.data(), count);
}
} // namespace

void CanvasRenderer_CUSTOM_SplitUIVertexStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                        ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
                                                        ScriptingObjectPtr tangents)
{
    // The source list is read once, and its pointer and count serve all six channels. The filled
    // lists therefore have equal lengths, with entry i of each taken from vertex i. No indices are
    // produced here; SplitIndiciesStreamsInternal makes those separately.
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    const ScriptingListView source = ReadScriptingList(verts);
    const UIVertex* vertices = ScriptingListElements<UIVertex>(source);
    const uint32_t count = source.count;
    FillChannel<Vector3f>(vertices, count, positions, classes.vector3, [](const UIVertex& v) { return v.position; });
    FillChannel<Vector3f>(vertices, count, normals, classes.vector3, [](const UIVertex& v) { return v.normal; });
    FillChannel<ColorRGBA32>(vertices, count, colors, classes.color32, [](const UIVertex& v) { return v.color; });
    FillChannel<Vector2f>(vertices, count, uv0s, classes.vector2, [](const UIVertex& v) { return v.uv0; });
    FillChannel<Vector2f>(vertices, count, uv1s, classes.vector2, [](const UIVertex& v) { return v.uv1; });
    // The native vertex keeps its tangent as four plain floats, so it is repacked as a Vector4f to
    // match the managed element class.
    FillChannel<Vector4f>(vertices, count, tangents, classes.vector4,
                          [](const UIVertex& v) { return Vector4f(v.tangent[0], v.tangent[1], v.tangent[2], v.tangent[3]); });
}

// Produces the index list that goes with the split channels. Since the split keeps one entry per
// vertex and merges no duplicates, the indices simply count up: six vertices give 0, 1, 2, 3, 4,
// 5. Feeding them with the channels to CreateUIVertexStreamInternal gives the vertices back in
// their original order.
void CanvasRenderer_CUSTOM_SplitIndiciesStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr indices)
{
    if (indices == nullptr)
        return;
    // Only the length of the vertex list matters here; its contents are not read.
    const uint32_t count = ReadScriptingList(verts).count;
    dynamic_array<int32_t> values(kMemTempAlloc);
    values.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = static_cast<int32_t>(i);
    FillScriptingList(indices, GetCommonScriptingClasses().int32, sizeof(int32_t), values.data(), count);
}

// Joins the channels into whole vertices, one for each index, so shared corners are repeated. A
// quad with four entries per channel and the indices 0, 1, 2, 2, 3, 0 becomes six vertices, the
// third and fourth being equal. The order of work is check, build, then fill the destination list,
// so a bad index leaves that list as it was.
void CanvasRenderer_CUSTOM_CreateUIVertexStreamInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                        ScriptingObjectPtr uv0s, ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
                                                        ScriptingObjectPtr tangents, ScriptingObjectPtr indices)
{
    // The destination is tested first, since without it there would be nowhere to put the result.
    if (verts == nullptr)
        RaiseArgumentException("The vertex list cannot be null");
    const ScriptingListView positionList = ReadScriptingList(positions);
    const ScriptingListView normalList = ReadScriptingList(normals);
    const ScriptingListView colorList = ReadScriptingList(colors);
    const ScriptingListView uv0List = ReadScriptingList(uv0s);
    const ScriptingListView uv1List = ReadScriptingList(uv1s);
    const ScriptingListView tangentList = ReadScriptingList(tangents);
    const ScriptingListView indexList = ReadScriptingList(indices);
    // The shortest channel sets the limit, because one index is used to read all six. With four
    // positions but three entries in uv1s, index 3 is refused although a position exists for it.
    // An empty channel makes the limit 0, so any index raises, while an empty index list still
    // passes and yields no vertices.
    const uint32_t channelCount = std::min({positionList.count, normalList.count, colorList.count, uv0List.count, uv1List.count,
                                            tangentList.count});
    const int32_t* indexValues = ScriptingListElements<int32_t>(indexList);
    // The script's indices are checked before anything is read through them or the list changes.
    for (uint32_t i = 0; i < indexList.count; ++i)
    {
        // Negative values are caught before the cast to unsigned, and the upper bound is
        // exclusive: with a limit of 4, indices 0 to 3 pass. The message gives the bad value first
        // and its place in the index list second.
        if (indexValues[i] < 0 || static_cast<uint32_t>(indexValues[i]) >= channelCount)
            RaiseArgumentException("Index %d at %u is outside the vertex streams, which hold %u elements", indexValues[i], i, channelCount);
    }
    const Vector3f* position = ScriptingListElements<Vector3f>(positionList);
    const Vector3f* normal = ScriptingListElements<Vector3f>(normalList);
    const ColorRGBA32* color = ScriptingListElements<ColorRGBA32>(colorList);
    const Vector2f* uv0 = ScriptingListElements<Vector2f>(uv0List);
    const Vector2f* uv1 = ScriptingListElements<Vector2f>(uv1List);
    const Vector4f* tangent = ScriptingListElements<Vector4f>(tangentList);
    // Allocated after the index check, so a refused index never gets as far as making the buffer.
    // Building here first also means the source channels are read in full before the destination
    // list is written.
    dynamic_array<UIVertex> vertices(kMemTempAlloc);
    // Sized by the number of indices and not by the channel length. The entries are uninitialised,
    // so a field added to the vertex must also be set in the loop below, or it would carry
    // leftover memory into the managed list.
    vertices.resize_uninitialized(indexList.count);
    for (uint32_t i = 0; i < indexList.count; ++i)
    {
        // The range check above is what allows this one value to subscript all six channels
        // without further tests.
        const size_t at = static_cast<size_t>(indexValues[i]);
        UIVertex& vertex = vertices[i];
        vertex.position = position[at];
        vertex.normal = normal[at];
        vertex.color = color[at];
        vertex.uv0 = uv0[at];
        vertex.uv1 = uv1[at];
        // The reverse of the repacking done when splitting: x, y, z and w go to elements 0 to 3,
        // and both places must keep that order for tangents to survive a round trip.
        vertex.tangent[0] = tangent[at].x;
        vertex.tangent[1] = tangent[at].y;
        vertex.tangent[2] = tangent[at].z;
        vertex.tangent[3] = tangent[at].w;
    }
    // The managed element is written as raw memory of the native vertex size, so the managed and
    // native vertex layouts have to agree field by field.
    FillScriptingList(verts, GetCommonScriptingClasses().uiVertex, sizeof(UIVertex), vertices.data(), indexList.count);
}

// A rectangle that is gone contains no point.
bool RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObjectArg<RectTransform> rect, const Vector2f& screenPoint,
                                                                           ScriptingObjectArg<Camera> camera)
{
    // The rectangle must be tested before it is dereferenced for the call. The camera is
    // different: it is passed on as a pointer, and a null one is left for the utility to
    // interpret.
    RectTransform* native = rect.GetNative();
    return native != nullptr && UI::RectTransformUtility::RectangleContainsScreenPoint(*native, screenPoint, camera.GetNative());
}

void RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint(const Vector2f& point, ScriptingObjectArg<Transform> elementTransform,
                                                                ScriptingObjectArg<UI::Canvas> canvas, Vector2f& output)
{
    // Neither object is resolved with the raising form, so a null or destroyed element or canvas
    // reaches the utility as a null pointer.
    output = UI::RectTransformUtility::PixelAdjustPoint(point, elementTransform.GetNative(), canvas.GetNative());
}

Rectf RectTransformUtility_CUSTOM_PixelAdjustRect(ScriptingObjectArg<RectTransform> rectTransform, ScriptingObjectArg<UI::Canvas> canvas)
{
    // Unlike PixelAdjustPoint, the result is returned by value, and the rectangle to adjust comes
    // from the transform itself and not from an argument.
    return UI::RectTransformUtility::PixelAdjustRect(rectTransform.GetNative(), canvas.GetNative());
}
