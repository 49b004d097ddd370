#pragma once

// The advertising service behind the scripting API's advertisement calls. There is none on this
// platform: every call is accepted and changes nothing, and no advert is ever ready to show.
void OrlenAdsServiceInit(const char* gameId, bool testMode);
bool OrlenAdsServiceShow(const char* zoneId, const char* gamerSid);
bool OrlenAdsServiceCanShow();
void OrlenAdsServiceSetLogLevel(int level);
void OrlenAdsServiceSetCampaignDataUrl(const char* url);
