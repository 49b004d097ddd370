/*
 * Drives the banner and the interstitial through their platform delegates and posted
 * notifications, then compares what the test engine recorded. Pauses and resumes land in
 * m_Engine.calls at once, while ad events become script messages when OrlenDeliverShellEvents
 * runs, so the tests deliver before they read m_Engine.messages. A destroyed banner leaves its
 * parent, and a used interstitial is replaced, on a later pass of the main run loop, so those
 * checks run a pass first.
 */
#include "Classes/AdBanner.h"
#include "Classes/InterstitialAd.h"
#include "Classes/ShellNotifications.h"
#include "Classes/Tests/ShellTestFixture.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"

namespace
{
// The two sides differ, so a mix-up of width and height shows in the expected centres: the middle
// is 240 across and 160 down.
constexpr float kParentWidth = 480.0f;
constexpr float kParentHeight = 320.0f;

// One row of the layout table. The expected centre is a function of the banner's size after
// layout, so the rows need no fixed ad size; lambdas without captures convert to these plain
// function pointers.
struct CentreCase
{
    int adType;
    // An odd value puts the banner at the bottom (9, 1) and an even one at the top (4, 6). The
    // rectangle also takes its horizontal place from the value: 4 is the right edge, 9 the middle.
    // With -1 the position given to PositionForUserLayout counts.
    int layout;
    bool shown;
    // The expected centre, from the parent (W, H) and the banner (w, h) sizes.
    float (*x)(float W, float w);
    float (*y)(float H, float h);
    const char* what;
};

// A frame holds its near corner, so the centre is half a size further on: a start of 190 with a
// size of 100 gives 240.
float CentreOf(float from, float size) { return from + size / 2.0f; }
}

TEST_F(ShellTest, ABannerTakesItsLayoutPositionAndWaitsBelowTheParentUntilShown)
{
    // The hidden row expects the centre one whole banner height under the parent's edge. With a
    // height of 50 that is 320 + 50 = 370, so the banner's top is at 345 and none of it overlaps
    // the parent.
    const CentreCase cases[] = {
        {1, 9, true, [](float W, float) { return W / 2; }, [](float H, float h) { return H - h / 2; }, "rectangle: bottom, centre"},
        {1, 4, true, [](float W, float w) { return W - w / 2; }, [](float, float h) { return h / 2; }, "rectangle: top, right"},
        {0, 6, true, [](float W, float) { return W / 2; }, [](float, float h) { return h / 2; }, "banner: bit 0 alone, centred"},
        {0, 1, true, [](float W, float) { return W / 2; }, [](float H, float h) { return H - h / 2; }, "banner: bottom"},
        {0, 9, false, [](float W, float) { return W / 2; }, [](float H, float h) { return H + h; }, "never shown: below the parent"},
        {0, -1, true, [](float W, float) { return W / 2; }, [](float, float) { return 77.0f; }, "manual: the given y only"},
        {1, -1, true, [](float, float) { return 55.0f; }, [](float, float) { return 77.0f; }, "manual rectangle: both"},
    };
    for (const CentreCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Parent and banner are new for each row, so no position or size carries over from the row
        // before.
        auto parent = std::make_shared<plat::View>("parent", plat::View::Frame{0, 0, kParentWidth, kParentHeight});
        OrlenADBanner banner(parent, row.layout, row.adType);
        // Called for all rows, though 55 and 77 matter just in the two with layout -1; the other
        // rows show that a stored position does not disturb a computed one.
        banner.PositionForUserLayout(55.0, 77.0);
        // Laid out twice: each layout centres by the size the one before gave the banner.
        banner.ShowBanner(row.shown);
        banner.ShowBanner(row.shown);
        const plat::View::Frame frame = banner.GetView().GetFrame();
        EXPECT_FLOAT_EQ(CentreOf(frame.x, frame.width), row.x(kParentWidth, frame.width));
        EXPECT_FLOAT_EQ(CentreOf(frame.y, frame.height), row.y(kParentHeight, frame.height));
        EXPECT_EQ(banner.IsAdVisible(), row.shown);
        // A hidden banner stays a child of the parent. It is moved out of sight, not removed.
        EXPECT_EQ(banner.GetView().GetSuperview(), parent.get());
    }
    // The destroyed banners leave their parents on a run loop pass, so one runs here to keep that
    // work from reaching the next test.
    plat::RunLoop::Main().RunPass();
}

TEST_F(ShellTest, ABannersEventsPauseOnlyForItsOwnActionAndRaiseTheirFlags)
{
    StartApp();
    auto parent = std::make_shared<plat::View>("parent", plat::View::Frame{0, 0, kParentWidth, kParentHeight});
    {
        // The inner block ends the banner's life while the parent lives on, so the lines after it
        // can watch the view go.
        OrlenADBanner banner(parent, 1);
        banner.ShowBanner(true);
        // Launch and the first ShowBanner may have recorded entries of their own; the exact
        // comparisons below need empty lists.
        m_Engine.calls.clear();
        m_Engine.messages.clear();
        plat::AdBannerViewDelegate& delegate = *banner.GetView().GetDelegate();

        // The flag says whether the action leaves the app. With false the app stays in front, so
        // the engine is paused with 2 when the action begins and resumed with 0 when it finishes.
        EXPECT_TRUE(delegate.BannerViewActionShouldBegin(banner.GetView(), false));
        delegate.BannerViewActionDidFinish(banner.GetView());
        EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"SetPause 2", "SetPause 0"}));
        // An action that leaves the app paused nothing, so its end resumes nothing (a pause the
        // app took for itself stays).
        m_Engine.calls.clear();
        EXPECT_TRUE(delegate.BannerViewActionShouldBegin(banner.GetView(), true));
        delegate.BannerViewActionDidFinish(banner.GetView());
        EXPECT_TRUE(m_Engine.calls.empty());

        delegate.BannerViewDidLoadAd(banner.GetView());
        // The capture must begin before the failure callback, which prints the error text to
        // standard output while it runs.
        testing::internal::CaptureStdout();
        delegate.BannerViewDidFailToReceiveAd(banner.GetView(), "no inventory");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADBannerView error: no inventory\n");
        EXPECT_FALSE(banner.IsAdVisible());
        const plat::View::Frame frame = banner.GetView().GetFrame();
        EXPECT_FLOAT_EQ(CentreOf(frame.y, frame.height), kParentHeight + frame.height) << "a failed banner leaves the screen";
        OrlenDeliverShellEvents();
        // Two actions began above, yet one click message arrives: events wait as flags and are not
        // queued one by one. The failure comes last, after the click and the load.
        EXPECT_EQ(m_Engine.messages, (std::vector<std::string>{"ADBannerView.FireBannerWasClicked", "ADBannerView.FireBannerWasLoaded",
                                                               "ADBannerView.FireBannerFailedToLoad"}));

        // A rotation hides the banner, then shows it again where it was meant to be shown.
        banner.ShowBanner(true);
        // The first notification hides the view and the second brings it back. ShowBanner(true)
        // has to come before them, since the failed load had moved the banner off screen.
        plat::NotificationCenter::Default().Post(kOrlenInterfaceWillChangeOrientation, nullptr);
        EXPECT_TRUE(banner.GetView().IsHidden());
        plat::NotificationCenter::Default().Post(kOrlenInterfaceDidChangeOrientation, nullptr);
        EXPECT_FALSE(banner.GetView().IsHidden());
    }
    // Gone from its parent on the run loop's next pass.
    EXPECT_EQ(parent->GetSubviews().size(), 1u);
    // The destructor leaves the view in the parent until this pass, which is why one subview is
    // still counted above and none below.
    plat::RunLoop::Main().RunPass();
    EXPECT_TRUE(parent->GetSubviews().empty());
    // The banner is destroyed, so it must have stopped observing by now; a callback left behind
    // would run on a dead object.
    plat::NotificationCenter::Default().Post(kOrlenInterfaceWillChangeOrientation, nullptr); // nobody listens
}

TEST_F(ShellTest, AnInterstitialPausesWhileShownAndReloadsAsItsAutoReloadSays)
{
    StartApp();
    auto presenter = std::make_shared<plat::ViewController>();
    for (bool autoReload : {true, false})
    {
        SCOPED_TRACE(autoReload ? "auto reload" : "no auto reload");
        OrlenInterstitialAd interstitial(presenter, autoReload);
        // An assertion that stops the test, because the following lines dereference the
        // interstitial without another check.
        ASSERT_NE(interstitial.GetInterstitial(), nullptr) << "loading starts at creation";
        m_Engine.messages.clear();
        interstitial.GetInterstitial()->GetDelegate()->InterstitialAdDidLoad(*interstitial.GetInterstitial());
        OrlenDeliverShellEvents();
        EXPECT_EQ(m_Engine.messages, (std::vector<std::string>{"ADInterstitialAd.FireInterstitialWasLoaded"}));

        m_Engine.calls.clear();
        interstitial.Show();
        EXPECT_EQ(interstitial.GetInterstitial()->GetPresentingController(), presenter.get());
        // The engine's view disappearing pauses with 2 and its return resumes with 0. That pair
        // ends the listening, so the third post must not add a second pause.
        plat::NotificationCenter::Default().Post(kOrlenViewDidDisappear, nullptr);
        plat::NotificationCenter::Default().Post(kOrlenViewWillAppear, nullptr);
        plat::NotificationCenter::Default().Post(kOrlenViewDidDisappear, nullptr); // no longer listening
        EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"SetPause 2", "SetPause 0"}));

        // The ad must survive its own finish callback, so the replacement is put off. After the
        // pass the slot holds a new ad with auto reload and is null without it.
        plat::InterstitialAd* used = interstitial.GetInterstitial();
        used->GetDelegate()->InterstitialAdActionDidFinish(*used);
        EXPECT_EQ(interstitial.GetInterstitial(), used) << "the reload waits for the run loop";
        plat::RunLoop::Main().RunPass();
        EXPECT_EQ(interstitial.GetInterstitial() != nullptr, autoReload);

        // A failure always loads a new one.
        interstitial.ReloadAD();
        testing::internal::CaptureStdout();
        // The round without auto reload left the slot null, so ReloadAD has to fill it before the
        // delegate can be reached here.
        interstitial.GetInterstitial()->GetDelegate()->InterstitialAdDidFail(*interstitial.GetInterstitial(), "timed out");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADInterstitialAd error: timed out\n");
        // Holds in both rounds, so a failed load is replaced whatever the auto reload setting
        // says.
        EXPECT_NE(interstitial.GetInterstitial(), nullptr);
    }
}
