/*
 * Collects the registration calls of the linked libraries in one function, so that later class
 * initialisation finds their classes known. The libraries register one after another, and the
 * player's own primitive components come last.
 */
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include <utility>
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Graphics/Sprites/SpritesClasses.h"
#include "Runtime/IMGUI/Module/IMGUIModuleRegistration.h"
#include "Runtime/Lighting/LightingClasses.h"
#include "Runtime/Mono/Core/MonoClasses.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Particles/ParticlesClasses.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Player/Input/InputClasses.h"
#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Player/Settings/PlayerSettingsClasses.h"
#include "Runtime/TextRendering/TextRenderingClasses.h"
#include "Runtime/UI/UIClasses.h"

void RegisterPlayerLoopClasses()
{
    static bool s_Registered = false;
    // The exchange stores true and gives back the old value: the first call gets false and goes
    // on, a second gets true and returns without registering anything twice.
    if (std::exchange(s_Registered, true))
        return;
    RegisterAnimatorClasses();
    RegisterPlayerSettingsClasses();
    RegisterInputClasses();
    RegisterTextRenderingClasses();
    RegisterUIClasses();
    RegisterAudioClasses();
    RegisterIMGUIModuleLibrary();
    RegisterMonoClasses();
    RegisterSpritesClasses();
    RegisterLightingClasses();
    RegisterParticlesClasses();
    RegisterPhysics2DClasses();
    RegisterNetworkClasses();
    RegisterPrimitiveComponentClassCallbacks();
}
