/*
 * Steps the display link by hand and checks what comes of a tick. A tick pauses the link and posts
 * one repaint to the main run loop; the repaint applies a waiting orientation, rendering size or
 * keyboard request, runs a frame unless the engine is paused or the app inactive, and lets the
 * link go on. Frame and present counts are compared with values taken beforehand, because launch
 * may draw frames too.
 */
#include "Classes/Tests/ShellTestFixture.h"
#include "Classes/OrlenViewControllers.h"
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/DisplaySurface.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/Touch.h"
#include "Runtime/iOS/TouchInput.h"

TEST_F(ShellTest, FrameIntervalFollowsTheTargetFrameRate)
{
    struct Case
    {
        int rate, interval;
    };
    // The interval is 60 divided by the rate, rounded down: 45 gives 1 and 25 gives 2. A rate of
    // 120 would give 0 and is raised to 1, while zero and negative rates fall back to 2.
    for (const Case& c : {Case{60, 1}, Case{30, 2}, Case{45, 1}, Case{25, 2}, Case{1, 60}, Case{0, 2}, Case{-3, 2}, Case{120, 1}})
    {
        m_Engine.targetFrameRate = c.rate;
        m_Controller->CreateDisplayLink();
        EXPECT_EQ(m_Controller->GetDisplayLink()->GetFrameInterval(), c.interval) << c.rate;
    }
    // A later change treats zero differently from creation: here it gives 1, there 2. A rate of
    // 200 is again held at 1, and 20 gives 60 / 20 = 3.
    for (const Case& c : {Case{30, 2}, Case{0, 1}, Case{200, 1}, Case{20, 3}})
    {
        m_Controller->CallbackFramerateChange(c.rate);
        EXPECT_EQ(m_Controller->GetDisplayLink()->GetFrameInterval(), c.interval) << c.rate;
    }
}

TEST_F(ShellTest, OneRepaintPerTickAtTheFrameInterval)
{
    // Set before launch, because the link takes its interval from the target rate when it is made.
    m_Engine.targetFrameRate = 30;
    StartApp();
    const int frames = m_Engine.frames;
    const uint64_t presents = m_Controller->GetPresentCount();
    // A rate of 30 means an interval of 2, so six ticks give three repaints.
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(m_Engine.frames, frames + 3);
    EXPECT_EQ(m_Controller->GetPresentCount(), presents + 3);
    // Compared in total and not as a difference: input steps and frames stay level from launch on.
    EXPECT_EQ(m_Engine.inputSteps, m_Engine.frames);
}

TEST_F(ShellTest, ATickPausesTheLinkUntilItsRepaintHasRun)
{
    StartApp();
    const int frames = m_Engine.frames;
    // Ticking the clock directly fires the link without running the main loop, so the repaint
    // stays queued and the state in between can be checked.
    m_Clock.Tick();
    m_Clock.Tick(); // no second repaint is posted while one waits
    EXPECT_TRUE(m_Controller->GetDisplayLink()->IsPaused());
    EXPECT_EQ(plat::RunLoop::Main().PendingCount(), 1u);
    plat::RunLoop::Main().RunPass();
    EXPECT_EQ(m_Engine.frames, frames + 1);
    EXPECT_FALSE(m_Controller->GetDisplayLink()->IsPaused());
}

TEST_F(ShellTest, WhileInactiveTicksRenderAndPresentNothing)
{
    m_Engine.backgroundBehavior = 2; // not paused: only the inactive flag holds frames back
    StartApp();
    plat::Application::Shared().ResignActive();
    const int frames = m_Engine.frames;
    const uint64_t presents = m_Controller->GetPresentCount();
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_EQ(m_Engine.frames, frames);
    // The link fired for all four ticks, so the frames were held back behind it and not by
    // stopping it.
    EXPECT_EQ(m_Controller->GetDisplayLink()->GetFireCount(), 4u);
    // A frame rendered while inactive (the surface recreation's) reaches the present but shows nothing.
    OrlenRenderFrame();
    EXPECT_EQ(m_Controller->GetPresentCount(), presents);
}

TEST_F(ShellTest, PausedEngineGetsNoFrameAndNoInputStep)
{
    StartApp();
    OrlenSetPaused(true);
    const int frames = m_Engine.frames, inputs = m_Engine.inputSteps;
    Tick();
    // Called directly, past the link, to show that the repaint itself respects the pause and does
    // not rely on a stopped link.
    m_Controller->Repaint();
    EXPECT_EQ(m_Engine.frames, frames);
    // The input step checks the pause as well, so controllers and touches are not processed for a
    // frame that never runs.
    OrlenUpdateInput();
    EXPECT_EQ(m_Engine.inputSteps, inputs);
    OrlenSetPaused(false);
    Tick();
    EXPECT_EQ(m_Engine.frames, frames + 1);
}

TEST_F(ShellTest, AScriptQuitShutsDownAfterTheFrameAndEndsWithStatusZero)
{
    StartApp();
    m_Engine.calls.clear();
    // The request is a flag that the tick acts on after its frame, so scripts finish the frame in
    // which they quit.
    m_Engine.quitRequested = true;
    Tick();
    // The exit is recorded with its status in place of ending the process, which lets the test go
    // on and check the order: cleanup before shutdown.
    EXPECT_EQ(RecordedShellExits(), std::vector<int>{0});
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"Cleanup forced", "Shutdown true"}));
}

TEST_F(ShellTest, ShellEventsAreDeliveredOnceEachInTheirOrder)
{
    // Raised as resume, pause, displays but delivered as displays, pause, resume: the order is
    // fixed by the delivery. The second delivery adds nothing, because the first one clears the
    // flags.
    OrlenFlagWillResume();
    OrlenFlagWillPause();
    OrlenFlagDisplaysChanged();
    OrlenDeliverShellEvents();
    OrlenDeliverShellEvents();
    EXPECT_EQ(m_Engine.messages, (std::vector<std::string>{"Display.FireDisplaysUpdated", "OnApplicationPause true",
                                                           "OnApplicationPause false"}));
}

TEST_F(ShellTest, ARepaintTurnsTheInterfaceToARequestedOrientationAndRecreatesTheSurfaceEvenWhilePaused)
{
    // A small screen with unequal sides, set before launch so that the first surface gets this
    // size; a turn to portrait must then swap 64 and 32.
    plat::SetMainScreenPixelSize({64, 32});
    StartApp();
    // One pointer serves the whole test: recreating the surface changes the sizes inside this
    // object, so later reads see the new values.
    const plat::OrlenDisplaySurfaceBase* surface = DisplayManager::Instance().GetMainDisplay()->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 3) << "the landscape screen starts the interface in landscape";
    EXPECT_EQ(surface->renderWidth, 64u);

    OrlenSetPaused(true);
    // A request is just a stored number until the next repaint. Here 1 is portrait, and it is
    // carried out although the engine is paused.
    GetIOSScreenState().requestedOrientation = 1;
    const int frames = m_Engine.frames;
    Tick();
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 1);
    EXPECT_EQ(GetIOSScreenState().orientation, 1);
    EXPECT_EQ(surface->systemWidth, 32u);
    EXPECT_EQ(surface->systemHeight, 64u);
    EXPECT_EQ(surface->renderWidth, 32u);
    EXPECT_EQ(m_Engine.frames, frames) << "a paused engine draws nothing";

    // Back to landscape while running: the recreation's own frame is not presented; the rotation's
    // frame after it and the tick's are.
    OrlenSetPaused(false);
    GetIOSScreenState().requestedOrientation = 4;
    const uint64_t presents = m_Controller->GetPresentCount();
    const int finishes = m_Engine.finishRenderings;
    Tick();
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 4);
    EXPECT_EQ(surface->systemWidth, 64u);
    EXPECT_EQ(m_Engine.frames, frames + 3);
    EXPECT_EQ(m_Controller->GetPresentCount(), presents + 2);
    EXPECT_EQ(m_Engine.finishRenderings, finishes + 1) << "the device finishes before the interface turns";
    EXPECT_EQ(plat::Application::Shared().GetStatusBarOrientation(), 4);
    // Each fixed orientation brings its own root view controller, so the turn to 4 also has to
    // exchange the controller.
    EXPECT_NE(dynamic_cast<OrlenLandscapeLeftOnlyViewController*>(m_Controller->GetRootViewController().get()), nullptr);

    // The same orientation again, or auto-rotation, turns nothing and recreates nothing.
    const int rebuilt = DisplayManager::Instance().GetMainDisplay()->GetConnection()->GetLastRebuildMask();
    // 5 stands for auto-rotation and names no orientation to turn to, so the interface stays at 4.
    GetIOSScreenState().requestedOrientation = 5;
    Tick();
    GetIOSScreenState().requestedOrientation = 4;
    Tick();
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 4);
    // Three frames came from the turn to 4, and the two ticks since then added one each, with no
    // extra frame from a recreation.
    EXPECT_EQ(m_Engine.frames, frames + 5);
    EXPECT_EQ(DisplayManager::Instance().GetMainDisplay()->GetConnection()->GetLastRebuildMask(), rebuilt);
    // Puts the simulated screen back to 1280 by 720 so that later tests do not start with the
    // small one.
    plat::SetMainScreenPixelSize({1280, 720});
}

TEST_F(ShellTest, ARepaintRecreatesTheSurfaceForANewRenderingSizeAndShowsAPendingKeyboard)
{
    StartApp();
    const plat::OrlenDisplaySurfaceBase* surface = DisplayManager::Instance().GetMainDisplay()->GetSurface();
    ScreenManagerIPhone screen;
    // The request is kept until a repaint; the surface takes 320 by 180 in the Tick below.
    screen.RequestResolution(320, 180, 1, 0);
    OrlenKeyboardOpen(0, true, false, false, false, "", "");
    OrlenFlagKeyboardShow();
    plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing();
    ASSERT_NE(keyboard, nullptr) << "made at launch";
    EXPECT_FALSE(keyboard->GetInputView()->IsFirstResponder()) << "shown by the repaint, not at once";
    // Paused on purpose: neither the new surface nor the keyboard may depend on a running engine.
    OrlenSetPaused(true);
    Tick();
    EXPECT_EQ(surface->renderWidth, 320u);
    EXPECT_EQ(surface->renderHeight, 180u);
    // Just the rendering size changed. The system size still follows the screen, and the smaller
    // picture is scaled to it.
    EXPECT_EQ(surface->systemWidth, uint32_t(plat::Screen::Main().GetBoundsWidth()));
    EXPECT_TRUE(keyboard->GetInputView()->IsFirstResponder());
    EXPECT_EQ(keyboard->GetEditView()->GetSuperview(), m_Controller->GetRootView().get()) << "the input goes into the root view";
    // The request is used up, so the next repaint does not show the keyboard again.
    EXPECT_FALSE(plat::IsKeyboardShowPending());
}

TEST_F(ShellTest, TheMainViewsTouchesReachTheEngineByPhase)
{
    StartApp();
    const std::shared_ptr<plat::View>& view = m_Controller->GetRootView();
    ASSERT_TRUE(view);
    for (plat::Touch::Phase phase : {plat::Touch::kBegan, plat::Touch::kMoved, plat::Touch::kEnded, plat::Touch::kCancelled})
    {
        auto touch = std::make_shared<plat::Touch>(view);
        // The phase is added to x, so a touch delivered with the wrong phase would not match its
        // position: an ended touch, phase 3, is recorded at 13.
        touch->Record(phase, 10.0f + float(phase), 5.0f, 0.0);
        view->HandleTouches(phase, plat::TouchList{touch});
    }
    EXPECT_EQ(m_Engine.touches, (std::vector<std::string>{"0 10,5", "1 11,5", "3 13,5", "4 14,5"}));
}

TEST_F(ShellTest, TheKeyboardMadeAtLaunchKeepsItsToolbarsTouchesAndComesBackAfterARotation)
{
    StartApp();
    plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing();
    ASSERT_NE(keyboard, nullptr);
    InitInputState();
    const std::shared_ptr<plat::View>& root = m_Controller->GetRootView();
    auto onToolbar = std::make_shared<plat::Touch>(keyboard->GetFieldToolbar());
    auto onRoot = std::make_shared<plat::Touch>(root);
    onToolbar->Record(plat::Touch::kBegan, 5.0f, 5.0f, 0.0);
    onRoot->Record(plat::Touch::kBegan, 5.0f, 5.0f, 0.0);
    // Both touches are handed over as new and current, yet one is counted: a touch that began on
    // the keyboard's toolbar is filtered out by its view.
    ProcessTouches({onToolbar, onRoot}, {onToolbar, onRoot});
    UpdateTouchFrame();
    EXPECT_EQ(GetTouchCount(), 1) << "the toolbar's touch is the keyboard's";
    ShutdownInputState();

    OrlenKeyboardOpen(0, true, false, false, false, "", "");
    OrlenKeyboardShow();
    // The rotation hides the keyboard and shows it again. The checks after it also make sure that
    // this hiding is not taken for the end of the input, so the keyboard stays active and not
    // done.
    m_Controller->OrientInterface(3);
    EXPECT_EQ(m_Controller->GetInterfaceOrientation(), 3);
    EXPECT_TRUE(keyboard->GetInputView()->IsFirstResponder()) << "hidden and shown again around the rotation";
    EXPECT_EQ(keyboard->GetEditView()->GetSuperview(), root.get());
    EXPECT_TRUE(keyboard->IsActive());
    EXPECT_FALSE(keyboard->IsDone());
}
