#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// The real audio classes replace their stand-ins: their entries must be in before the class list
// runs. Script filters need the managed runtime with the test scripts.
void EnsureAudioTestEnvironment()
{
    RegisterAudioClasses();
    EnsureScriptingTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureAudioTestEnvironment);
