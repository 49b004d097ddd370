#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include "Runtime/Physics/PhysicsClasses.h"

void RegisterPrimitiveComponentClassCallbacks()
{
    // Every process that makes primitives has the real renderers and colliders.
    RegisterRenderersClasses();
    RegisterPhysicsClasses();
}
