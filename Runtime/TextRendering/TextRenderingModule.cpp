/*
 * Forwards the engine's text interface to the free functions of the layout cache and measures how
 * many characters fit a width. Registration only files three callbacks; initialising builds the
 * one module object, publishes it through SetITextRendering and hooks cache expiry, cache release
 * and font texture rebuilding into the frame, scene and device events. Cleanup withdraws the
 * interface and the frame hook and empties the cache.
 */
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/ITextRendering.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/GfxDevice/Core/GfxDeviceCallbacks.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextGeneratorCache.h"

namespace
{
class TextRenderingModule final : public ITextRendering
{
public:
    CachedTextGenerator* GetTextGenerator(const UTF16String& text, Font* font, int anchor, int alignment, bool richText,
                                          bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize,
                                          float lineSpacing, float sizeMultiplier, int fontStyle) override
    {
        // The leading :: reaches the free function; without it the name would find this member,
        // which would call itself without end.
        return ::GetTextGenerator(text, font, anchor, alignment, richText, pixelCorrect, color, fontSize, wrapWidth, tabSize,
                                  lineSpacing, sizeMultiplier, fontStyle);
    }
    Vector2f GetCursorPosition(CachedTextGenerator& entry, const Rectf& rect, int index) override
    {
        return ::GetCursorPosition(entry, rect, index);
    }
    int GetCursorIndex(CachedTextGenerator& entry, const Rectf& rect, const Vector2f& point) override
    {
        return ::GetCursorIndex(entry, rect, point);
    }
    void ReleaseAllTextGenerators() override { ::ReleaseAllTextGenerators(); }

    // The glyphs are requested at the size and style measured, so a size not drawn before is
    // measured rather than answered with -1.
    int RequestCharacters(Font& font, const uint16_t* characters, int count, int size, int style, float width) override
    {
        font.RequestCharactersInTexture(characters, count, size, 1.0f, style, {});
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const float advance = font.GetCharacterWidth(characters[i], size, style);
            // Tested before the width, so a zero advance gives -1 even when the characters before
            // it fitted; one past the stopping point is never looked at.
            if (advance == 0.0f)
                return -1;
            sum += advance;
            // An exact fit still counts: with advances of 5, 5 and 5 and a width of 10, the sum
            // passes the width at 15 and the answer is 2.
            if (sum > width)
                return i;
        }
        return count;
    }
};

TextRenderingModule* gTextRenderingModule = nullptr;

void ReleaseTextGeneratorsAfterSceneLoad() { ::ReleaseAllTextGenerators(); }
void TextRenderingModulePerModule() {}
} // namespace

void InitializeTextRenderingModule()
{
    void* memory = ORLEN_MALLOC(kMemFont, sizeof(TextRenderingModule));
    // Built in place in kMemFont memory, so cleanup has to run the destructor itself and free
    // under the same label; plain delete would not match.
    gTextRenderingModule = new (memory) TextRenderingModule;
    SetITextRendering(gTextRenderingModule);
    SetPlayerLoopHook(kTextFrameStartHook, &ExpireTextGenerators);
    GetCallbackListRegistry().afterSceneLoadIntegrated.Register(&ReleaseTextGeneratorsAfterSceneLoad);
    GetGfxDeviceCallbacks().releaseTextLayouts.Register(&::ReleaseAllTextGenerators);
    GetGfxDeviceCallbacks().rebuildFontTextures.Register(&RebuildAllFontTextures);
}

void CleanupTextRenderingModule()
{
    // Skipped when nothing was initialised or cleanup already ran, since the pointer is nulled
    // after the free.
    if (gTextRenderingModule != nullptr)
    {
        gTextRenderingModule->~TextRenderingModule();
        ORLEN_FREE(kMemFont, gTextRenderingModule);
        gTextRenderingModule = nullptr;
    }
    SetITextRendering(nullptr);
    SetPlayerLoopHook(kTextFrameStartHook, nullptr);
    ::ReleaseAllTextGenerators();
}

void RegisterTextRenderingModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    callbacks.initialize.Register(&InitializeTextRenderingModule);
    callbacks.perModule.Register(&TextRenderingModulePerModule);
    callbacks.cleanup.Register(&CleanupTextRenderingModule);
}
