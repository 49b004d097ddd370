/*
 * Follows an orientation change through the shell, from the transform arithmetic to the view
 * controllers, the swap of the root controller and the size and surface of the engine's view. The
 * first tests call the orientation functions and the rendering view directly. Those on ShellTest
 * start the app and read the outcome from m_Controller, m_Engine and the shared screen state.
 * Orientations are plain numbers from 1 to 4, and a requested orientation of 5 stands for
 * auto-rotation; it is set before StartApp because the start picks the root controller by it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Classes/InterfaceOrientation.h"
#include "Classes/OrlenView.h"
#include "Classes/OrlenViewControllers.h"
#include "Classes/ShellNotifications.h"
#include "Classes/Tests/ShellTestFixture.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/ViewController.h"
#include "Runtime/Player/Loop/ScreenManager.h"

namespace
{
// Rotation takes radians, while the tests count in degrees.
plat::AffineTransform TurnByDegrees(double degrees)
{
    return plat::AffineTransform::Rotation(degrees * M_PI / 180.0);
}

// Records the notifications of one name with their objects.
struct NotificationLog
{
    // The callbacks keep this object's address and the raw name pointers, so the log must stay
    // where it was built and the names must outlive it. It hears nothing posted before its
    // construction, so where it is declared relative to StartApp matters.
    explicit NotificationLog(std::vector<const char*> names)
    {
        for (const char* name : names)
            plat::NotificationCenter::Default().AddObserver(this, name, [this, name](const plat::Notification& n) {
                posted.push_back(name);
                objects.push_back(n.object);
            });
    }
    // Without this the center would go on calling into a destroyed log.
    ~NotificationLog() { plat::NotificationCenter::Default().RemoveObserver(this); }
    // Both lists grow together, so one index describes the same notification in each.
    std::vector<std::string> posted;
    std::vector<const void*> objects;
};

// A screen manager for the test that allows every orientation to auto-rotation.
struct AllOrientationsAllowed
{
    AllOrientationsAllowed()
    {
        // The order matters: the factory must be set before the manager is created, and the
        // manager must exist before its orientations can be allowed.
        SetScreenManagerFactory(&CreateScreenManagerIPhone);
        CreateScreenManager();
        // The masks passed are 1, 2, 4 and 8.
        for (int bit = 0; bit < 4; ++bit)
            GetScreenManagerPtr()->SetAllowedAutorotation(1 << bit, true);
    }
    ~AllOrientationsAllowed()
    {
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
    }
};

// A subview of the engine's view that notes whether animations were on at each of its layouts.
class LayoutProbe : public plat::View, public OrlenViewLayoutListener
{
public:
    // The setting is noted during the layout itself, because it may be switched back by the time
    // the rotation returns.
    void OnOrlenUpdateViewLayout() override { animated.push_back(plat::View::AreAnimationsEnabled()); }
    std::vector<bool> animated;
};
} // namespace

TEST(InterfaceOrientation, TransformsTurnOrientationsByWholeQuarterAndHalfTurns)
{
    struct Case
    {
        int orientation;
        double degrees;
        int expected;
    };
    // A turn of +90 runs through 1, 3, 2, 4 and back to 1, and -90 runs the other way. Half turns
    // pair 1 with 2 and 3 with 4, in either direction, and a turn of 0 keeps the orientation.
    const Case cases[] = {{1, 90, 3},   {2, 90, 4},  {3, 90, 2},  {4, 90, 1},  {1, -90, 4}, {2, -90, 3},
                          {3, -90, 1},  {4, -90, 2}, {1, 180, 2}, {3, 180, 4}, {4, -180, 3}, {2, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(OrientationAfterTransform(c.orientation, TurnByDegrees(c.degrees)), c.expected) << c.orientation << " " << c.degrees;

    testing::internal::CaptureStdout();
    // Orientation 0 has no place in the cycle, so it comes back unchanged and the turn is printed
    // to standard output.
    EXPECT_EQ(OrientationAfterTransform(0, TurnByDegrees(90)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "rotation unhandled: 90\n");
    testing::internal::CaptureStderr();
    // An angle that is not a multiple of 90 fails an assertion, which is written to standard
    // error. The call still returns, with the orientation it was given.
    EXPECT_EQ(OrientationAfterTransform(1, TurnByDegrees(45)), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180"),
              std::string::npos);

    // The turn between two orientations is the one the transform of each describes.
    EXPECT_EQ(OrientationAfterTransform(3, RotationBetweenOrientations(3, 1)), 1);
    EXPECT_EQ(OrientationAfterTransform(1, RotationBetweenOrientations(1, 4)), 4);
    EXPECT_EQ(OrientationAfterTransform(2, RotationBetweenOrientations(2, 3)), 3);
    // An unknown orientation gets no turn: a is the cosine of the angle, and 1 means zero degrees.
    EXPECT_NEAR(RotationTransformForOrientation(7).a, 1.0, 1e-12);
    // Out of range, 5 falls back to 1, whereas the conversion below keeps 0 as it is.
    EXPECT_EQ(ToInterfaceOrientation(5), 1);
    EXPECT_EQ(ToEngineOrientation(0), 0);
    EXPECT_EQ(ToEngineOrientation(4), 4);
}

TEST(InterfaceOrientation, ApplyingAnOrientationTurnsTheViewAndSwapsItsSidesOnce)
{
    // The application object is shared between tests, so the starting orientation is set here and
    // the object is reset at the end.
    plat::Application::Shared().SetStatusBarOrientation(1);
    plat::ViewController controller;
    plat::View view("splash", plat::View::Frame{0, 0, 100, 200});
    ApplyOrientationToView(controller, view, 3);
    // b is the sine of the angle, so 1 means +90 degrees, the turn that leads from 1 to 3 in the
    // table above.
    EXPECT_NEAR(view.GetTransform().b, 1.0, 1e-9) << "a quarter turn";
    EXPECT_FLOAT_EQ(view.GetBounds().width, 200.0f);
    EXPECT_FLOAT_EQ(view.GetBounds().height, 100.0f);
    // If the sides were swapped on every call, this one would bring the width back to 100.
    ApplyOrientationToView(controller, view, 3);
    EXPECT_FLOAT_EQ(view.GetBounds().width, 200.0f) << "the same orientation again changes nothing";
    ApplyOrientationToView(controller, view, 1);
    EXPECT_FLOAT_EQ(view.GetBounds().width, 100.0f);
    EXPECT_NEAR(view.GetTransform().a, 1.0, 1e-9);
    plat::Application::Shared().Reset();
}

TEST(InterfaceOrientation, TheRenderingViewsLayerFollowsTheAPI)
{
    OrlenRenderingView::InitializeForAPI(plat::apiOpenGLES3);
    EXPECT_STREQ(OrlenRenderingView::LayerClass(), "CAEAGLLayer");
    OrlenRenderingView::InitializeForAPI(plat::apiMetal);
    EXPECT_EQ(OrlenRenderingView::LayerClass(), nullptr) << "no QuartzCore framework here";
    // The API is kept for the whole class and outlasts this test, so a GL one is left chosen
    // instead of Metal, which has no layer class here.
    OrlenRenderingView::InitializeForAPI(plat::apiOpenGLES2);
}

TEST_F(ShellTest, EachFixedControllerAllowsItsOrientationAndGivesItToTheAppAsItAppears)
{
    StartApp();
    struct Case
    {
        int orientation;
        int mask;
    };
    // The mask is 1 shifted left by the orientation: 1 gives 2 and 4 gives 16.
    for (const Case c : {Case{1, 2}, Case{2, 4}, Case{3, 8}, Case{4, 16}})
    {
        const std::shared_ptr<plat::ViewController> controller = m_Controller->CreateOrlenViewControllerForOrientation(c.orientation);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->SupportedInterfaceOrientations(), c.mask) << c.orientation;
        // Called by hand, without making the controller the root, to show that appearing alone
        // passes the orientation on to the app.
        controller->ViewWillAppear(false);
        EXPECT_EQ(m_Controller->GetCurrentOrientation(), c.orientation);
        EXPECT_EQ(m_Controller->GetInterfaceOrientation(), c.orientation) << "the view's content follows";
    }
    EXPECT_NE(dynamic_cast<OrlenLandscapeRightOnlyViewController*>(m_Controller->CreateOrlenViewControllerForOrientation(3).get()), nullptr);
    EXPECT_NE(dynamic_cast<OrlenLandscapeLeftOnlyViewController*>(m_Controller->CreateOrlenViewControllerForOrientation(4).get()), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_Controller->CreateOrlenViewControllerForOrientation(0), nullptr);
    EXPECT_EQ(m_Controller->CreateRootViewControllerForOrientation(0), nullptr);
    // The two functions assert with texts that differ in the case of one letter, so finding both
    // proves that each of them complained.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Assertion failed: bad UIInterfaceOrientation provided"), std::string::npos);
    EXPECT_NE(errors.find("Assertion failed: Bad UIInterfaceOrientation provided"), std::string::npos);
}

TEST_F(ShellTest, RequestsSwapTheRootControllerWhichIsMadeOncePerOrientation)
{
    GetIOSScreenState().requestedOrientation = 5;
    StartApp();
    ASSERT_NE(dynamic_cast<OrlenDefaultViewController*>(m_Controller->GetRootViewController().get()), nullptr);
    // Index 0 holds the auto-rotating controller; 1 to 4 hold the fixed ones.
    EXPECT_EQ(m_Controller->GetRootViewController(), m_Controller->GetViewControllerForOrientation(0));
    EXPECT_EQ(plat::Application::Shared().GetStatusBarOrientation(), 3);

    m_Controller->OrientInterface(4);
    const std::shared_ptr<plat::ViewController> left = m_Controller->GetRootViewController();
    EXPECT_NE(dynamic_cast<OrlenLandscapeLeftOnlyViewController*>(left.get()), nullptr);
    EXPECT_EQ(plat::Application::Shared().GetStatusBarOrientation(), 4);
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 4);
    EXPECT_EQ(m_Controller->GetViewControllerForOrientation(0)->GetView(), nullptr) << "the old root gives up the view";
    EXPECT_EQ(left->GetView(), m_Controller->GetRootView());
    // A depth of zero means that every animation transaction begun has been committed.
    EXPECT_EQ(plat::View::AnimationTransactionDepth(), 0) << "the swap runs in one committed transaction";

    // The current orientation again: nothing, not even the device's finish.
    const int finishes = m_Engine.finishRenderings;
    m_Controller->OrientInterface(4);
    EXPECT_EQ(m_Engine.finishRenderings, finishes);

    m_Controller->OrientInterface(1);
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 1);
    // Orientation 1 is upright, so the view must now be taller than it is wide.
    EXPECT_LT(m_Controller->GetRootView()->GetBounds().width, m_Controller->GetRootView()->GetBounds().height);
    m_Controller->OrientInterface(4);
    // Compares the pointers, so a new controller of the same class would fail.
    EXPECT_EQ(m_Controller->GetRootViewController(), left) << "controllers are reused";

    // Back to auto-rotation: the next repaint brings the auto-rotating controller back; then the
    // same orientation is turned to again, since the root autorotates.
    GetIOSScreenState().requestedOrientation = 5;
    // Changing the request does nothing by itself; the swap happens in this tick.
    Tick();
    EXPECT_EQ(m_Controller->GetRootViewController(), m_Controller->GetViewControllerForOrientation(0));
    m_Controller->OrientInterface(4);
    EXPECT_EQ(m_Controller->GetRootViewController(), left);
}

TEST_F(ShellTest, DeviceRotationsFollowTheControllerAndAnimateOnlyWithTheSetting)
{
    // Declared before StartApp so that the manager exists when the app starts. Both rotations
    // below need their orientations to be allowed.
    AllOrientationsAllowed allowed;
    GetIOSScreenState().requestedOrientation = 5;
    StartApp();
    auto probe = std::make_shared<LayoutProbe>();
    // As a subview of the engine's view, the probe is told of the layouts that a rotation causes
    // there.
    m_Controller->GetOrlenView()->AddSubview(probe);
    NotificationLog log({kOrlenInterfaceWillChangeOrientation, kOrlenInterfaceDidChangeOrientation});

    m_Engine.useOSAutorotation = false;
    ASSERT_TRUE(plat::RotateDevice(*m_Controller->GetWindow(), 1));
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 1);
    EXPECT_EQ(m_Controller->GetCurrentOrientation(), 1);
    // Calling front() on an empty vector is undefined, so the test has to stop here if no layout
    // ran.
    ASSERT_FALSE(probe->animated.empty());
    EXPECT_FALSE(probe->animated.front()) << "the rotation's layout ran without animation";
    EXPECT_TRUE(plat::View::AreAnimationsEnabled()) << "and animations are back on after it";
    EXPECT_TRUE(log.posted.empty()) << "the transition path posts no orientation notifications";

    m_Engine.useOSAutorotation = true;
    // Cleared so that front() is the first layout of the second rotation.
    probe->animated.clear();
    ASSERT_TRUE(plat::RotateDevice(*m_Controller->GetWindow(), 3));
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 3);
    ASSERT_FALSE(probe->animated.empty());
    EXPECT_TRUE(probe->animated.front());

    // A transition to an orientation the controller does not allow is ignored completely.
    auto* fixed = m_Controller->CreateRootViewControllerForOrientation(3).get();
    // The coordinator describes a turn from 3 to 1, while the controller below allows 3 alone.
    plat::TransitionCoordinator toPortrait(RotationBetweenOrientations(3, 1));
    fixed->ViewWillTransitionToSize(720, 1280, &toPortrait);
    // Completing the transition runs whatever was registered with it, so a change that was merely
    // put off would show in the checks below.
    toPortrait.Complete();
    EXPECT_EQ(m_Controller->GetCurrentOrientation(), 3);
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 3);
    EXPECT_TRUE(log.posted.empty());
}

TEST_F(ShellTest, BeforeSystem8TheRotationCallsTurnTheInterfaceAndPostTheNotifications)
{
    plat::DeviceDescription old = plat::GetDeviceDescription();
    // Below version 8 the rotation arrives through the will and did calls, which post
    // notifications, unlike the size transition in the test above. The version is set before the
    // app starts.
    old.systemVersion = "7.1";
    plat::SetDeviceDescriptionForTesting(&old);
    AllOrientationsAllowed allowed;
    GetIOSScreenState().requestedOrientation = 5;
    StartApp();
    NotificationLog log({kOrlenInterfaceWillChangeOrientation, kOrlenInterfaceDidChangeOrientation});
    ASSERT_TRUE(plat::RotateDevice(*m_Controller->GetWindow(), 4));
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 4);
    // Comparing whole lists also checks the order and that neither was posted twice.
    EXPECT_EQ(log.posted, (std::vector<std::string>{kOrlenInterfaceWillChangeOrientation, kOrlenInterfaceDidChangeOrientation}));
    EXPECT_EQ(log.objects.front(), m_Controller->GetRootViewController().get()) << "with the root controller as object";
}

TEST_F(ShellTest, ALayoutThatKeepsTheSizeRecreatesNothingAndTheViewAppearsWithNotifications)
{
    // Built before StartApp, since the notifications it waits for are posted during the start.
    NotificationLog log({kOrlenViewWillAppear, kOrlenViewDidAppear, kOrlenViewWillDisappear, kOrlenViewDidDisappear});
    StartApp();
    EXPECT_EQ(log.posted, (std::vector<std::string>{kOrlenViewWillAppear, kOrlenViewDidAppear}))
        << "the game view's controller appears when it replaces the splash's";
    OrlenView& view = *m_Controller->GetOrlenView();
    EXPECT_TRUE(view.IsMultipleTouchEnabled());
    EXPECT_TRUE(view.IsExclusiveTouch());
    EXPECT_TRUE(view.AllowsDirectInteraction());
    // Starting the app may already have rebuilt the surface, so the later checks compare with
    // these values and not with zero.
    const int rebuilt = DisplayManager::Instance().GetMainDisplay()->GetConnection()->GetLastRebuildMask();
    const int recreations = int(CountCalls("MainSurfaceRecreated"));
    // With an unchanged size the layout marks nothing, so neither the rotation nor the tick after
    // it has anything to recreate.
    view.LayoutSubviews();
    EXPECT_FALSE(view.NeedsRecreation());
    view.DidRotate();
    Tick();
    EXPECT_EQ(int(CountCalls("MainSurfaceRecreated")), recreations);
    EXPECT_EQ(DisplayManager::Instance().GetMainDisplay()->GetConnection()->GetLastRebuildMask(), rebuilt);

    view.SetBounds(plat::View::Frame{0, 0, 640, 360});
    // The layout stores the new size and sets the mark. The surface itself is recreated in
    // DidRotate, which also clears the mark.
    view.LayoutSubviews();
    EXPECT_TRUE(view.NeedsRecreation());
    EXPECT_EQ(GetIOSScreenState().systemWidth, 640);
    view.DidRotate();
    EXPECT_FALSE(view.NeedsRecreation());
    EXPECT_EQ(int(CountCalls("MainSurfaceRecreated")), recreations + 1);
}

TEST_F(ShellTest, TheStatusBarAnswersComeFromTheInfoValuesOnce)
{
    struct Case
    {
        const char* hidden; // null: the key is missing
        const char* style;
        bool expectedHidden;
        int expectedStyle;
    };
    // With both keys missing the bar is hidden and has style 0. Both black styles give 1.
    const Case cases[] = {{nullptr, nullptr, true, 0},
                          {"false", "UIStatusBarStyleBlackOpaque", false, 1},
                          {"true", "UIStatusBarStyleBlackTranslucent", true, 1},
                          {"false", "UIStatusBarStyleDefault", false, 0}};
    for (const Case& c : cases)
    {
        plat::PropertyValue info(plat::PropertyValue::Dictionary{});
        if (c.hidden != nullptr)
            info["UIStatusBarHidden"] = plat::PropertyValue(std::string(c.hidden) == "true");
        if (c.style != nullptr)
            info["UIStatusBarStyle"] = std::string(c.style);
        plat::Bundle::Main().SetInfoValuesForTesting(&info);
        // The answers are cached across controllers, so a new controller per row is not enough;
        // without this reset each row would see the values of the first.
        ResetViewControllerInfoCache();
        OrlenPortraitOnlyViewController controller;
        EXPECT_EQ(controller.PrefersStatusBarHidden(), c.expectedHidden);
        EXPECT_EQ(controller.PreferredStatusBarStyle(), c.expectedStyle);
    }
    // The cache is deliberately not reset here: the new value says hidden, but the "false" of the
    // last row is still the answer.
    plat::PropertyValue changed(plat::PropertyValue::Dictionary{});
    changed["UIStatusBarHidden"] = plat::PropertyValue(true);
    plat::Bundle::Main().SetInfoValuesForTesting(&changed);
    OrlenPortraitOnlyViewController later;
    EXPECT_FALSE(later.PrefersStatusBarHidden()) << "read once and kept";
}
