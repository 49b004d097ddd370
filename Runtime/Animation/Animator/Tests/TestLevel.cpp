#include "Runtime/Animation/Animator/AnimationModule.h"
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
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
    // Messages reach scripts and the Animator as in the player.
    if (GetMessageDispatchTable() == nullptr)
    {
        CreateMessageDispatchTable();
        MonoBehaviour::RegisterEngineMessageHandler();
        Animator::RegisterMessageHandlers();
        BuildMessageDispatchTable();
    }
}
} // namespace

ORLEN_TEST_LEVEL(EnsureAnimatorTestEnvironment);
