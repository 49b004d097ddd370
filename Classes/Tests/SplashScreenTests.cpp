/*
 * Checks which launch picture or storyboard view the splash shows, how it is turned, and when it
 * and its activity indicator go away. Each application test lays out a temporary bundle folder,
 * sets the system flags, idiom and info values, and then launches, because the splash is built
 * during launch from what is set by then. The results are read from the splash and its controller,
 * which are reached through their global instances.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "Classes/InterfaceOrientation.h"
#include "Classes/SplashScreen.h"
#include "Classes/Tests/ShellTestFixture.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
// A bundle folder of its own with the given files (empty contents), removed afterwards.
class SplashBundle
{
public:
    // File names may contain folders: "Images/LaunchImage.png" first creates Images under the
    // temporary folder. The text written is no real picture, so the tests compare image paths and
    // not pixels.
    explicit SplashBundle(std::initializer_list<const char*> files)
    {
        for (const char* file : files)
        {
            const std::filesystem::path path = m_Folder.Join(file);
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "png";
        }
        // The newest bundle wins: constructing a second one in the same test redirects lookups to
        // its folder, though the first folder still exists.
        plat::SetAppPathsOverride(m_Folder.Path().c_str(), nullptr, nullptr);
    }
    std::string Join(const char* name) const { return m_Folder.Join(name); }

private:
    TemporaryFolder m_Folder{"splash"};
};

// Replaces the bundle's info values for the running test; TearDown passes null to the same setter.
void SetInfo(const plat::PropertyValue& info)
{
    plat::Bundle::Main().SetInfoValuesForTesting(&info);
}

plat::PropertyValue Orientations(std::initializer_list<const char*> names)
{
    plat::PropertyValue::Array list;
    for (const char* name : names)
        list.emplace_back(std::string(name));
    return plat::PropertyValue(list);
}
} // namespace

TEST(LaunchImage, TheFileNameFollowsTheDeviceItsScreenAndTheSystem)
{
    struct Case
    {
        bool phone;
        float scale, width, height;
        bool system70;
        const char* orientation;
        const char* expected;
    };
    // The suffix does not simply follow the scale. A 375 by 667 phone at scale 3 still gets
    // "-667h@2x", while 414 by 736 gets "-736h@3x"; both carry 800 in place of 700. An iPad at
    // scale 3 stays at "@2x", and a phone at scale 4 with height 720 gets "@3x" without a height
    // part. With system70 false the number is left out, as in "LaunchImage-568h@2x".
    const Case cases[] = {
        {true, 3, 375, 667, true, "", "LaunchImage-800-667h@2x"},
        {true, 2, 320, 568, true, "", "LaunchImage-700-568h@2x"},
        {true, 2, 320, 568, false, "", "LaunchImage-568h@2x"},
        {false, 2, 1024, 768, true, "-Landscape", "LaunchImage-700-Landscape@2x~ipad"},
        {false, 3, 1024, 768, false, "-Portrait", "LaunchImage-Portrait@2x~ipad"},
        {true, 3, 414, 736, true, "-Portrait", "LaunchImage-800-Portrait-736h@3x"},
        {true, 1, 320, 480, false, "", "LaunchImage"},
        {true, 4, 1280, 720, true, "", "LaunchImage-700@3x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchImageFileName(c.phone, c.scale, c.width, c.height, c.system70, c.orientation), c.expected) << c.expected;
}

TEST_F(ShellTest, TheSplashAndItsIndicatorShowFromLaunchUntilTheGameView)
{
    SplashBundle bundle({"LaunchImage-700.png"});
    // Has to be set before launch: it puts the "-700" into the built name, which then matches the
    // only file in the bundle.
    GetShellState().systemAtLeast70 = true;
    plat::PropertyValue info(plat::PropertyValue::Dictionary{});
    // Style 0 is a real style and brings up the indicator; having no indicator is expressed by a
    // missing key or by -1, as the next test shows.
    info["Orlen_LoadingActivityIndicatorStyle"] = plat::PropertyValue(int64_t(0));
    SetInfo(info);
    plat::Application::Shared().FinishLaunching(plat::PropertyValue());

    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    const plat::Window& window = *m_Controller->GetWindow();
    EXPECT_EQ(splash->GetSuperview(), &window);
    EXPECT_EQ(window.GetSubviews().back().get(), splash) << "in front of everything";
    EXPECT_EQ(window.GetRootViewController().get(), SplashScreenController::Instance());
    ASSERT_NE(splash->GetImageView(), nullptr);
    EXPECT_EQ(splash->GetImageView()->GetImage()->path, bundle.Join("LaunchImage-700.png"));
    // A phone's launch picture is upright portrait: on the landscape interface the splash is turned.
    EXPECT_LT(splash->GetBounds().width, splash->GetBounds().height);
    // Starting from interface orientation 3, the splash's own transform leads to 1, so the picture
    // stands in portrait although the interface is landscape.
    EXPECT_EQ(OrientationAfterTransform(3, splash->GetTransform()), 1);
    splash->LayoutSubviews();
    EXPECT_FLOAT_EQ(splash->GetImageView()->GetFrame().width, splash->GetBounds().width) << "the picture fills the splash";

    ActivityIndicator* indicator = GetActivityIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetSuperview(), splash);
    EXPECT_TRUE(indicator->IsAnimating());
    // The expected centre is half of the splash's frame, not of its bounds, which matters because
    // the splash is turned here.
    EXPECT_FLOAT_EQ(indicator->GetCenterX(), splash->GetFrame().width / 2.0f);
    EXPECT_FLOAT_EQ(indicator->GetCenterY(), splash->GetFrame().height / 2.0f);

    // Launch alone leaves the splash up. Activation and one run loop pass start the graphics, and
    // that swaps in the game view.
    plat::Application::Shared().BecomeActive();
    plat::RunLoop::Main().RunPass();
    EXPECT_EQ(SplashScreen::Instance(), nullptr) << "the game view replaces the splash";
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    EXPECT_EQ(window.GetRootView(), m_Controller->GetRootView());
    EXPECT_EQ(window.GetRootViewController(), m_Controller->GetRootViewController());
}

TEST_F(ShellTest, TheSplashTakesTheAssetImageFromSystem8AndNoIndicatorWithoutAStyle)
{
    // Both candidates exist, so the path found shows which one was chosen and not merely which one
    // was there.
    SplashBundle bundle({"Images/LaunchImage.png", "LaunchImage.png"});
    GetShellState().systemAtLeast80 = true;
    plat::Application::Shared().FinishLaunching(plat::PropertyValue());
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetImageView()->GetImage()->path, bundle.Join("Images/LaunchImage.png"));
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    // The old splash goes first, so that Instance() below returns one built under the changed
    // flag.
    OrlenDestroySplashScreen();

    GetShellState().systemAtLeast80 = false;
    OrlenCreateSplashScreen(*m_Controller->GetWindow());
    EXPECT_EQ(SplashScreen::Instance()->GetImageView()->GetImage()->path, bundle.Join("LaunchImage.png"))
        << "before 8.0 the file of the built name";
    OrlenShowActivityIndicator(SplashScreen::Instance(), -1);
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    OrlenDestroySplashScreen();

    // Lookups now go to a folder without files. The splash must still get an image view, only with
    // an empty image in it.
    SplashBundle empty({});
    OrlenCreateSplashScreen(*m_Controller->GetWindow());
    ASSERT_NE(SplashScreen::Instance()->GetImageView(), nullptr);
    EXPECT_TRUE(SplashScreen::Instance()->GetImageView()->GetImage()->IsEmpty()) << "a missing file leaves it empty";
}

TEST_F(ShellTest, APhoneWithALandscapeOnlyStoryboardKeepsItsSplashInLandscape)
{
    SplashBundle bundle({"LaunchScreen-iPhone.nib"});
    GetShellState().systemAtLeast80 = true;
    plat::SetUserInterfaceIdiom(plat::kUserInterfaceIdiomPhone);
    plat::PropertyValue info(plat::PropertyValue::Dictionary{});
    info["UILaunchStoryboardName"] = "LaunchScreen-iPhone";
    // Both landscapes are listed on purpose: the checks below expect just the right one to survive
    // for a phone with a storyboard.
    info["UISupportedInterfaceOrientations"] =
        Orientations({"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"});
    SetInfo(info);
    plat::Application::Shared().FinishLaunching(plat::PropertyValue());

    const SplashScreenState& state = GetSplashScreenState();
    EXPECT_TRUE(state.storyboard);
    EXPECT_TRUE(state.landscapeOnlyStoryboard);
    EXPECT_FALSE(state.supportsLandscapeLeft) << "a phone's storyboard keeps one landscape";
    SplashScreenController* controller = SplashScreenController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->SupportedInterfaceOrientations(), plat::kInterfaceOrientationMaskLandscapeRight);
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash->GetXibView(), nullptr);
    EXPECT_EQ(splash->GetXibView()->GetName(), "LaunchScreen-iPhone");
    EXPECT_EQ(splash->GetImageView(), nullptr);

    // Whatever the device turned to, each rotation ends with the splash in orientation 3.
    for (int deviceOrientation : {1, 2, 4})
    {
        plat::Application::Shared().SetStatusBarOrientation(deviceOrientation);
        // The coordinator carries the turn between 3 and the new device orientation, and the
        // result is read after Complete. For device orientation 1, applying the splash's transform
        // to 1 must give 3 again, so the splash has cancelled the turn.
        plat::TransitionCoordinator coordinator(RotationBetweenOrientations(3, deviceOrientation));
        controller->ViewWillTransitionToSize(720, 1280, &coordinator);
        coordinator.Complete();
        EXPECT_EQ(OrientationAfterTransform(deviceOrientation, splash->GetTransform()), 3) << deviceOrientation;
    }
    // One more update after the three rotations; a view loaded anew on each update would show up
    // as extra subviews.
    splash->UpdateOrientation(1);
    EXPECT_EQ(splash->GetSubviews().size(), 1u) << "the storyboard's view is loaded once";
}

TEST_F(ShellTest, OnAnIPadTheSplashFollowsRotationsWithItsOrientationsPicture)
{
    SplashBundle bundle({"LaunchImage-700-Landscape~ipad.png", "LaunchImage-700-Portrait~ipad.png"});
    GetShellState().systemAtLeast70 = true;
    plat::SetUserInterfaceIdiom(plat::kUserInterfaceIdiomPad);
    plat::PropertyValue info(plat::PropertyValue::Dictionary{});
    info["UISupportedInterfaceOrientations"] =
        Orientations({"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"});
    SetInfo(info);
    plat::Application::Shared().FinishLaunching(plat::PropertyValue());
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(GetSplashScreenState().perOrientation);
    // The interface starts in landscape, so the landscape file comes first; both files exist,
    // which lets the rotation below find its own.
    EXPECT_EQ(splash->GetImageView()->GetImage()->path, bundle.Join("LaunchImage-700-Landscape~ipad.png"));

    // Orientation 1 is portrait. The assertion stops the test if the turn is refused, as the
    // picture would then have no reason to change.
    ASSERT_TRUE(plat::RotateDevice(*m_Controller->GetWindow(), 1));
    EXPECT_EQ(splash->GetImageView()->GetImage()->path, bundle.Join("LaunchImage-700-Portrait~ipad.png"));
    EXPECT_EQ(splash->GetSubviews().size(), 1u) << "the picture changes in the same image view";
}
