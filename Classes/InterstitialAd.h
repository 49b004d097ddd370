#pragma once
#include <memory>
#include "Classes/RenderPluginDelegate.h"
#include "Platform/Shell/Advertising.h"

namespace plat
{
class ViewController;
}

// A full-screen interstitial of the advertising framework, loaded at creation and presented from a
// view controller. With auto reload a used or unloaded advertisement is replaced by a new one; a
// failed one is always replaced. The engine pauses while the advertisement covers the app. Nothing
// in the shell makes one.
class OrlenInterstitialAd final : public plat::InterstitialAdDelegate
{
public:
    OrlenInterstitialAd(std::shared_ptr<plat::ViewController> presenter, bool autoReload);
    ~OrlenInterstitialAd() override;
    OrlenInterstitialAd(const OrlenInterstitialAd&) = delete;
    OrlenInterstitialAd& operator=(const OrlenInterstitialAd&) = delete;

    // The current advertisement, null after an unload.
    plat::InterstitialAd* GetInterstitial() const { return m_Interstitial.get(); }
    void Show();
    // A new advertisement whatever auto reload says.
    void ReloadAD();

    bool InterstitialAdActionShouldBegin(plat::InterstitialAd& ad, bool willLeaveApplication) override;
    void InterstitialAdDidFail(plat::InterstitialAd& ad, const std::string& description) override;
    void InterstitialAdDidLoad(plat::InterstitialAd& ad) override;
    void InterstitialAdDidUnload(plat::InterstitialAd& ad) override;
    void InterstitialAdActionDidFinish(plat::InterstitialAd& ad) override;

private:
    void LoadAD();
    void UnloadAD();
    void HandleReloadAD();

    OrlenViewControllerListener m_Listener;
    std::unique_ptr<plat::InterstitialAd> m_Interstitial;
    std::shared_ptr<plat::ViewController> m_PresentController;
    bool m_AutoReload = false;
    bool m_DidShowAd = false;
    // Tells a reload queued on the run loop whether this wrapper still exists.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
