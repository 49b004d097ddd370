#include "Classes/Tests/ShellTestFixture.h"

TEST_F(ShellTest, FrameIntervalFollowsTheTargetFrameRate)
{
    struct Case
    {
        int rate, interval;
    };
    for (const Case& c : {Case{60, 1}, Case{30, 2}, Case{45, 1}, Case{25, 2}, Case{1, 60}, Case{0, 2}, Case{-3, 2}, Case{120, 1}})
    {
        m_Engine.targetFrameRate = c.rate;
        m_Controller->CreateDisplayLink();
        EXPECT_EQ(m_Controller->GetDisplayLink()->GetFrameInterval(), c.interval) << c.rate;
    }
    for (const Case& c : {Case{30, 2}, Case{0, 1}, Case{200, 1}, Case{20, 3}})
    {
        m_Controller->CallbackFramerateChange(c.rate);
        EXPECT_EQ(m_Controller->GetDisplayLink()->GetFrameInterval(), c.interval) << c.rate;
    }
}

TEST_F(ShellTest, OneRepaintPerTickAtTheFrameInterval)
{
    m_Engine.targetFrameRate = 30;
    StartApp();
    const int frames = m_Engine.frames;
    const uint64_t presents = m_Controller->GetPresentCount();
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(m_Engine.frames, frames + 3);
    EXPECT_EQ(m_Controller->GetPresentCount(), presents + 3);
    EXPECT_EQ(m_Engine.inputSteps, m_Engine.frames);
}

TEST_F(ShellTest, ATickPausesTheLinkUntilItsRepaintHasRun)
{
    StartApp();
    const int frames = m_Engine.frames;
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
    m_Controller->Repaint();
    EXPECT_EQ(m_Engine.frames, frames);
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
    m_Engine.quitRequested = true;
    Tick();
    EXPECT_EQ(RecordedShellExits(), std::vector<int>{0});
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"Cleanup forced", "Shutdown true"}));
}

TEST_F(ShellTest, ShellEventsAreDeliveredOnceEachInTheirOrder)
{
    OrlenFlagWillResume();
    OrlenFlagWillPause();
    OrlenFlagDisplaysChanged();
    OrlenDeliverShellEvents();
    OrlenDeliverShellEvents();
    EXPECT_EQ(m_Engine.messages, (std::vector<std::string>{"Display.FireDisplaysUpdated", "OnApplicationPause true",
                                                           "OnApplicationPause false"}));
}
