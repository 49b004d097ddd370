#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"

// The internal calls of Application.OpenURL and of the advertising class, over the platform's URL
// opening and its advertising service (which never has an advert). Managed strings arrive as
// UTF-8; a null string is an empty text. Main thread.

// The platform opens http, https and mailto URLs in the desktop's program; anything else nothing.
void Application_CUSTOM_OpenURL(ScriptingStringArg url);

void OrlenAdsInternal_CUSTOM_RegisterNative();
void OrlenAdsInternal_CUSTOM_Init(ScriptingStringArg gameId, bool testMode, bool debugMode, ScriptingStringArg version);
bool OrlenAdsInternal_CUSTOM_Show(ScriptingStringArg zoneId, ScriptingStringArg rewardItemKey, ScriptingStringArg options);
bool OrlenAdsInternal_CUSTOM_CanShowAds(ScriptingStringArg zoneId);
void OrlenAdsInternal_CUSTOM_SetLogLevel(int32_t level);
void OrlenAdsInternal_CUSTOM_SetCampaignDataURL(ScriptingStringArg url);
