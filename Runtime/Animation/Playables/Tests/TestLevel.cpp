#include "Runtime/Animation/Playables/AnimationPlayablesClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// The animation nodes are director playables: the director's classes and the scripting test
// environment they live in.
void EnsureAnimationPlayablesTestEnvironment()
{
    RegisterAnimationPlayablesClasses();
    EnsureScriptingTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureAnimationPlayablesTestEnvironment);
