#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The player's real classes replace their stand-ins: their entries must be in before the class
// list runs. Their class start-ups build the key-name map and the field renames.
void EnsurePlayerLoopTestEnvironment()
{
    RegisterPlayerLoopClasses();
    EnsurePersistenceTestEnvironment();
    InputManager::InitializeClass();
    MeshFilter::InitializeClass();
    AddTestEnvironmentTeardown(&InputManager::CleanupClass);
}
} // namespace

ORLEN_TEST_LEVEL(EnsurePlayerLoopTestEnvironment);
