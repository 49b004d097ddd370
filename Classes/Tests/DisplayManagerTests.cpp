/*
 * Takes the display manager through launch, a simulated second screen coming and going, and a
 * repeated Initialize. A new screen gets its connection at once, its view and surface when its
 * size is first asked for, and a changed rendering size at the next Present. The script message
 * about the display list waits for the next frame, so the tests tick before they read it.
 */
#include "Classes/Tests/ShellTestFixture.h"
#include "Classes/DisplayManager.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class DisplayManagerTest : public ShellTest
{
protected:
    // The manager goes first, because its connections point at screens; then the simulated screens
    // are reset, and the base fixture takes down the rest.
    void TearDown() override
    {
        DisplayManager::Destroy();
        plat::Screen::ResetSimulated();
        ShellTest::TearDown();
    }
};
} // namespace

TEST_F(DisplayManagerTest, OneScreenAtStartUpAndItsListReachesScriptsInTheNextStep)
{
    StartApp();
    DisplayManager& manager = DisplayManager::Instance();
    EXPECT_EQ(manager.GetDisplayCount(), 1);
    EXPECT_EQ(OrlenGetDisplayCount(), 1);
    ASSERT_NE(manager.GetMainDisplay(), nullptr);
    EXPECT_EQ(manager.GetMainDisplay()->GetScreen(), &plat::Screen::Main());
    EXPECT_TRUE(OrlenIsDisplayAvailable(&plat::Screen::Main()));
    // The main surface exists at the screen's pixel size once graphics started.
    ASSERT_NE(manager.GetMainDisplay()->GetSurface(), nullptr);
    EXPECT_EQ(manager.GetMainDisplay()->GetSurface()->systemWidth, uint32_t(plat::Screen::Main().GetBoundsWidth()));
    // Counted and not compared as a whole list, since launch may send other messages too; the
    // display message must be among them exactly once.
    EXPECT_EQ(std::count(m_Engine.messages.begin(), m_Engine.messages.end(), "Display.FireDisplaysUpdated"), 1);
    // The valid index is 0 alone: -1 lies below the range, 1 is the first past its end and 2 lies
    // beyond that.
    for (int index : {-1, 1, 2})
        EXPECT_FALSE(OrlenIsDisplayActive(index)) << index;
    EXPECT_TRUE(OrlenIsDisplayActive(0));
}

TEST_F(DisplayManagerTest, ASimulatedSecondScreenGetsAViewAndSurfaceOnlyWhenAskedForAndGoesAgain)
{
    StartApp();
    m_Engine.messages.clear();
    // The size is in points and the last value is the scale, so the surface is expected at 320 * 2
    // = 640 by 240 * 2 = 480 pixels.
    plat::Screen* second = plat::Screen::ConnectSimulated(320, 240, 2.0f);
    DisplayManager& manager = DisplayManager::Instance();
    EXPECT_EQ(manager.GetDisplayCount(), 2);
    ScreenConnection* connection = manager.GetDisplay(second);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->GetView());
    EXPECT_EQ(connection->GetSurface(), nullptr);
    Tick();
    EXPECT_EQ(m_Engine.messages, std::vector<std::string>{"Display.FireDisplaysUpdated"});

    int width = 0, height = 0;
    // Asking for the size is what makes the view and the surface; both were still missing above,
    // though the connection existed.
    OrlenGetDisplaySystemSize(second, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    ASSERT_TRUE(connection->GetView());
    ASSERT_NE(connection->GetSurface(), nullptr);
    EXPECT_NE(connection->GetSurface()->systemFramebuffer, 0u);

    // A rendering size for the second display waits for its next present.
    OrlenSetDisplayRenderingSize(second, 320, 240);
    EXPECT_EQ(connection->GetSurface()->renderWidth, 640u);
    manager.Present();
    EXPECT_EQ(connection->GetSurface()->renderWidth, 320u);
    EXPECT_EQ(connection->GetSurface()->renderHeight, 240u);

    // Its buffers are given up while the connection still exists.
    m_Engine.calls.clear();
    // The recorded text carries the display count at the time of the call. A 2 there shows that
    // the buffers were released before the connection left the list.
    plat::Screen::Disconnect(second);
    EXPECT_EQ(m_Engine.calls, std::vector<std::string>{"DisableRenderBuffers with 2 displays"});
    EXPECT_EQ(manager.GetDisplayCount(), 1);
    EXPECT_FALSE(OrlenIsDisplayAvailable(second));
}

TEST_F(DisplayManagerTest, ASecondInitializeIsRefused)
{
    DisplayManager::Initialize();
    // The capture starts after the first call, so the single message belongs to the second.
    LogCapture log;
    DisplayManager::Initialize();
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"[DisplayManager Initialize] called after creating handler"});
}
