/*
 * Registers the mesh class callbacks once, however often the function is called.
 */
#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include <utility>
#include "Runtime/Graphics/Meshes/Mesh.h"

void RegisterMeshesClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_Mesh();
}
