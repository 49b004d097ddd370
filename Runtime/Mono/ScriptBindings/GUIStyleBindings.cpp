/*
 * Gives scripts access to native GUI styles, their states and the label and button controls. A
 * managed style or style state owns a native record, attached by its Init call and deleted by its
 * Cleanup call; the other calls reach the record through the argument wrapper, which raises when
 * there is none. The controls copy the script's content into one shared temporary record and then
 * draw from it, which needs a running GUI pass.
 */
#include "Runtime/Mono/ScriptBindings/GUIStyleBindings.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/IMGUI/Module/GUIStyleDrawing.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
// The managed GUIContent's fields, in their declared order after the object header.
struct ScriptingGUIContentFields
{
    // The block is filled by a single memcpy, so order and types must match the managed class.
    // With 8-byte pointers text lies at 0, image at 8 and tooltip at 16.
    ScriptingStringPtr text;
    ScriptingObjectPtr image;
    ScriptingStringPtr tooltip;
};

void CopyScriptString(ScriptingStringPtr string, UTF16String& out)
{
    if (string == nullptr)
    {
        out = UTF16String();
        return;
    }
    // An owned copy: the content record outlives the call.
    UTF16String borrowed;
    borrowed.Borrow(GetScriptingStringChars(string), GetScriptingStringLength(string));
    out = borrowed;
}

// Treats the states as an array whose index 0 is m_Normal and index 7 m_OnFocused. The assert
// stops the build when a change of members alters that distance.
GUIStyleState* StyleStates(GUIStyle& style)
{
    // The eight states are consecutive members, in index order.
    static_assert(offsetof(GUIStyle, m_OnFocused) - offsetof(GUIStyle, m_Normal) == 7 * sizeof(GUIStyleState),
                  "the style's states lie one after another");
    return &style.m_Normal;
}

// The same scheme for the four offsets: index 0 is m_Border, index 3 m_Overflow.
RectOffset* StyleOffsets(GUIStyle& style)
{
    static_assert(offsetof(GUIStyle, m_Overflow) - offsetof(GUIStyle, m_Border) == 3 * sizeof(RectOffset),
                  "the style's offsets lie one after another");
    return &style.m_Border;
}

// The controls get their style as a bare address without an argument wrapper, so the null check is
// made here. Callers dereference the result untested, relying on the raise not to return.
GUIStyle* StyleFromPointer(void* style)
{
    if (style == nullptr)
        RaiseNullReferenceException("GetRef");
    return static_cast<GUIStyle*>(style);
}

// The GUI state pointer doubles as the sign that a pass is running.
bool IsGUIPassRunning() { return GetGUIStatePtr() != nullptr; }
} // namespace

void FillGUIContentFromScript(ScriptingObjectPtr content, GUIContent& out)
{
    if (content == nullptr)
    {
        LogMessageSink("GUIContent is null. Use GUIContent.none.", 0, "", 0, kLogModeWarning, 0, 0, 0);
        // Each field is reset because the record is reused and would otherwise keep the previous
        // control's content.
        out.text = UTF16String();
        out.tooltip = UTF16String();
        out.image = 0;
        return;
    }
    ScriptingGUIContentFields fields;
    // The managed fields begin right after the object header, hence the offset.
    std::memcpy(&fields, reinterpret_cast<const char*>(content) + kScriptingObjectHeaderSize, sizeof(fields));
    CopyScriptString(fields.text, out.text);
    CopyScriptString(fields.tooltip, out.tooltip);
    Object* image = GetCachedPtrFromScriptingWrapper(fields.image);
    // The image is kept as an instance ID, with 0 for none, so the record holds no pointer to it.
    out.image = image != nullptr ? image->GetInstanceID() : 0;
}

void GUIStyleState_CUSTOM_Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    // An earlier record goes first, so a second Init on the same object doesn't leave it behind.
    DeleteNativePeer<GUIStyleState>(self);
    AttachNewNativePeer(self, new GUIStyleState());
}

void GUIStyleState_CUSTOM_Cleanup(ScriptingObjectPtr self) { DeleteNativePeer<GUIStyleState>(self); }

ScriptingObjectPtr GUIStyleState_CUSTOM_GetBackgroundInternal(ScriptingPointerArg<GUIStyleState> self)
{
    Texture2D* background = self.GetRefOrThrow()->m_Background;
    return background != nullptr ? GetOrCreateScriptingWrapper(background) : nullptr;
}

void GUIStyleState_CUSTOM_INTERNAL_set_textColor(ScriptingPointerArg<GUIStyleState> self, const ColorRGBAf& color)
{
    self.GetRefOrThrow()->m_TextColor = color;
}

void GUIStyle_CUSTOM_Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    DeleteNativePeer<GUIStyle>(self);
    AttachNewNativePeer(self, new GUIStyle());
}

void GUIStyle_CUSTOM_Cleanup(ScriptingObjectPtr self) { DeleteNativePeer<GUIStyle>(self); }

ScriptingStringPtr GUIStyle_Get_Custom_PropName(ScriptingPointerArg<GUIStyle> self)
{
    return NewScriptingString(self.GetRefOrThrow()->m_Name.c_str());
}

void GUIStyle_Set_Custom_PropName(ScriptingPointerArg<GUIStyle> self, ScriptingStringPtr name)
{
    // The name is assigned as a C string, so it ends at the first zero character.
    self.GetRefOrThrow()->m_Name = ScriptingStringToUtf8(name).c_str();
}

void* GUIStyle_CUSTOM_GetStyleStatePtr(ScriptingPointerArg<GUIStyle> self, int32_t index)
{
    GUIStyle* style = self.GetRefOrThrow();
    if (index < 0 || index > 7)
        RaiseIndexOutOfRangeException("GUIStyle has no state %d (0 to 7)", index);
    // The address points into the style itself: it is valid while the style lives and must not be
    // freed on its own. Index 7 gives the last state; -1 and 8 raise.
    return StyleStates(*style) + index;
}

void* GUIStyle_CUSTOM_GetRectOffsetPtr(ScriptingPointerArg<GUIStyle> self, int32_t index)
{
    GUIStyle* style = self.GetRefOrThrow();
    if (index < 0 || index > 3)
        RaiseIndexOutOfRangeException("GUIStyle has no offset %d (0 to 3)", index);
    // As with the states, this points inside the style and shares its lifetime.
    return StyleOffsets(*style) + index;
}

float GUIStyle_Get_Custom_PropFixedWidth(ScriptingPointerArg<GUIStyle> self) { return self.GetRefOrThrow()->m_FixedWidth; }
float GUIStyle_Get_Custom_PropFixedHeight(ScriptingPointerArg<GUIStyle> self) { return self.GetRefOrThrow()->m_FixedHeight; }
bool GUIStyle_Get_Custom_PropStretchWidth(ScriptingPointerArg<GUIStyle> self) { return self.GetRefOrThrow()->m_StretchWidth; }
void GUIStyle_Set_Custom_PropStretchWidth(ScriptingPointerArg<GUIStyle> self, bool stretch) { self.GetRefOrThrow()->m_StretchWidth = stretch; }
bool GUIStyle_Get_Custom_PropStretchHeight(ScriptingPointerArg<GUIStyle> self) { return self.GetRefOrThrow()->m_StretchHeight; }
void GUIStyle_Set_Custom_PropStretchHeight(ScriptingPointerArg<GUIStyle> self, bool stretch) { self.GetRefOrThrow()->m_StretchHeight = stretch; }

void GUIStyle_CUSTOM_SetDefaultFont(ScriptingObjectArg<Font> font)
{
    Font* native = font.GetNative();
    // A missing font is passed on as ID 0.
    SetDefaultGUIFont(native != nullptr ? native->GetInstanceID() : 0);
}

void GUI_CUSTOM_INTERNAL_CALL_DoLabel(const Rectf& position, ScriptingObjectPtr content, void* style)
{
    // The style is checked before the pass, so a null one raises even when nothing would be drawn.
    GUIStyle* native = StyleFromPointer(style);
    if (!IsGUIPassRunning())
        return;
    GUIContent& temporary = GetTemporaryGUIContent();
    FillGUIContentFromScript(content, temporary);
    DoLabel(position, temporary, *native);
}

bool GUI_CUSTOM_INTERNAL_CALL_DoButton(const Rectf& position, ScriptingObjectPtr content, void* style)
{
    GUIStyle* native = StyleFromPointer(style);
    // Outside a pass the button counts as not pressed, and the content isn't read.
    if (!IsGUIPassRunning())
        return false;
    GUIContent& temporary = GetTemporaryGUIContent();
    FillGUIContentFromScript(content, temporary);
    return DoButton(position, temporary, *native);
}

ScriptingObjectPtr GUIUtility_CUSTOM_Internal_GetDefaultSkin(int32_t)
{
    // Looked up by ID at each call, so no pointer to the skin is kept here.
    Object* skin = FindInstanceIDInMap(GetBuiltinGUISkin());
    return skin != nullptr ? GetOrCreateScriptingWrapper(skin) : nullptr;
}
