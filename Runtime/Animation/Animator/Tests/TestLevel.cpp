#include "Runtime/Animation/Animator/AnimationModule.h"
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// The Animator's classes with the animation module installed as the player installs it, in the
// scripting test environment.
void EnsureAnimatorTestEnvironment()
{
    RegisterAnimatorClasses();
    EnsureScriptingTestEnvironment();
    InitializeAnimationModule();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureAnimatorTestEnvironment);
