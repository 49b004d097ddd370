#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

// Plug-in messages reach real scripts: the managed runtime is up with the test script assembly.
ORLEN_TEST_LEVEL(EnsureScriptingTestEnvironment);
