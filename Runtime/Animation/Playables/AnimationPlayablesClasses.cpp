/*
 * Registers the classes once; the static flag is set before the registrations run, so a repeated
 * or nested call returns at once.
 */
#include "Runtime/Animation/Playables/AnimationPlayablesClasses.h"
#include <utility>
#include "Runtime/Animation/Director/DirectorClasses.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"

void RegisterAnimationPlayablesClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterDirectorClasses();
    RegisterClassCallbacks_RuntimeAnimatorController();
}
