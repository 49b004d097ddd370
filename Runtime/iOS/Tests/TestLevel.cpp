#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Plug-in messages reach real scripts: the managed runtime is up with the test script assembly.
// The touch tests drive the real input manager: it replaces its stand-in before the class list runs.
void EnsureIOSTestLevel()
{
    RegisterPlayerLoopClasses();
    EnsureScriptingTestEnvironment();
    InputManager::InitializeClass();
    AddTestEnvironmentTeardown(&InputManager::CleanupClass);
}
} // namespace

ORLEN_TEST_LEVEL(EnsureIOSTestLevel);
