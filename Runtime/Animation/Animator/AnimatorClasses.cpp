/*
 * Runs the registration of the renderer, playable and animator classes at most once per process,
 * however many callers ask for it.
 */
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include <utility>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimationModule.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Playables/AnimationPlayablesClasses.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"

void RegisterAnimatorClasses()
{
    static bool s_Registered = false;
    // The flag is set before the calls below run, so a nested call from one of them returns here
    // instead of recursing.
    if (std::exchange(s_Registered, true))
        return;
    RegisterRenderersClasses();
    RegisterAnimationPlayablesClasses();
    RegisterClassCallbacks_AnimationClip();
    RegisterClassCallbacks_Avatar();
    RegisterClassCallbacks_AnimatorController();
    RegisterClassCallbacks_Animator();
}
