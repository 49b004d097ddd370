/*
 * Registers the shader, material and script mapper classes after the mesh and texture classes,
 * once per process: the flag is set before the first registration, so nested and later calls
 * return immediately.
 */
#include "Runtime/Shaders/Materials/MaterialsClasses.h"
#include <utility>
#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Graphics/Textures/TexturesClasses.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"

void RegisterMaterialsClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterMeshesClasses();
    RegisterTexturesClasses();
    RegisterClassCallbacks_Shader();
    RegisterClassCallbacks_Material();
    RegisterClassCallbacks_ScriptMapper();
}
