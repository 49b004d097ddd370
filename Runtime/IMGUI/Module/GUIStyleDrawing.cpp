/*
 * Draws styled GUI elements and runs the label and button controls on top of the shared GUI state.
 * DoLabel and DoButton look at the current event; on a repaint they reach DrawGUIStyle, which
 * snaps the rectangle, picks a style state and draws the background, then the content over it.
 * CalcContentRects lays the content out from the image size and the size of the cached text
 * layout. The clip matrix is shared by the draws, so the background and content steps each set it.
 * Fonts and the skin are remembered as instance IDs and looked up again at each use.
 */
#include "Runtime/IMGUI/Module/GUIStyleDrawing.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/GUITextureDrawing.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/IMGUI/Module/GUIClip.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextGeneratorCache.h"

ORLEN_DEFINE_TEST_HOOK(Orlen::Material*, GUITextMaterialOverride)

namespace
{
// Every DoButton call passes this one hint, so buttons are told apart by their order in the ID
// list.
constexpr int32_t kButtonHint = 2001146706;

int32_t gDefaultFontInstanceID = 0; // set by scripts
int32_t gBuiltinFontInstanceID = 0; // found once
int32_t gBuiltinSkinInstanceID = 0;
Orlen::Material* gTextMaterial = nullptr;

// Rounds to whole units with halves going up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
float Snap(float value) { return std::floor(value + 0.5f); }

// A built-in resource by name and class, or null; looking it up logs nothing (the callers report
// what they miss in their own words).
Object* FindBuiltinResource(int classID, const char* name)
{
    const int instanceID = GetBuiltinResourceManager().GetResourceInstanceID(classID, name);
    return instanceID != 0 ? ResolveInstanceIDToObject(instanceID) : nullptr;
}

// The column and row factors of a TextAnchor; 0 for an alignment outside 0-8.
float AnchorX(int alignment) { return alignment >= 0 && alignment <= 8 ? float(alignment % 3) * 0.5f : 0.0f; }
// Alignment 5, for example, gives column 5 % 3 = 2 and row 5 / 3 = 1, so factors 1.0 and 0.5:
// right edge, middle row.
float AnchorY(int alignment) { return alignment >= 0 && alignment <= 8 ? float(alignment / 3) * 0.5f : 0.0f; }

Texture2D* BackgroundOf(const GUIStyleState& state) { return state.m_Background; }
// A state without a background is passed over even when it has a text colour of its own.
bool Qualifies(const GUIStyleState* state) { return state != nullptr && BackgroundOf(*state) != nullptr; }

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b) { return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

ColorRGBA32 ToBytes(const ColorRGBAf& color)
{
    // Clamping comes first because converting a float outside the byte range is undefined. The
    // added half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ColorRGBA32(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

Rectf Shrink(const Rectf& r, const RectOffset& offset)
{
    return Rectf(r.x + float(offset.m_Left), r.y + float(offset.m_Top), r.width - float(offset.m_Left + offset.m_Right),
                 r.height - float(offset.m_Top + offset.m_Bottom));
}

Texture* TextureOf(int32_t instanceID) { return dynamic_cast<Texture*>(FindInstanceIDInMap(instanceID)); }

Orlen::Material* GetGUITextMaterial()
{
    if (Orlen::Material* material = GetGUITextMaterialOverride())
        return material;
    if (gTextMaterial != nullptr)
        return gTextMaterial;
    Shader* shader = dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-GUITextureClipText.shader"));
    // The failure is not remembered, so the next text draw tries again.
    if (shader == nullptr)
        return nullptr;
    gTextMaterial = Orlen::Material::CreateMaterial(shader, kGUIResourceHideFlags);
    GetGUIClipTexture();
    return gTextMaterial;
}

void DrawBackground(const GUIStyle& style, const Rectf& r, const GUIStyleState& state)
{
    GUIState& gui = GetGUIState();
    SetGUIClipTextureMatrix(gui.clip.GetVisibleRect());
    Texture2D* background = BackgroundOf(state);
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(gui.color, gui.backgroundColor);
    if (gui.enabled == 0)
        color.a *= 0.5f;
    const RectOffset& overflow = style.m_Overflow;
    // Overflow enlarges only the background; the content is still laid out in r. With x 10, width
    // 100, left 4 and right 6, the background starts at 6 and is 110 wide.
    const Rectf grown(r.x - float(overflow.m_Left), r.y - float(overflow.m_Top), r.width + float(overflow.m_Left + overflow.m_Right),
                      r.height + float(overflow.m_Top + overflow.m_Bottom));
    const RectOffset& border = style.m_Border;
    DrawGUITexture(grown, background, color, border.m_Left, border.m_Right, border.m_Top, border.m_Bottom);
}

void DrawContent(const GUIStyle& style, const Rectf& r, const GUIContent& content, const GUIStyleState& state)
{
    GUIState& gui = GetGUIState();
    ColorRGBAf base = Multiply(gui.color, gui.contentColor);
    ColorRGBAf textColor = Multiply(state.m_TextColor, base);
    if (gui.enabled == 0)
    {
        textColor.a *= 0.5f;
        base.a *= 0.5f;
    }

    CachedTextGenerator* generator = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    if (style.m_ImagePosition != 2 && content.text.GetLength() > 0)
    {
        generator = GetGUIStyleTextGenerator(style, r, content, ToBytes(textColor));
        if (generator != nullptr)
            textSize = Vector2f(generator->textRect.width, generator->textRect.height);
    }
    Texture* image = style.m_ImagePosition != 3 ? TextureOf(content.image) : nullptr;
    const Vector2f imageSize = image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight())) : Vector2f(0.0f, 0.0f);

    const Rectf contentRect = Shrink(r, style.m_Padding);
    const GUIContentRects rects =
        CalcContentRects(contentRect, style.m_ImagePosition, style.m_Alignment, imageSize, textSize, style.m_ContentOffset);

    // The narrower clip is used only when the content is larger than its rectangle in some
    // direction; otherwise the visible rectangle is enough.
    const bool clipped = style.m_TextClipping == 1 && (rects.size.x > contentRect.width || rects.size.y > contentRect.height);
    if (clipped)
    {
        Rectf clip(contentRect.x + style.m_ContentOffset.x + style.m_ClipOffset.x,
                   contentRect.y + style.m_ContentOffset.y + style.m_ClipOffset.y, contentRect.width, contentRect.height);
        clip.Intersect(gui.clip.GetVisibleRect());
        // Nothing would show. Returning before the clip matrix is changed means there is nothing
        // to put back.
        if (clip.width == 0.0f || clip.height == 0.0f)
            return;
        SetGUIClipTextureMatrix(clip);
    }
    else
    {
        SetGUIClipTextureMatrix(gui.clip.GetVisibleRect());
    }
    if (generator != nullptr && rects.text.width != 0.0f)
        DrawGUIText(rects.text, *generator, textColor, GetGUIStyleFont(style));
    if (image != nullptr && rects.image.width != 0.0f)
        DrawGUITexture(rects.image, image, base, 0, 0, 0, 0);
    // The matrix outlives this call, so the narrower clip must not stay behind for later draws.
    if (clipped)
        SetGUIClipTextureMatrix(gui.clip.GetVisibleRect());
}

bool PointerIn(const Rectf& rect, Vector2f pointer) { return rect.Contains(pointer.x, pointer.y); }
} // namespace

GUIContent& GetTemporaryGUIContent()
{
    // All callers get the same record, so its content holds only until the next one fills it.
    static GUIContent content;
    return content;
}

const GUIStyleState& GetGUIStyleState(const GUIStyle& style, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    const GUIStyleState& normal = on ? style.m_OnNormal : style.m_Normal;
    const GUIStyleState& hover = on ? style.m_OnHover : style.m_Hover;
    const GUIStyleState& active = on ? style.m_OnActive : style.m_Active;
    const GUIStyleState& focused = on ? style.m_OnFocused : style.m_Focused;
    const bool enabled = GetGUIStatePtr() == nullptr || GetGUIState().enabled != 0;

    // The later tests override the earlier ones: focus beats hover, and active beats both. A
    // focused control whose style has no focused background borrows the hover look, even with the
    // pointer elsewhere.
    const GUIStyleState* chosen = isHover && Qualifies(&hover) ? &hover : nullptr;
    if (hasKeyboardFocus)
    {
        if (Qualifies(&focused))
            chosen = &focused;
        else if (Qualifies(&hover))
            chosen = &hover;
    }
    // Active also needs hover, so a held control loses its pressed look while the pointer is off
    // it.
    if (isHover && isActive && Qualifies(&active))
        chosen = &active;
    if (!enabled)
        chosen = &normal;
    if (!on)
        return Qualifies(chosen) ? *chosen : style.m_Normal;
    // An "on" control falls back in two steps. If it is hovered and only m_Normal has a
    // background, no state was chosen above, m_OnNormal is tried and fails, and m_Normal is
    // returned.
    if (chosen == nullptr || !Qualifies(chosen) || !enabled)
        chosen = &style.m_OnNormal;
    return Qualifies(chosen) ? *chosen : style.m_Normal;
}

GUIContentRects CalcContentRects(const Rectf& c, int p, int a, Vector2f imageSize, Vector2f textSize, Vector2f offset)
{
    float iw = imageSize.x;
    float ih = imageSize.y;
    const float tw = textSize.x;
    const float th = textSize.y;
    GUIContentRects out;
    // The image is shrunk to the room the text leaves, keeping its proportions, and is not
    // enlarged. At position 0, a 100 x 20 rectangle with a 64 x 32 image and text 60 wide gives
    // min(40 / 64, 20 / 32) = 0.625, so the image becomes 40 x 20. Text wider than the rectangle
    // brings the factor to 0 and the image disappears.
    if (iw > 0.0f)
    {
        float k = 1.0f;
        if (p == 0)
            k = std::clamp(std::min((c.width - tw) / iw, c.height / ih), 0.0f, 1.0f);
        else if (p == 1)
            k = std::clamp(std::min(c.width / iw, (c.height - th) / ih), 0.0f, 1.0f);
        else if (p == 2)
            k = std::min(std::min(c.width / iw, c.height / ih), 1.0f);
        iw = Snap(iw * k);
        ih = Snap(ih * k);
    }
    float cw = 0.0f;
    float ch = 0.0f;
    switch (p)
    {
        case 0: cw = iw + tw; ch = std::max(ih, th); break;
        case 1: cw = std::max(iw, tw); ch = ih + th; break;
        case 2: cw = iw; ch = ih; break;
        case 3: cw = tw; ch = th; break;
        default: break;
    }
    out.size = Vector2f(cw, ch);
    // The anchor factor shares out the free space around the whole block. From x 10 with width
    // 100, a centred block 40 wide starts at 10 + 0.5 * 60 = 40. A block 140 wide has negative
    // free space and starts at -10, so it sticks out equally on both sides.
    const float x = Snap(offset.x + c.x + AnchorX(a) * (c.width - cw));
    const float y = Snap(offset.y + c.y + AnchorY(a) * (c.height - ch));
    switch (p)
    {
        case 0:
            if (iw > 0.0f)
                out.image = Rectf(x, y + (ch - ih) * 0.5f, iw, ih);
            // The text keeps one unit of distance from the image. That unit is not part of
            // out.size, so alignment and the clipping test in DrawContent do not count it.
            if (tw > 0.0f)
                out.text = iw > 0.0f ? Rectf(x + iw + 1.0f, y + (ch - th) * 0.5f, tw, th) : Rectf(x, y + (ch - th) * 0.5f, tw, th);
            break;
        case 1:
            // Centring can land on a half even though x is whole: widths 51 and 40 leave 5.5.
            // Hence the second rounding.
            if (iw > 0.0f)
                out.image = Rectf(Snap(x + (cw - iw) * 0.5f), y, iw, ih);
            if (tw > 0.0f)
                out.text = Rectf(Snap(x + (cw - tw) * 0.5f), y + ih, tw, th);
            break;
        case 2:
            if (iw > 0.0f)
                out.image = Rectf(Snap(x + (cw - iw) * 0.5f), y, iw, ih);
            break;
        case 3:
            if (tw > 0.0f)
                out.text = Rectf(x, y, tw, th);
            break;
        default: break;
    }
    return out;
}

void SetDefaultGUIFont(int32_t fontInstanceID) { gDefaultFontInstanceID = fontInstanceID; }

Font* GetDefaultGUIFont()
{
    if (Font* font = dynamic_cast<Font*>(FindInstanceIDInMap(gDefaultFontInstanceID)))
        return font;
    // The built-in font is looked up by name only when the ID found earlier no longer leads to a
    // font.
    if (Font* font = dynamic_cast<Font*>(FindInstanceIDInMap(gBuiltinFontInstanceID)))
        return font;
    Font* builtin = dynamic_cast<Font*>(FindBuiltinResource(Font::kClassID, "Arial.ttf"));
    if (builtin == nullptr)
    {
        LogMessageSink("Couldn't load default font or font material!", 0, "", 0, kLogModeLog, 0, 0, 0);
        return nullptr;
    }
    gBuiltinFontInstanceID = builtin->GetInstanceID();
    return builtin;
}

Font* GetGUIStyleFont(const GUIStyle& style)
{
    if (Font* own = dynamic_cast<Font*>(FindInstanceIDInMap(style.m_Font.GetInstanceID())))
        return own;
    return GetDefaultGUIFont();
}

CachedTextGenerator* GetGUIStyleTextGenerator(const GUIStyle& style, const Rectf& rect, const GUIContent& content, ColorRGBA32 color)
{
    if (GetITextRendering() == nullptr)
        return nullptr;
    const Rectf inner = Shrink(rect, style.m_Padding);
    Font* font = GetGUIStyleFont(style);
    float wrapWidth = 0.0f;
    if (style.m_WordWrap)
    {
        if (style.m_ImagePosition == 2)
            return nullptr;
        wrapWidth = inner.width;
        Texture* image = TextureOf(content.image);
        if (style.m_ImagePosition == 0 && image != nullptr)
        {
            const float iw = float(image->GetDataWidth());
            const float ih = float(image->GetDataHeight());
            // Image and text share the line, so the image's scaled width is taken off the wrap
            // width. The text width is not known yet, so the factor uses the full inner width,
            // unlike CalcContentRects. An inner 100 x 20 with a 64 x 32 image gives 0.625, an
            // image 40 wide and 60 left for wrapping.
            const float k = std::clamp(std::min(inner.width / iw, inner.height / ih), 0.0f, 1.0f);
            wrapWidth -= Snap(iw * k);
        }
    }
    const float pixelsPerPoint = GetGUIStatePtr() != nullptr ? GetGUIState().pixelsPerPoint : 1.0f;
    return GetTextGenerator(content.text, font, style.m_Alignment, kAlignmentOfAnchor, style.m_RichText, true, color, style.m_FontSize,
                            wrapWidth, 16.0f, 1.0f, pixelsPerPoint, style.m_FontStyle);
}

void DrawGUIStyle(const GUIStyle& style, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                  bool hasKeyboardFocus)
{
    GUIState& gui = GetGUIState();
    const float w = style.m_FixedWidth != 0.0f ? style.m_FixedWidth : rect.width;
    const float h = style.m_FixedHeight != 0.0f ? style.m_FixedHeight : rect.height;
    // The edges are rounded, not the size, so neighbours that share an edge still meet. With x
    // 10.4 and width 20.3 the edges are 10 and 31, making the width 21; a neighbour starting at
    // 30.7 also begins at 31.
    const float left = Snap(rect.x);
    const float top = Snap(rect.y);
    const float right = Snap(rect.x + w);
    const float bottom = Snap(rect.y + h);
    const Rectf r(left, top, right - left, bottom - top);
    const Rectf& visible = gui.clip.GetVisibleRect();
    // Only the vertical position is tested here; a rectangle off to the side goes on and is left
    // to the clip.
    if (bottom < visible.y || top > visible.y + visible.height)
        return;
    // Turning hover off also removes the active look, because GetGUIStyleState asks for both
    // flags.
    isHover = isHover && gui.ids->hoverAllowed;
    const GUIStyleState& state = GetGUIStyleState(style, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(style, r, state);
    DrawContent(style, r, content, state);
}

void DrawGUIStyleControl(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int32_t controlID, bool on)
{
    GUIState& gui = GetGUIState();
    const Vector2f pointer = gui.GetCurrentEvent().mousePosition;
    const bool inside = PointerIn(rect, pointer);
    const int32_t hot = gui.ids->hotControl;
    bool isHover = false;
    bool tooltipOwner = false;
    if (inside && gui.clip.IsMouseInsideClip())
    {
        gui.mouseUsed = 1;
        // While another control is hot, this one does not light up under the pointer.
        isHover = hot == controlID || hot == 0;
        tooltipOwner = true;
    }
    const bool hasKeyboardFocus = gui.keyboardControl == controlID && gui.enabled != 0 && gui.keyboardFocusInWindow != 0;
    const bool isActive = hot == controlID && inside && gui.enabled != 0;
    DrawGUIStyle(style, rect, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.tooltip.GetLength() > 0)
    {
        const std::u16string tooltip(reinterpret_cast<const char16_t*>(content.tooltip.GetText()), size_t(content.tooltip.GetLength()));
        // The hot control keeps its tooltip even after the pointer has left it. Each call replaces
        // the stored text, so among overlapping controls the one drawn last wins.
        if (hot == controlID || tooltipOwner)
            gui.SetMouseTooltip(&tooltip);
        if (hasKeyboardFocus)
            gui.SetKeyboardTooltip(&tooltip);
    }
}

void DoLabel(const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    GUIState& gui = GetGUIState();
    if (gui.GetCurrentEvent().type != InputEvent::kRepaint)
        return;
    DrawGUIStyle(style, rect, content, false, false, false, false);
    const Vector2f pointer = gui.GetCurrentEvent().mousePosition;
    // The second test keeps a label from giving its tooltip where the pointer is over a part that
    // is clipped away.
    if (content.tooltip.GetLength() > 0 && PointerIn(rect, pointer) && PointerIn(gui.clip.GetVisibleRect(), pointer))
    {
        const std::u16string tooltip(reinterpret_cast<const char16_t*>(content.tooltip.GetText()), size_t(content.tooltip.GetLength()));
        gui.SetMouseTooltip(&tooltip);
    }
}

bool DoButton(const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    GUIState& gui = GetGUIState();
    // The ID is taken before the event is looked at, so the button uses its list entry in layout,
    // input and repaint alike and the controls after it keep theirs. Focus type 0 keeps it out of
    // the Tab order.
    const int32_t id = gui.GetControlID(kButtonHint, 0, &rect);
    InputEvent& event = gui.GetCurrentEvent();
    const Vector2f pointer = event.mousePosition;
    switch (GetEventTypeForControl(gui, event, id))
    {
        case InputEvent::kMouseDown:
            if (PointerIn(rect, pointer))
            {
                gui.ids->hotControl = id;
                event.type = InputEvent::kUsed;
            }
            return false;
        case InputEvent::kMouseUp:
            if (gui.ids->hotControl != id)
                return false;
            // The hot control is given up before the position is checked, so a release outside the
            // button ends the press without a click.
            gui.ids->hotControl = 0;
            event.type = InputEvent::kUsed;
            if (!PointerIn(rect, pointer))
                return false;
            gui.changed = 1;
            return true;
        case InputEvent::kMouseDrag:
            if (gui.ids->hotControl == id)
                event.type = InputEvent::kUsed;
            return false;
        case InputEvent::kKeyDown:
            if (event.character == 32 && gui.keyboardControl == id)
            {
                event.type = InputEvent::kUsed;
                gui.changed = 1;
                return true;
            }
            return false;
        case InputEvent::kRepaint:
            DrawGUIStyleControl(style, rect, content, id, false);
            return false;
        default:
            return false;
    }
}

void DrawGUITexture(const Rectf& rect, Texture* texture, const ColorRGBAf& color, int left, int right, int top, int bottom)
{
    Orlen::Material* material = GetGUITextureClipMaterial();
    if (texture == nullptr || material == nullptr || !IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);
    device.SetWorldMatrix(Matrix4x4f::identity);
    DrawTextureFullSourceRect(rect, texture, left, right, top, bottom, ToBytes(color), material);
}

void DrawGUIText(const Rectf& textRect, CachedTextGenerator& generator, const ColorRGBAf& color, Font* font)
{
    Orlen::Material* material = GetGUITextMaterial();
    if (material == nullptr || generator.mesh == nullptr || !IsGfxDeviceCreated())
        return;
    // The material is shared by all GUI text, so colour and font texture have to be set before
    // SetPass on each draw.
    material->SetColor(FastPropertyName::Init("_Color"), color);
    if (font != nullptr)
    {
        if (Texture* fontTexture = font->GetTextureReference())
            material->SetTexture(FastPropertyName::Init("_MainTex"), fontTexture);
    }
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);
    const Vector2f position =
        GetAlignedTextPosition(textRect, generator.textRect.height, generator.anchor, generator.pixelCorrect);
    Matrix4x4f view;
    // The translation moves the cached mesh into place, so the same layout can be drawn at another
    // position without being rebuilt.
    view.SetTranslate(Vector3f(position.x, position.y, 0.0f));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(Matrix4x4f::identity);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        const ChannelBindingMap* channels = material->SetPass(pass);
        if (channels != nullptr)
            DrawMeshRaw(*channels, *generator.mesh, -1, nullptr);
    }
}


int32_t GetBuiltinGUISkin()
{
    if (FindInstanceIDInMap(gBuiltinSkinInstanceID) != nullptr)
        return gBuiltinSkinInstanceID;
    Object* skin = FindBuiltinResource(MonoBehaviour::kClassID, "GameSkin/GameSkin.guiskin");
    // A missing skin stores 0, and the next call searches again.
    gBuiltinSkinInstanceID = skin != nullptr ? skin->GetInstanceID() : 0;
    return gBuiltinSkinInstanceID;
}
