/*
 * Hands the scripting environment's set-up function to the test level macro.
 */
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

ORLEN_TEST_LEVEL(EnsureScriptingTestEnvironment);
