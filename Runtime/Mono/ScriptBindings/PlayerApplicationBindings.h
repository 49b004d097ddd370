#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed Application class over the player: quitting, level loading,
// the platform, running in the background and the device language. Main thread.

// The shell shuts the engine down after the current frame.
void Application_CUSTOM_Quit();
int32_t Application_Get_Custom_PropLoadedLevel();
// By name with index -1, else by index. A new AsyncOperation (no constructor runs) owning the
// load's first reference; null, after the lookup's error, when there is no such scene.
ScriptingObjectPtr Application_CUSTOM_LoadLevelAsync(ScriptingStringArg name, int32_t index, bool additive,
                                                     bool mustCompleteNextFrame);
int32_t Application_Get_Custom_PropPlatform();
// A change is stored; switching it on also resumes a paused player.
void Application_Set_Custom_PropRunInBackground(bool value);
int32_t Application_Get_Custom_PropSystemLanguage();
