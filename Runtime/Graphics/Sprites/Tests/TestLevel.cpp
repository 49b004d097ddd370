/*
 * Sets up the engine classes that the sprite tests use: the real texture, material, shader,
 * script-mapper, renderer and sprite classes are registered first, and the shared persistence test
 * environment is then built on top of them.
 */
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/LeastFormTextures.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureSpritesTestEnvironment()
{
    RegisterTextureClassCallbacks();
    RegisterClassCallbacks_Material();
    RegisterClassCallbacks_Shader();
    RegisterClassCallbacks_ScriptMapper();
    RegisterClassCallbacks_Renderer();
    RegisterClassCallbacks_Sprite();
    RegisterClassCallbacks_SpriteRenderer();
    // Another real class for these tests needs its registration above this call.
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureSpritesTestEnvironment);
