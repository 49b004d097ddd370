#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/UI/UIClasses.h"

namespace
{
// The UI classes' entries must be in before the class list runs.
void EnsureUITestEnvironment()
{
    RegisterUIClasses();
    EnsureScriptingTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureUITestEnvironment);
