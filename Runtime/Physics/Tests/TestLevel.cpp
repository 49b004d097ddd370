#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The physics manager's class initialiser brings the kit up; cooking reads real meshes. Both
// classes replace their stand-ins before the class list runs.
void EnsurePhysicsTestEnvironment()
{
    RegisterMeshesClasses();
    RegisterPhysicsClasses();
    EnsurePersistenceTestEnvironment();
    PhysicsManager::InitializeClass();
    AddTestEnvironmentTeardown(&PhysicsManager::CleanupClass);
}
} // namespace

ORLEN_TEST_LEVEL(EnsurePhysicsTestEnvironment);
