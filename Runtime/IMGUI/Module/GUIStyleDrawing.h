#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/IMGUI/Core/GUIStyle.h"

struct CachedTextGenerator;
class Font;
class Texture;
namespace Orlen
{
class Material;
}

// What a control shows: text, tooltip and an image (instance ID, 0 for none).
struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    int32_t image = 0;
};

// The one content record the controls fill from a script's content.
GUIContent& GetTemporaryGUIContent();

// How a style draws a content in a rectangle, and the two controls drawn natively. Everything
// happens for the current event of the GUI state (drawing only in repaints), inside its clips.

// The state a control shows: hover, focus and active win only where their background exists; a
// disabled GUI shows the normal one (its "on" form for an "on" control).
const GUIStyleState& GetGUIStyleState(const GUIStyle& style, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);

struct GUIContentRects
{
    Rectf image;
    Rectf text;
    Vector2f size; // of image and text together
};
// Places an image and a text of the given sizes in the content rectangle by the image position
// (0 image left of the text, 1 above it, 2 image only, 3 text only) and the alignment.
GUIContentRects CalcContentRects(const Rectf& content, int imagePosition, int alignment, Vector2f imageSize, Vector2f textSize,
                                 Vector2f contentOffset);

// The style's own font when it exists, else the default GUI font; null without either.
Font* GetGUIStyleFont(const GUIStyle& style);
// The font scripts set as the default (null clears), else the built-in "Arial.ttf".
Font* GetDefaultGUIFont();
void SetDefaultGUIFont(int32_t fontInstanceID);

// The cached layout of the content's text in the rectangle less padding; null without text
// rendering.
CachedTextGenerator* GetGUIStyleTextGenerator(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                              ColorRGBA32 color);

void DrawGUIStyle(const GUIStyle& style, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                  bool hasKeyboardFocus);
// Draw with the flags a control of that ID has under the pointer, the hot control and the
// keyboard control; its tooltip becomes the GUI's mouse or keyboard tooltip.
void DrawGUIStyleControl(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int32_t controlID, bool on);

void DoLabel(const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// True on the event that completes a click (a release over the button it was pressed on, or Space
// with keyboard focus).
bool DoButton(const Rectf& rect, const GUIContent& content, const GUIStyle& style);

// The texture over the rectangle, nine-sliced by the borders (in pixels), through the GUI clip
// material; the colour tints it.
void DrawGUITexture(const Rectf& rect, Texture* texture, const ColorRGBAf& color, int left, int right, int top, int bottom);
// The generator's mesh at its aligned place in the text rectangle through the GUI text material.
void DrawGUIText(const Rectf& textRect, CachedTextGenerator& generator, const ColorRGBAf& color, Font* font);

// A text material for processes without the built-in resources (benchmarks); null: the built-in one.
Orlen::Material* GetGUITextMaterialOverride();
void SetGUITextMaterialOverrideForTesting(Orlen::Material* material);

// The built-in skin resource's instance ID, 0 while it cannot be found.
int32_t GetBuiltinGUISkin();
