using OrlenEngine;
using OrlenEngine.Advertisements;

namespace OrlenTests
{
    // Calls of the platform services scripts reach: URL opening and the advertising service.
    public static class ShellServiceCalls
    {
        public static void Open(string url) { Application.OpenURL(url); }

        // What the advertising service answers around its set-up, null strings included.
        public static string AdsAnswers()
        {
            string answers = "can:" + OrlenAdsInternal.CanShowAds("zone");
            OrlenAdsInternal.RegisterNative();
            OrlenAdsInternal.SetLogLevel(4);
            OrlenAdsInternal.SetCampaignDataURL(null);
            OrlenAdsInternal.Init("12345", true, false, null);
            answers += "|can:" + OrlenAdsInternal.CanShowAds(null);
            answers += "|show:" + OrlenAdsInternal.Show("rewardedVideoZone", null, "");
            answers += "|show:" + OrlenAdsInternal.Show(null, null, null);
            return answers;
        }
    }
}
