#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureMaterialsTestEnvironment()
{
    RegisterClassCallbacks_Texture();
    RegisterClassCallbacks_Mesh();
    RegisterClassCallbacks(SwatchTexture::kClassID, &RegisterObjectClass<SwatchTexture>, nullptr, nullptr, nullptr);
    RegisterClassCallbacks_Material();
    RegisterClassCallbacks_Shader();
    RegisterClassCallbacks_ScriptMapper();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureMaterialsTestEnvironment);
