/*
 * Registers the material classes first and then the four renderer classes, behind a flag that
 * turns repeated calls into no-ops.
 */
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include <utility>
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Shaders/Materials/MaterialsClasses.h"

void RegisterRenderersClasses()
{
    static bool s_Registered = false;
    // The flag is set before the first registration, so even a nested call returns here.
    if (std::exchange(s_Registered, true))
        return;
    RegisterMaterialsClasses();
    RegisterClassCallbacks_Renderer();
    RegisterClassCallbacks_MeshFilter();
    RegisterClassCallbacks_MeshRenderer();
    RegisterClassCallbacks_SkinnedMeshRenderer();
}
