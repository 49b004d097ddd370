#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real mesh class replaces its stand-in: its entry must be in before the class list runs.
void EnsureMeshesTestEnvironment()
{
    RegisterMeshesClasses();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureMeshesTestEnvironment);
