#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"

class Font;
class UTF16String;
struct CachedTextGenerator;

// The text-rendering module as the rest of the engine reaches it (GetITextRendering,
// ModuleInterfaces.h): laid-out text for the immediate-mode GUI, cursor queries on it, the cache's
// release and glyph measuring. Null without the module; callers skip text work then.
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
    // The cached layout of the text in the font (null: the built-in font) with these settings.
    virtual CachedTextGenerator* GetTextGenerator(const UTF16String& text, Font* font, int anchor, int alignment,
                                                  bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                                                  float wrapWidth, float tabSize, float lineSpacing, float sizeMultiplier,
                                                  int fontStyle) = 0;
    virtual Vector2f GetCursorPosition(CachedTextGenerator& entry, const Rectf& rect, int index) = 0;
    virtual int GetCursorIndex(CachedTextGenerator& entry, const Rectf& rect, const Vector2f& point) = 0;
    // Every cached text layout, at shutdown before the objects go and whenever a layout went stale.
    virtual void ReleaseAllTextGenerators() = 0;
    // The index of the first character whose advance crosses the width, the count when all fit,
    // -1 at a character without width.
    virtual int RequestCharacters(Font& font, const uint16_t* characters, int count, int size, int style, float width) = 0;
};

namespace TextRendering
{
using ITextRendering = ::ITextRendering;
}
