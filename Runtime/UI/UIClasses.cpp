/*
 * Registers the classes of the sprites, lighting and text rendering libraries, then the three
 * canvas classes, at most once per process.
 */
#include "Runtime/UI/UIClasses.h"
#include <utility>
#include "Runtime/Graphics/Sprites/SpritesClasses.h"
#include "Runtime/Lighting/LightingClasses.h"
#include "Runtime/TextRendering/TextRenderingClasses.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIModule.h"

void RegisterUIClasses()
{
    static bool s_Registered = false;
    // The flag is set before any registration runs, so a repeated call returns at once.
    if (std::exchange(s_Registered, true))
        return;
    RegisterSpritesClasses();
    RegisterLightingClasses();
    RegisterTextRenderingClasses();
    RegisterClassCallbacks_CanvasRenderer();
    RegisterClassCallbacks_Canvas();
    RegisterClassCallbacks_CanvasGroup();
}
