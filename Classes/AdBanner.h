#pragma once
#include <memory>
#include "Classes/RenderPluginDelegate.h"
#include "Platform/Shell/Advertising.h"

// A banner of the advertising framework in a parent view, kept at its layout position. Layout code
// -1 places it at the point given by PositionForUserLayout; any other code holds the vertical place
// in bits 0-1 and the horizontal in bits 2-3 (0 top/left, 1 bottom/right, 2 centre, 3 the manual
// coordinate). Only a medium rectangle (ad type 1) uses both; any other type uses bit 0 alone (top
// or bottom) and is centred. Until shown, the banner waits below the parent's bottom edge. Its
// events reach the engine as shell-event flags. Nothing in the shell makes one.
class OrlenADBanner final : public plat::AdBannerViewDelegate
{
public:
    OrlenADBanner(const std::shared_ptr<plat::View>& parent, int layout, int adType = plat::AdBannerView::kAdTypeBanner);
    // Stops listening and leaves the touch registry at once; the view leaves its parent on the main
    // run loop's next pass.
    ~OrlenADBanner() override;
    OrlenADBanner(const OrlenADBanner&) = delete;
    OrlenADBanner& operator=(const OrlenADBanner&) = delete;

    plat::AdBannerView& GetView() { return *m_View; }
    bool IsAdVisible() const { return m_ShowingBanner; }
    void LayoutBanner(int layout);
    void PositionForUserLayout(double x, double y);
    void ShowBanner(bool show);

    bool BannerViewActionShouldBegin(plat::AdBannerView& banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(plat::AdBannerView& banner) override;
    void BannerViewDidLoadAd(plat::AdBannerView& banner) override;
    void BannerViewDidFailToReceiveAd(plat::AdBannerView& banner, const std::string& description) override;

private:
    void LayoutBannerImpl();
    float LayoutX(const plat::View& parent) const;
    float LayoutY(const plat::View& parent) const;

    OrlenViewControllerListener m_Listener;
    std::shared_ptr<plat::AdBannerView> m_View;
    double m_UserX = 0.0;
    double m_UserY = 0.0;
    int m_Layout = 0;
    bool m_ShowingBanner = false;
    // Whether this banner's action paused the engine, so that its end resumes only that pause.
    bool m_PausedByAction = false;
};
