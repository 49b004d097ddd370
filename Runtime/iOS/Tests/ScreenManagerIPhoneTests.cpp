/*
 * Checks how the iPhone screen manager handles view size, orientation, resolution requests, sleep
 * timeout, cursor flags and anti-aliasing. The Orlen functions and the manager objects work on
 * shared screen state: a size reported through a free function is read back from m_Screen,
 * although m_Screen is not the installed manager. That state outlives a test, so the fixture
 * resets it before and after each one. Tests that need a current manager install one first.
 */
#include <gtest/gtest.h>
#include <memory>
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/iOS/PlatformUtilities.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
class ScreenManagerIPhoneTest : public testing::Test
{
protected:
    void SetUp() override { ResetIOSScreenState(); }
    // The manager is released before its factory is removed. The idle timer is switched on again
    // by a call of its own, next to the reset of the screen state.
    void TearDown() override
    {
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        ResetIOSScreenState();
        SetIdleTimerEnabled(true);
    }
    // Creates the current manager through the factory. Tests call it once and afterwards fetch the
    // same manager with GetScreenManagerPtr.
    ScreenManager& Installed()
    {
        SetScreenManagerFactory(&CreateScreenManagerIPhone);
        CreateScreenManager();
        return *GetScreenManagerPtr();
    }
    ScreenManagerIPhone m_Screen;
};
} // namespace

TEST_F(ScreenManagerIPhoneTest, TheViewsSizeCorrectsAnOrientationThatContradictsIt)
{
    struct Case
    {
        int width, height, orientation, expected;
    };
    // Orientations 1 and 2 belong to a tall view, 3 and 4 to a wide one. At 1136x640, 1 becomes 3
    // and 2 becomes 4; at 640x1136, 3 becomes 2 and 4 becomes 1. The correction is not its own
    // inverse: 1 goes to 3, but 3 goes to 2. The last two cases already agree and stay as they
    // are.
    for (const Case& c : {Case{1136, 640, 1, 3}, Case{1136, 640, 2, 4}, Case{640, 1136, 3, 2}, Case{640, 1136, 4, 1},
                          Case{640, 1136, 1, 1}, Case{1136, 640, 4, 4}})
    {
        ResetIOSScreenState();
        EXPECT_EQ(OrlenUpdateScreenSize(c.width, c.height, c.orientation), c.expected) << c.width << "x" << c.height << " " << c.orientation;
        EXPECT_EQ(m_Screen.GetWidth(), c.width);
        EXPECT_EQ(m_Screen.GetHeight(), c.height);
        EXPECT_EQ(OrlenRequestedOrientation(), c.expected);
    }
    // Orientation 0 only records the system size.
    ResetIOSScreenState();
    // The manager's own width stays at 0 after the reset, since only the system size is recorded.
    EXPECT_EQ(OrlenUpdateScreenSize(100, 50, 0), 0);
    EXPECT_EQ(GetIOSScreenState().systemWidth, 100);
    EXPECT_EQ(m_Screen.GetWidth(), 0);
}

TEST_F(ScreenManagerIPhoneTest, RequestedSizesFollowTheOrientationAndZeroMeansNative)
{
    ScreenManager& screen = Installed();
    OrlenUpdateScreenSize(640, 960, 1);
    {
        LogCapture log;
        // The view is upright, so the requested 480x320 is turned to 320x480. The log shows the
        // request as it was made, before the turn.
        OrlenRequestRenderingResolution(480, 320);
        EXPECT_EQ(log.Console(), "Requesting Resolution: 480x320\n");
    }
    int width = 0, height = 0;
    OrlenGetRenderingResolution(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 480);
    // The first call takes up the pending request and reports a change, which leaves the second
    // with nothing to do.
    EXPECT_TRUE(screen.UpdateResolution());
    EXPECT_FALSE(screen.UpdateResolution()); // nothing requested any more
    {
        LogCapture log;
        // Zero for both sides drops the earlier request, and the size falls back to the 640x960 of
        // the last update.
        OrlenRequestRenderingResolution(0, 0);
        EXPECT_EQ(log.Console(), "Requesting Native Resolution\n");
    }
    OrlenGetRenderingResolution(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 960);
}

TEST_F(ScreenManagerIPhoneTest, AutoRotationFollowsTheViewAndAnyOtherRequestFreezesIt)
{
    // Request 5 turns auto-rotation on; the requested orientation then follows each size update.
    m_Screen.RequestOrientation(5);
    EXPECT_TRUE(OrlenShouldAutorotate());
    OrlenUpdateScreenSize(960, 640, 3);
    EXPECT_EQ(OrlenRequestedOrientation(), 3);
    OrlenUpdateScreenSize(640, 960, 1);
    EXPECT_EQ(OrlenRequestedOrientation(), 1);

    // The view last reported 1, so reading back 2 shows that the fixed request wins over the view.
    m_Screen.RequestOrientation(2);
    EXPECT_FALSE(OrlenShouldAutorotate());
    EXPECT_EQ(OrlenRequestedOrientation(), 2);
    EXPECT_EQ(m_Screen.GetRequestedOrientation(), 2);
}

TEST_F(ScreenManagerIPhoneTest, DefaultOrientationSettingsAndAllowedRotations)
{
    struct Case
    {
        int setting, request;
    };
    // The mapping is not a plain shift by one: 2 gives 4 and 3 stays 3. Setting 7 has no
    // orientation and gives 0.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 4}, Case{3, 3}, Case{7, 0}})
    {
        ScreenManagerIPhone screen;
        RequestDefaultOrientation(screen, c.setting);
        EXPECT_EQ(screen.GetRequestedOrientation(), c.request) << c.setting;
    }
    // The allowed rotations are bits, with orientation n at bit n - 1: 8 is orientation 4 and 1 is
    // orientation 1. Calls add or remove single bits, so clearing 8 later takes away orientation 4
    // alone.
    Installed().SetAllowedAutorotation(8, true);
    GetScreenManagerPtr()->SetAllowedAutorotation(1, true);
    EXPECT_TRUE(OrlenIsOrientationEnabled(1));
    EXPECT_FALSE(OrlenIsOrientationEnabled(3));
    EXPECT_TRUE(OrlenIsOrientationEnabled(4));
    GetScreenManagerPtr()->SetAllowedAutorotation(8, false);
    EXPECT_FALSE(OrlenIsOrientationEnabled(4));
}

TEST_F(ScreenManagerIPhoneTest, SleepTimeoutScreenOrientationRefusalAndSampleClamp)
{
    m_Screen.SetSleepTimeout(-1);
    EXPECT_EQ(m_Screen.GetSleepTimeout(), -1);
    // A timeout of -1 reads back unchanged, but 30 reads back as 15, so callers cannot expect to
    // get their own number back.
    m_Screen.SetSleepTimeout(30);
    EXPECT_EQ(m_Screen.GetSleepTimeout(), 15);

    OrlenUpdateScreenSize(640, 960, 1);
    {
        LogCapture log;
        // The setter only logs and changes nothing; the orientation stays at the 1 from the size
        // update.
        m_Screen.SetScreenOrientation(3);
        EXPECT_EQ(log.Console(), "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    }
    EXPECT_EQ(m_Screen.GetScreenOrientation(), 1);
    EXPECT_EQ(m_Screen.GetCurrentResolutionAndRate().refreshRate, 60);

    // Pairs of input and result: negative counts become 0 and anything above 4 becomes 4.
    const int clamped[][2] = {{-1, 0}, {0, 0}, {2, 2}, {4, 4}, {8, 4}};
    for (const auto& c : clamped)
        EXPECT_EQ(ClampQualityMSAASamples(c[0]), c[1]) << c[0];
}

namespace
{
// Lives at namespace scope because the getter is a lambda without captures and could not reach a
// local variable.
int s_QualityAntiAliasingForTest = 0;
}

TEST_F(ScreenManagerIPhoneTest, QualityAntiAliasingComesFromTheInstalledGetterClampedElseTheDefault)
{
    // With no getter installed the argument itself is the answer, and it is clamped too: 9 gives
    // 4.
    EXPECT_EQ(OrlenQualityMSAASamples(2), 2);
    EXPECT_EQ(OrlenQualityMSAASamples(9), 4);
    SetQualityAntiAliasingGetter([] { return s_QualityAntiAliasingForTest; });
    const int cases[][2] = {{-1, 0}, {0, 0}, {2, 2}, {8, 4}};
    for (const auto& c : cases)
    {
        s_QualityAntiAliasingForTest = c[0];
        // The default passed here is 1, which no case expects, so falling back to it would be
        // noticed.
        EXPECT_EQ(OrlenQualityMSAASamples(1), c[1]) << c[0];
    }
    // TearDown does not remove the getter, so it has to be taken out here.
    SetQualityAntiAliasingGetter(nullptr);
    EXPECT_EQ(OrlenQualityMSAASamples(1), 1);
}

TEST_F(ScreenManagerIPhoneTest, CursorStateReleaseAndLockKeepTheirFlags)
{
    ReleaseCursorState(m_Screen, false);
    EXPECT_FALSE(m_Screen.GetCursorStateFlag());
    // Locking the cursor does not hide it: the show flag is still true afterwards.
    m_Screen.SetLockCursor(true);
    EXPECT_TRUE(m_Screen.GetLockCursor());
    EXPECT_TRUE(m_Screen.GetShowCursor());
}
