/*
 * Registers the sprite classes once: later calls return at the exchange. The renderers' classes go
 * first because SpriteRenderer derives from Renderer.
 */
#include "Runtime/Graphics/Sprites/SpritesClasses.h"
#include <utility>
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"

void RegisterSpritesClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterRenderersClasses();
    RegisterClassCallbacks_Sprite();
    RegisterClassCallbacks_SpriteRenderer();
}
