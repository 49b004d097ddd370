#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include <utility>
#include "Runtime/Animation/Animator/AnimationModule.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Playables/AnimationPlayablesClasses.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"

void RegisterAnimatorClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterAnimationPlayablesClasses();
    RegisterClassCallbacks_Animator();
    SetLibraryModuleRegistration("Animation", &RegisterAnimationModule);
}
