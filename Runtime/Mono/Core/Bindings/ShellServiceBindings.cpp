/*
 * Converts managed strings to UTF-8 and forwards each request to the platform's URL opener or
 * advertising service, keeping no state here. Parameters left unnamed are accepted to match the
 * managed signature and have no effect.
 */
#include "Runtime/Mono/Core/Bindings/ShellServiceBindings.h"
#include <string>
#include "Platform/Shell/AdsService.h"
#include "Platform/Shell/UrlOpener.h"

void Application_CUSTOM_OpenURL(ScriptingStringArg url) { plat::OpenURL(url.ToUtf8()); }

void OrlenAdsInternal_CUSTOM_RegisterNative() {}

void OrlenAdsInternal_CUSTOM_Init(ScriptingStringArg gameId, bool testMode, bool, ScriptingStringArg)
{
    // The named string owns the characters that c_str() points to, so they outlive the service
    // call.
    const std::string id = gameId.ToUtf8();
    OrlenAdsServiceInit(id.c_str(), testMode);
}

bool OrlenAdsInternal_CUSTOM_Show(ScriptingStringArg zoneId, ScriptingStringArg rewardItemKey, ScriptingStringArg)
{
    const std::string zone = zoneId.ToUtf8();
    const std::string reward = rewardItemKey.ToUtf8();
    return OrlenAdsServiceShow(zone.c_str(), reward.c_str());
}

// The answer does not depend on the zone passed in.
bool OrlenAdsInternal_CUSTOM_CanShowAds(ScriptingStringArg) { return OrlenAdsServiceCanShow(); }

void OrlenAdsInternal_CUSTOM_SetLogLevel(int32_t level) { OrlenAdsServiceSetLogLevel(level); }

void OrlenAdsInternal_CUSTOM_SetCampaignDataURL(ScriptingStringArg url)
{
    const std::string text = url.ToUtf8();
    OrlenAdsServiceSetCampaignDataUrl(text.c_str());
}
