#include "Runtime/Physics/PhysicsClasses.h"
#include <utility>
#include "Runtime/Physics/PhysicsManager.h"

void RegisterPhysicsClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_PhysicsManager();
}
