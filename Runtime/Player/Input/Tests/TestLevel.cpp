#include "Runtime/Player/Input/InputClasses.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real input manager replaces its stand-in: its entry must be in before the class list runs.
// Its class start-up builds the key-name map the default axes are made from.
void EnsureInputTestEnvironment()
{
    RegisterInputClasses();
    EnsurePersistenceTestEnvironment();
    InputManager::InitializeClass();
    AddTestEnvironmentTeardown(&InputManager::CleanupClass);
}
} // namespace

ORLEN_TEST_LEVEL(EnsureInputTestEnvironment);
