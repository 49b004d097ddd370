#include "Runtime/Physics/PhysicsClasses.h"
#include <utility>
#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"

void RegisterPhysicsClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterMeshesClasses();
    RegisterRenderersClasses();
    RegisterClassCallbacks_PhysicsManager();
    RegisterClassCallbacks_Collider();
    RegisterClassCallbacks_MeshCollider();
    RegisterClassCallbacks_BoxCollider();
}
