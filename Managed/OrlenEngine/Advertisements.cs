using System.Runtime.CompilerServices;

namespace OrlenEngine.Advertisements
{
    // The advertising service's calls. This platform has no service behind them: every call is
    // accepted and no advert is ever ready to show.
    public static class OrlenAdsInternal
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RegisterNative();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Init(string gameId, bool testModeEnabled, bool debugModeEnabled, string orlenVersion);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Show(string zoneId, string rewardItemKey, string options);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CanShowAds(string zoneId);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetLogLevel(int logLevel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetCampaignDataURL(string url);
    }
}
