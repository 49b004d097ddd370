/*
 * The first call registers the Mono, input and text rendering classes.
 */
#include "Runtime/IMGUI/Module/IMGUIModuleRegistration.h"
#include <utility>
#include "Runtime/IMGUI/Module/IMGUIModule.h"
#include "Runtime/Mono/Core/MonoClasses.h"
#include "Runtime/Player/Input/InputClasses.h"
#include "Runtime/TextRendering/TextRenderingClasses.h"

void RegisterIMGUIModuleLibrary()
{
    static bool s_Registered = false;
    // The flag is set before the registrations run, so a nested call also returns here.
    if (std::exchange(s_Registered, true))
        return;
    RegisterMonoClasses();
    RegisterInputClasses();
    RegisterTextRenderingClasses();
}
