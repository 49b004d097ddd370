#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// Cooking reads real meshes: their class replaces its stand-in before the class list runs.
void EnsurePhysicsTestEnvironment()
{
    RegisterMeshesClasses();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsurePhysicsTestEnvironment);
