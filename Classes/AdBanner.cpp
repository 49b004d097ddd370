/*
 * Places an ad banner inside a parent view and passes its events on to the engine. Changes of
 * layout code, manual position, visibility or orientation, and a failed load, all end in
 * LayoutBannerImpl, which works out the banner's centre from the stored state and then its frame.
 * A banner that is not showing is moved below the parent rather than hidden; real hiding is used
 * only while the interface rotates. The constructor registers the object as listener and delegate,
 * and the destructor undoes both before the view itself goes.
 */
#include "Classes/AdBanner.h"
#include <cstdio>
#include "Classes/EngineEntryPoints.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Screen.h"

namespace
{
// Has to be tested before any bit field is read: all bits of -1 are set, so -1 & 1 would select
// the far edge.
constexpr int kManualLayout = -1;
constexpr int kFlexibleWidthAndHeight = 18;
constexpr int kTouchesInTheMainView = 1;

// A centre coordinate by a layout field: 0 the near edge, 1 the far edge, 2 the middle, 3 the
// manual coordinate.
double PlaceAlong(int field, double parentExtent, double extent, double manual)
{
    // Results are centres, not edges: with a parent of 480 and an extent of 50, fields 0, 1 and 2
    // give 25, 455 and 240.
    switch (field)
    {
        case 0: return extent / 2.0;
        case 1: return parentExtent - extent / 2.0;
        case 2: return parentExtent / 2.0;
        default: return manual;
    }
}
}

OrlenADBanner::OrlenADBanner(const std::shared_ptr<plat::View>& parent, int layout, int adType)
    : m_View(std::make_shared<plat::AdBannerView>(adType))
{
    m_Listener.interfaceWillChangeOrientation = [this](const plat::Notification&) { m_View->SetHidden(true); };
    m_Listener.interfaceDidChangeOrientation = [this](const plat::Notification&) {
        if (m_ShowingBanner)
            m_View->SetHidden(false);
        LayoutBannerImpl();
    };
    // The listener is registered by address and its callbacks capture this, so the object must
    // stay where it is until the destructor removes the listener.
    OrlenAddViewNotificationListener(&m_Listener);
    m_View->SetContentScaleFactor(plat::Screen::Main().GetScale());
    m_View->SetBounds(parent->GetBounds());
    m_View->SetAutoresizingMask(kFlexibleWidthAndHeight);
    m_View->SetDelegate(this);
    m_Layout = layout;
    m_ShowingBanner = false;
    // Must precede the layout call, which does nothing without a superview. As m_ShowingBanner is
    // false, that first layout puts the banner out of sight.
    parent->AddSubview(m_View);
    LayoutBannerImpl();
    OrlenRegisterTouchView(m_View, kTouchesInTheMainView);
}

OrlenADBanner::~OrlenADBanner()
{
    OrlenRemoveViewNotificationListener(&m_Listener);
    OrlenUnregisterTouchView(m_View.get());
    // The view can outlive this object, so it must stop calling back here first.
    m_View->SetDelegate(nullptr);
    // The lambda captures this local copy rather than this, which keeps the view alive until the
    // main loop has detached it, after the object is gone.
    std::shared_ptr<plat::AdBannerView> view = m_View;
    plat::RunLoop::Main().Post([view] { view->RemoveFromSuperview(); });
}

void OrlenADBanner::LayoutBanner(int layout)
{
    m_Layout = layout;
    LayoutBannerImpl();
}

void OrlenADBanner::PositionForUserLayout(double x, double y)
{
    m_UserX = x;
    m_UserY = y;
    LayoutBannerImpl();
}

void OrlenADBanner::ShowBanner(bool show)
{
    // Unhides even when show is false, because the layout then moves the banner off the parent.
    m_View->SetHidden(false);
    m_ShowingBanner = show;
    LayoutBannerImpl();
}

float OrlenADBanner::LayoutX(const plat::View& parent) const
{
    const double parentWidth = parent.GetBounds().width;
    const double width = m_View->GetBounds().width;
    const bool mediumRectangle = m_View->GetAdType() == plat::AdBannerView::kAdTypeMediumRectangle;
    if (m_Layout == kManualLayout)
        return static_cast<float>(mediumRectangle ? m_UserX : parentWidth / 2.0);
    // Only the medium rectangle has a horizontal choice; other types are centred.
    if (!mediumRectangle)
        return static_cast<float>(parentWidth / 2.0);
    return static_cast<float>(PlaceAlong((m_Layout >> 2) & 3, parentWidth, width, m_UserX));
}

float OrlenADBanner::LayoutY(const plat::View& parent) const
{
    const double parentHeight = parent.GetBounds().height;
    const double height = m_View->GetBounds().height;
    if (!m_ShowingBanner)
        return static_cast<float>(parentHeight + height);
    if (m_Layout == kManualLayout)
        return static_cast<float>(m_UserY);
    const bool mediumRectangle = m_View->GetAdType() == plat::AdBannerView::kAdTypeMediumRectangle;
    // The low two bits are the vertical field, the next two the horizontal one: layout 9 (binary
    // 1001) is far edge vertically and middle horizontally. Other types read only bit 0, so they
    // know just the near and far edge.
    return static_cast<float>(PlaceAlong(mediumRectangle ? (m_Layout & 3) : (m_Layout & 1), parentHeight, height, m_UserY));
}

void OrlenADBanner::LayoutBannerImpl()
{
    plat::View* parent = m_View->GetSuperview();
    if (parent == nullptr)
        return;
    // The centre comes from the sizes of the previous layout; the new size keeps that centre.
    const float x = LayoutX(*parent);
    const float y = LayoutY(*parent);
    const plat::View::Frame parentBounds = parent->GetBounds();
    const plat::View::Frame size = m_View->SizeThatFits(parentBounds.width, parentBounds.height);
    // Turns the centre into the corner that the frame needs.
    m_View->SetFrame({x - size.width / 2.0f, y - size.height / 2.0f, size.width, size.height});
    parent->LayoutSubviews();
}

bool OrlenADBanner::BannerViewActionShouldBegin(plat::AdBannerView&, bool willLeaveApplication)
{
    if (!willLeaveApplication)
    {
        OrlenSetPaused(true);
        // Remembered so that BannerViewActionDidFinish resumes only after a pause made here;
        // actions that leave the application do not pause.
        m_PausedByAction = true;
    }
    return true;
}

void OrlenADBanner::BannerViewActionDidFinish(plat::AdBannerView&)
{
    if (m_PausedByAction)
    {
        m_PausedByAction = false;
        OrlenSetPaused(false);
    }
    OrlenBannerWasClicked();
}

void OrlenADBanner::BannerViewDidLoadAd(plat::AdBannerView&) { OrlenBannerWasLoaded(); }

void OrlenADBanner::BannerViewDidFailToReceiveAd(plat::AdBannerView&, const std::string& description)
{
    std::printf("ADBannerView error: %s\n", description.c_str());
    std::fflush(stdout);
    // Cleared before the layout below, which then moves the banner out of sight until
    // ShowBanner(true); a later successful load alone does not bring it back.
    m_ShowingBanner = false;
    OrlenBannerFailedToLoad();
    LayoutBannerImpl();
}
