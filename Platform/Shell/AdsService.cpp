/*
 * Gives the ads entry points empty bodies: settings are ignored and showing always reports false.
 */
#include "Platform/Shell/AdsService.h"

void OrlenAdsServiceInit(const char*, bool) {}
bool OrlenAdsServiceShow(const char*, const char*) { return false; }
bool OrlenAdsServiceCanShow() { return false; }
void OrlenAdsServiceSetLogLevel(int) {}
void OrlenAdsServiceSetCampaignDataUrl(const char*) {}
