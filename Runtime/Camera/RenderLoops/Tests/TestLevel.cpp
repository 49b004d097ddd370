#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Textures/LeastFormTextures.h"
#include "Runtime/Lighting/LightClasses.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureRenderLoopsTestEnvironment()
{
    RegisterTextureClassCallbacks();
    RegisterClassCallbacks_Mesh();
    RegisterClassCallbacks_Material();
    RegisterClassCallbacks_Shader();
    RegisterClassCallbacks_ScriptMapper();
    RegisterClassCallbacks_Renderer();
    RegisterClassCallbacks_MeshFilter();
    RegisterClassCallbacks_MeshRenderer();
    RegisterCameraClassCallbacks();
    RegisterLightClassCallbacks();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureRenderLoopsTestEnvironment);
