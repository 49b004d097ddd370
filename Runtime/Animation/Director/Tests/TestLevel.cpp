#include "Runtime/Animation/Director/DirectorClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// The director player replaces its stand-in: its entry must be in before the class list runs.
// Script playables need the runtime with the engine API and the test scripts.
void EnsureDirectorTestEnvironment()
{
    RegisterDirectorClasses();
    EnsureScriptingTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureDirectorTestEnvironment);
