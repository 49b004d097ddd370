#include "Classes/InterstitialAd.h"
#include <cstdio>
#include "Classes/EngineEntryPoints.h"
#include "Platform/Shell/RunLoop.h"

OrlenInterstitialAd::OrlenInterstitialAd(std::shared_ptr<plat::ViewController> presenter, bool autoReload)
    : m_PresentController(std::move(presenter)), m_AutoReload(autoReload)
{
    m_Listener.viewDidDisappear = [](const plat::Notification&) { OrlenSetPaused(true); };
    m_Listener.viewWillAppear = [this](const plat::Notification&) {
        OrlenSetPaused(false);
        OrlenRemoveViewNotificationListener(&m_Listener);
    };
    LoadAD();
}

OrlenInterstitialAd::~OrlenInterstitialAd()
{
    *m_Alive = false;
    OrlenRemoveViewNotificationListener(&m_Listener);
    UnloadAD();
}

void OrlenInterstitialAd::LoadAD()
{
    m_Interstitial = std::make_unique<plat::InterstitialAd>();
    m_Interstitial->SetDelegate(this);
}

void OrlenInterstitialAd::UnloadAD()
{
    if (m_Interstitial != nullptr)
        m_Interstitial->SetDelegate(nullptr);
    m_Interstitial.reset();
}

void OrlenInterstitialAd::HandleReloadAD()
{
    UnloadAD();
    if (m_AutoReload)
        LoadAD();
}

void OrlenInterstitialAd::ReloadAD()
{
    UnloadAD();
    LoadAD();
}

void OrlenInterstitialAd::Show()
{
    OrlenAddViewNotificationListener(&m_Listener);
    m_DidShowAd = true;
    if (m_Interstitial != nullptr)
        m_Interstitial->PresentFromViewController(m_PresentController.get());
}

bool OrlenInterstitialAd::InterstitialAdActionShouldBegin(plat::InterstitialAd&, bool) { return true; }

void OrlenInterstitialAd::InterstitialAdDidFail(plat::InterstitialAd&, const std::string& description)
{
    std::printf("ADInterstitialAd error: %s\n", description.c_str());
    std::fflush(stdout);
    ReloadAD();
}

void OrlenInterstitialAd::InterstitialAdDidLoad(plat::InterstitialAd&) { OrlenInterstitialWasLoaded(); }

void OrlenInterstitialAd::InterstitialAdDidUnload(plat::InterstitialAd&) { HandleReloadAD(); }

void OrlenInterstitialAd::InterstitialAdActionDidFinish(plat::InterstitialAd&)
{
    if (!m_DidShowAd)
        return;
    m_DidShowAd = false;
    // The advertisement is still finishing its action: it goes on a later pass of the run loop.
    std::shared_ptr<bool> alive = m_Alive;
    plat::RunLoop::Main().Post([this, alive] {
        if (*alive)
            HandleReloadAD();
    });
}
