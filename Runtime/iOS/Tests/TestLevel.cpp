#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// The touch tests drive the real input manager: it replaces its stand-in before the class list runs.
void EnsureIOSTestLevel()
{
    RegisterClassCallbacks_InputManager();
    EnsureObjectModelTestEnvironment();
    InputManager::InitializeClass();
    AddTestEnvironmentTeardown(&InputManager::CleanupClass);
}
} // namespace

ORLEN_TEST_LEVEL(EnsureIOSTestLevel);
