/*
 * Feeds made-up controller states through the report step and checks the axes and keys that the
 * engine receives. Joysticks are numbered from 1 in the order of connection, and a button is sent
 * twice, under its own joystick's name and under the name shared by all joysticks, where the last
 * report wins. Support has to be set before the framework is loaded, and a first report must have
 * installed the pause handlers before a pause press can count.
 */
#include "Classes/Tests/ShellTestFixture.h"
#include "Classes/GameControllerInput.h"
#include "Platform/Shell/GameControllers.h"

namespace
{
// Controllers of the platform's list without a window layer: support is granted for the test.
class GameControllerInputTest : public ShellTest
{
protected:
    // Support and pause flags outlive a single test, so they are reset here as well as in
    // TearDown.
    void SetUp() override
    {
        ShellTest::SetUp();
        plat::ResetGameControllerSupport();
        ResetGameControllerInput();
    }
    void TearDown() override
    {
        plat::ResetGameControllerSupport();
        ResetGameControllerInput();
        ShellTest::TearDown();
    }
    // The profile is set before the controller joins the list. The place in the list gives the
    // joystick number, so the first one connected is joystick 1.
    std::shared_ptr<plat::GameController> Connect(bool extended)
    {
        auto controller = std::make_shared<plat::GameController>();
        plat::GameControllerState state;
        state.extended = extended;
        controller->SetState(state);
        plat::AddGameController(controller);
        return controller;
    }
    // Indexing adds a missing entry, so an axis never reported reads as 0 and a key as false. To
    // prove that something was not sent, the tests use count or empty on the maps.
    float Axis(int joystick, int axis) { return m_Engine.joystickAxes[std::to_string(joystick) + "/" + std::to_string(axis)]; }
    bool Key(const std::string& name) { return m_Engine.keys[name]; }
};
}

TEST_F(GameControllerInputTest, ExtendedAndBasicProfilesBecomeAxesAndButtonsOfTheirJoystick)
{
    plat::SetGameControllerSupportForTesting(true);
    OrlenLoadGameControllerFramework();
    auto extended = Connect(true);
    auto basic = Connect(false);
    plat::GameControllerState state;
    state.leftX = 0.5f;
    state.leftY = 0.25f;
    state.rightX = -0.75f;
    // Vertical values change sign on the way: up is positive on the controller and negative on the
    // axis, so 1.0 arrives as -1.0 and the left stick's 0.25 as -0.25.
    state.rightY = 1.0f; // the right stick pushed up
    state.buttonA = 1.0f;
    state.rightTrigger = 0.5f;
    extended->SetState(state);
    plat::GameControllerState pad;
    pad.extended = false;
    // Without sticks the d-pad drives axes 0 and 1, with the vertical sign turned as well. Its up
    // button is reported separately as button 4.
    pad.dpadX = -1.0f;
    pad.dpadY = 1.0f;
    pad.dpadUp = 1.0f;
    pad.buttonX = 1.0f;
    basic->SetState(pad);

    OrlenReportGameControllers();
    EXPECT_FLOAT_EQ(Axis(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(Axis(1, 1), -0.25f);
    EXPECT_FLOAT_EQ(Axis(1, 2), -0.75f);
    EXPECT_FLOAT_EQ(Axis(1, 3), -1.0f) << "up on the right stick is a negative axis 3";
    EXPECT_TRUE(Key("joystick 1 button 14"));
    // The any-joystick keys take each report in turn: the second joystick's comes last.
    EXPECT_FALSE(Key("joystick button 14"));
    EXPECT_TRUE(Key("joystick button 15"));
    EXPECT_FLOAT_EQ(Axis(1, 14), 1.0f);
    EXPECT_TRUE(Key("joystick 1 button 11"));
    // A button's axis has the button's number and carries pressed or not, not the pressure: the
    // trigger at 0.5 arrives as 1.0.
    EXPECT_FLOAT_EQ(Axis(1, 11), 1.0f);
    EXPECT_FALSE(Key("joystick 1 button 13"));
    EXPECT_FLOAT_EQ(Axis(1, 13), 0.0f);

    EXPECT_FLOAT_EQ(Axis(2, 0), -1.0f);
    EXPECT_FLOAT_EQ(Axis(2, 1), -1.0f);
    EXPECT_TRUE(Key("joystick 2 button 4"));
    EXPECT_TRUE(Key("joystick 2 button 15"));
    EXPECT_EQ(m_Engine.joystickAxes.count("2/3"), 0u) << "the basic profile has no right stick";
    EXPECT_EQ(m_Engine.keys.count("joystick 2 button 10"), 0u) << "nor triggers";
    // Each button's order: d-pad, A, B, Y, X, shoulders, triggers, then button 0.
    const std::vector<std::string> first(m_Engine.keyNames.begin(), m_Engine.keyNames.begin() + 6);
    // Each button sends two names, its own joystick's first, so six entries cover the first three
    // buttons.
    EXPECT_EQ(first, (std::vector<std::string>{"joystick 1 button 4", "joystick button 4", "joystick 1 button 5", "joystick button 5",
                                                "joystick 1 button 6", "joystick button 6"}));
}

TEST_F(GameControllerInputTest, APausePressIsButtonZeroForExactlyOneFrameAndOnlyTheFirstFourHaveIt)
{
    plat::SetGameControllerSupportForTesting(true);
    OrlenLoadGameControllerFramework();
    std::vector<std::shared_ptr<plat::GameController>> controllers;
    for (int i = 0; i < 5; ++i)
        controllers.push_back(Connect(true));
    OrlenReportGameControllers(); // installs the pause handlers
    for (const auto& controller : controllers)
        EXPECT_TRUE(controller->HasPauseHandler());

    // Index 1 is joystick 2 and index 4 is joystick 5. Both are pressed, but the fifth has no
    // button 0 press to report, which the checks below confirm.
    controllers[1]->PressPause();
    controllers[4]->PressPause();
    OrlenReportGameControllers();
    EXPECT_TRUE(Key("joystick 2 button 0"));
    EXPECT_FALSE(Key("joystick button 0")) << "the fifth joystick reports button 0 last, released";
    EXPECT_FALSE(Key("joystick 5 button 0"));
    // The report before this one used up the press, so a second report without a new press
    // releases the button.
    OrlenReportGameControllers();
    EXPECT_FALSE(Key("joystick 2 button 0"));

    // Two presses within one frame toggle the flag back.
    controllers[0]->PressPause();
    // The handler flips a flag: false to true to false. Nothing is left to report.
    controllers[0]->PressPause();
    OrlenReportGameControllers();
    EXPECT_FALSE(Key("joystick 1 button 0"));
}

TEST_F(GameControllerInputTest, WithoutSupportNoJoystickIsReportedAndNoHandlerInstalled)
{
    plat::SetGameControllerSupportForTesting(false);
    OrlenLoadGameControllerFramework();
    auto controller = Connect(true);
    // The controller is in the platform's list, but without support the list given to the engine
    // is empty, so the report has nothing to loop over.
    EXPECT_TRUE(OrlenGameControllers().empty());
    OrlenReportGameControllers();
    EXPECT_TRUE(m_Engine.joystickAxes.empty());
    EXPECT_TRUE(m_Engine.keys.empty());
    EXPECT_FALSE(controller->HasPauseHandler());
}

TEST_F(GameControllerInputTest, TheFrameInputStepReportsControllersUnlessTheEngineIsPaused)
{
    plat::SetGameControllerSupportForTesting(true);
    OrlenLoadGameControllerFramework();
    auto controller = Connect(true);
    plat::GameControllerState state;
    state.leftX = 1.0f;
    controller->SetState(state);
    m_Engine.pause = 2;
    OrlenUpdateInput();
    // Checked on the whole map before Axis is used, because Axis would add an entry. Empty means
    // that not even zero values were sent.
    EXPECT_TRUE(m_Engine.joystickAxes.empty());
    m_Engine.pause = 0;
    // The controller still holds its state, so the stick position set before the pause arrives
    // with the first step after it.
    OrlenUpdateInput();
    EXPECT_FLOAT_EQ(Axis(1, 0), 1.0f);
}
