#pragma once
#include <memory>
#include <string>
#include "Platform/Shell/View.h"

namespace plat
{
class ViewController;
class AdBannerView;
class InterstitialAd;

// The advertising framework's stand-in: a banner view and a full-screen interstitial, whose
// delegates hear what the framework reports. No advertising service exists here, so nothing loads
// or fails by itself; whoever stands in for the service (tests) calls the delegates.
class AdBannerViewDelegate
{
public:
    virtual ~AdBannerViewDelegate() = default;
    // Answers whether the action may begin.
    virtual bool BannerViewActionShouldBegin(AdBannerView& banner, bool willLeaveApplication) = 0;
    virtual void BannerViewActionDidFinish(AdBannerView& banner) = 0;
    virtual void BannerViewDidLoadAd(AdBannerView& banner) = 0;
    virtual void BannerViewDidFailToReceiveAd(AdBannerView& banner, const std::string& description) = 0;
};

// Ad type 0 is the banner, 1 the medium rectangle.
class AdBannerView : public View
{
public:
    static constexpr int kAdTypeBanner = 0;
    static constexpr int kAdTypeMediumRectangle = 1;

    explicit AdBannerView(int adType) : View("adbanner"), m_AdType(adType) {}
    int GetAdType() const { return m_AdType; }
    // The size the banner takes in a space of that size: a banner the space's width and 50 points
    // high, a medium rectangle 300 × 250.
    Frame SizeThatFits(float width, float height) const;
    void SetDelegate(AdBannerViewDelegate* delegate) { m_Delegate = delegate; }
    AdBannerViewDelegate* GetDelegate() const { return m_Delegate; }

private:
    int m_AdType;
    AdBannerViewDelegate* m_Delegate = nullptr;
};

class InterstitialAdDelegate
{
public:
    virtual ~InterstitialAdDelegate() = default;
    virtual bool InterstitialAdActionShouldBegin(InterstitialAd& ad, bool willLeaveApplication) = 0;
    virtual void InterstitialAdDidFail(InterstitialAd& ad, const std::string& description) = 0;
    virtual void InterstitialAdDidLoad(InterstitialAd& ad) = 0;
    virtual void InterstitialAdDidUnload(InterstitialAd& ad) = 0;
    virtual void InterstitialAdActionDidFinish(InterstitialAd& ad) = 0;
};

class InterstitialAd
{
public:
    void SetDelegate(InterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    InterstitialAdDelegate* GetDelegate() const { return m_Delegate; }
    // Shows the advertisement over the controller's view (recorded: nothing draws here).
    void PresentFromViewController(ViewController* controller) { m_PresentedFrom = controller; }
    ViewController* GetPresentingController() const { return m_PresentedFrom; }

private:
    InterstitialAdDelegate* m_Delegate = nullptr;
    ViewController* m_PresentedFrom = nullptr;
};
}
