using System.Runtime.CompilerServices;

namespace OrlenEngine.Advertisements
{
    // The advertising service's calls. This platform has no service behind them: every call is
    // accepted and no advert is ever ready to show.
    public static class OrlenAdsInternal
    {
        public delegate void onCampaignsAvailableDelegate();
        public delegate void onCampaignsFetchFailedDelegate();
        public delegate void onShowDelegate();
        public delegate void onHideDelegate();
        public delegate void onVideoCompletedDelegate(string rewardItemKey, bool skipped);
        public delegate void onVideoStartedDelegate();

        public static event onCampaignsAvailableDelegate onCampaignsAvailable;
        public static event onCampaignsFetchFailedDelegate onCampaignsFetchFailed;
        public static event onShowDelegate onShow;
        public static event onHideDelegate onHide;
        public static event onVideoCompletedDelegate onVideoCompleted;
        public static event onVideoStartedDelegate onVideoStarted;

        public static void RemoveAllEventHandlers()
        {
            onCampaignsAvailable = null;
            onCampaignsFetchFailed = null;
            onShow = null;
            onHide = null;
            onVideoCompleted = null;
            onVideoStarted = null;
        }

        // The service's callbacks.
        static void CallOnCampaignsAvailable() { if (onCampaignsAvailable != null) onCampaignsAvailable(); }
        static void CallOnCampaignsFetchFailed() { if (onCampaignsFetchFailed != null) onCampaignsFetchFailed(); }
        static void CallOnShow() { if (onShow != null) onShow(); }
        static void CallOnHide() { if (onHide != null) onHide(); }
        static void CallOnVideoCompleted(string rewardItemKey, bool skipped) { if (onVideoCompleted != null) onVideoCompleted(rewardItemKey, skipped); }
        static void CallOnVideoStarted() { if (onVideoStarted != null) onVideoStarted(); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void RegisterNative();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void Init(string gameId, bool testModeEnabled, bool debugModeEnabled, string orlenVersion);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool Show(string zoneId, string rewardItemKey, string options);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool CanShowAds(string zoneId);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void SetLogLevel(int logLevel);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void SetCampaignDataURL(string url);
    }
}
