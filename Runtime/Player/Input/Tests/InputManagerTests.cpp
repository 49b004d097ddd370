/*
 * Drives an input manager through frames and checks what keys, mouse and joystick turn into. Tests
 * set key states, joystick values or mouse deltas, run the axis step through Frame, and then read
 * the axes by index or by name. The axis step does not end the frame: key edges and mouse deltas
 * stay until EndFrame, which a test calls where it needs them gone. Each test gets a new manager
 * with the default axes, and the indices used throughout rely on the order of that list.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/Tests/InputTestSupport.h"

namespace
{
// Long enough for the button-like axes to reach full value in one step: a sensitivity of 1000 over
// 0.01 s gives 10, which is clamped to 1.
constexpr float kFrame = 0.01f;

class InputManagerTest : public testing::Test
{
protected:
    void SetUp() override { m_Input = NewInputManager(); }
    void TearDown() override { DestroyObject(m_Input); }

    // The axis step of one frame; the tests end frames themselves.
    void Frame(float deltaTime = kFrame)
    {
        m_Input->ProcessInput(deltaTime);
    }
    // Indices follow the default list: 0 and 1 are the key axes Horizontal and Vertical, 5 is
    // Jump, 6 to 8 are the mouse axes, 9 and 10 the joystick axes. The reference is into the list
    // and does not survive a resize.
    InputAxis& Axis(int index) { return m_Input->m_Axes[static_cast<size_t>(index)]; }

    InputManager* m_Input = nullptr;
};
} // namespace

TEST_F(InputManagerTest, ANewManagerHoldsTheEighteenDefaultAxes)
{
    // Order matters as well as content, since names repeat and other tests address these rows by
    // index. In the type column 0 is a key axis, 1 a mouse axis and 2 a joystick axis.
    const struct
    {
        const char* name;
        const char* positive;
        const char* negative;
        const char* altPositive;
        const char* altNegative;
        float gravity, dead, sensitivity;
        bool snap, invert;
        int type, axis;
    } expected[] = {
        {"Horizontal", "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0, 0},
        {"Vertical", "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0, 0},
        {"Fire1", "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Fire2", "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Fire3", "left shift", "", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Jump", "space", "", "", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Mouse X", "", "", "", "", 0, 0, 0.1f, false, false, 1, 0},
        {"Mouse Y", "", "", "", "", 0, 0, 0.1f, false, false, 1, 1},
        {"Mouse ScrollWheel", "", "", "", "", 0, 0, 0.1f, false, false, 1, 2},
        {"Horizontal", "", "", "", "", 0, 0.19f, 1, false, false, 2, 0},
        {"Vertical", "", "", "", "", 0, 0.19f, 1, false, true, 2, 1},
        {"Fire1", "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Fire2", "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Fire3", "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Jump", "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Submit", "return", "", "joystick button 0", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Submit", "enter", "", "space", "", 1000, 0.001f, 1000, false, false, 0, 0},
        {"Cancel", "escape", "", "joystick button 1", "", 1000, 0.001f, 1000, false, false, 0, 0},
    };
    ASSERT_EQ(m_Input->m_Axes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const InputAxis& axis = m_Input->m_Axes[i];
        const auto& row = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(axis.GetName(), row.name);
        EXPECT_TRUE(axis.descriptiveName.empty());
        EXPECT_TRUE(axis.descriptiveNegativeName.empty());
        // Keys are compared by name; an unset key is code 0, whose name is "".
        EXPECT_EQ(KeyToString(axis.positiveButton), row.positive);
        EXPECT_EQ(KeyToString(axis.negativeButton), row.negative);
        EXPECT_EQ(KeyToString(axis.altPositiveButton), row.altPositive);
        EXPECT_EQ(KeyToString(axis.altNegativeButton), row.altNegative);
        EXPECT_EQ(axis.gravity, row.gravity);
        EXPECT_EQ(axis.dead, row.dead);
        EXPECT_EQ(axis.sensitivity, row.sensitivity);
        EXPECT_EQ(axis.snap, row.snap);
        EXPECT_EQ(axis.invert, row.invert);
        EXPECT_EQ(axis.type, row.type);
        EXPECT_EQ(axis.axis, row.axis);
        EXPECT_EQ(axis.joyNum, 0);
    }
    EXPECT_EQ(m_Input->touchesDriveMouseButtons, 1);
    EXPECT_EQ(m_Input->quitRequested, 0);
}

TEST_F(InputManagerTest, ResetBringsTheDefaultAxesBackAndEmptiesTheCompositionText)
{
    m_Input->m_Axes.resize(2);
    m_Input->compositionString = "ka";
    m_Input->Reset();
    EXPECT_EQ(m_Input->m_Axes.size(), 18u);
    EXPECT_TRUE(m_Input->compositionString.empty());
}

TEST_F(InputManagerTest, AKeyPressedAndReleasedBeforeTheFrameCountsForThatFrame)
{
    const int space = StringToKey("space");
    m_Input->SetKeyState(space, true);
    // The key is already up when the axis step runs, so a step that looked only at held keys would
    // miss the tap.
    m_Input->SetKeyState(space, false);
    Frame();
    // The down edge alone is enough to give the axis its full raw value for this frame.
    EXPECT_EQ(Axis(5).rawValue, 1.0f);
    EXPECT_TRUE(m_Input->GetButtonDown("Jump"));
    EXPECT_TRUE(m_Input->GetButtonDown("Submit")); // the second "Submit" has space as its alternative
    EXPECT_TRUE(m_Input->GetKeyDown(space));
    EXPECT_TRUE(m_Input->GetKeyUp(space));
    EXPECT_FALSE(m_Input->keysHeld.Test(static_cast<uint32_t>(space)));

    // Ends the edges; with the key not held either, the next axis step finds nothing and the raw
    // value returns to 0.
    m_Input->EndFrame();
    EXPECT_FALSE(m_Input->GetKeyDown(space));
    EXPECT_FALSE(m_Input->GetKeyUp(space));
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    Frame();
    EXPECT_EQ(Axis(5).rawValue, 0.0f);
}

TEST_F(InputManagerTest, RepeatedTransitionsSetNoNewEdges)
{
    const int key = StringToKey("a");
    // The key was not held, so releasing it is no transition and sets no up edge.
    m_Input->SetKeyState(key, false);
    EXPECT_FALSE(m_Input->GetKeyUp(key));
    m_Input->SetKeyState(key, true);
    m_Input->EndFrame();
    // The first press lost its edge at EndFrame; pressing a key that is still held must not create
    // another.
    m_Input->SetKeyState(key, true);
    EXPECT_FALSE(m_Input->GetKeyDown(key));
    EXPECT_TRUE(m_Input->GetKey(key));
    m_Input->SetKeyState(kKeyCodeCount, true); // outside the key sets: ignored
    EXPECT_FALSE(m_Input->GetKey(kKeyCodeCount));
}

TEST_F(InputManagerTest, OppositeKeysTogetherHoldTheValueWithARawValueOfZero)
{
    m_Input->SetKeyState(StringToKey("right"), true);
    Frame(0.1f);
    // Sensitivity 3 times 0.1 s gives 0.3.
    EXPECT_FLOAT_EQ(Axis(0).value, 0.3f);
    // "a" is the alternative negative key of the same axis. Both directions cancel to a raw value
    // of 0, yet the value stays at 0.3, because gravity pulls it back only when no key is down.
    m_Input->SetKeyState(StringToKey("a"), true);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Axis(0).value, 0.3f);
    EXPECT_EQ(Axis(0).rawValue, 0.0f);
}

TEST_F(InputManagerTest, SnapBringsAReversedKeyAxisToZeroFirst)
{
    // The value starts on the side opposite to the pressed key. With snap the first frame only
    // brings it to exactly 0, and growth by 3 * 0.1 begins with the second.
    Axis(0).value = -0.5f;
    m_Input->SetKeyState(StringToKey("d"), true);
    Frame(0.1f);
    EXPECT_EQ(Axis(0).value, 0.0f);
    EXPECT_EQ(Axis(0).rawValue, 1.0f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Axis(0).value, 0.3f);
}

TEST_F(InputManagerTest, KeyAxesClampAtOneAndFallBackWithGravity)
{
    InputAxis& vertical = Axis(1);
    m_Input->SetKeyState(StringToKey("down"), true);
    // A full second would move the value by 3, so this shows the clamp at -1.
    Frame(1.0f);
    EXPECT_EQ(vertical.value, -1.0f);
    EXPECT_EQ(vertical.rawValue, -1.0f);
    m_Input->EndFrame();
    m_Input->SetKeyState(StringToKey("down"), false);
    // Gravity 3 over 0.1 s takes 0.3 off the magnitude, from -1 to -0.7. The EndFrame before it
    // keeps the press edge from counting as a held key here.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(vertical.value, -0.7f);
    // The pull of 3 is more than the 0.7 left; the value has to stop at 0 and not swing to the
    // other side.
    Frame(1.0f);
    EXPECT_EQ(vertical.value, 0.0f);

    // Without snap a reversal adds gravity while the value is still on the other side.
    vertical.snap = false;
    vertical.value = -0.9f;
    m_Input->SetKeyState(StringToKey("up"), true);
    Frame(0.1f);
    // Sensitivity and gravity add up: -0.9 + (3 + 3) * 0.1 = -0.3.
    EXPECT_FLOAT_EQ(vertical.value, -0.3f);
}

TEST_F(InputManagerTest, JoystickAxesApplyTheDeadZoneSensitivityClampAndInversion)
{
    // The range beyond the dead zone of 0.19 is rescaled to 0 to 1: 0.595 gives (0.595 - 0.19) /
    // (1 - 0.19) = 0.5. An input of 1.5 would give about 1.62 and is clamped to 1. The raw value
    // skips dead zone and clamp but does take the inversion.
    const struct
    {
        float input;
        bool invert;
        float value;
        float raw;
    } cases[] = {
        {0.1f, false, 0.0f, 0.1f},     {0.595f, false, 0.5f, 0.595f},  {1.5f, false, 1.0f, 1.5f},
        {-0.595f, false, -0.5f, -0.595f}, {-2.0f, false, -1.0f, -2.0f}, {0.595f, true, -0.5f, -0.595f},
        {-0.1f, true, 0.0f, 0.1f},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.input);
        InputAxis& horizontal = Axis(9);
        horizontal.invert = entry.invert;
        // The axis has joyNum 0 and so reads row 0, which the axis step fills from the joysticks;
        // a value on joystick 1 reaches it that way.
        m_Input->SetJoystickAxis(1, 0, entry.input);
        Frame();
        EXPECT_NEAR(horizontal.value, entry.value, 1e-6f);
        EXPECT_FLOAT_EQ(horizontal.rawValue, entry.raw);
    }
}

TEST_F(InputManagerTest, RowZeroTakesTheLargestMagnitudeOverTheJoysticksTheLowestWinningTies)
{
    m_Input->SetJoystickAxis(2, 3, 0.5f);
    m_Input->SetJoystickAxis(5, 3, -0.75f);
    m_Input->SetJoystickAxis(3, 4, -0.25f);
    m_Input->SetJoystickAxis(7, 4, 0.25f);
    // Written directly into row 0, this value must be gone after the frame, as no joystick has
    // anything on axis 6.
    m_Input->SetJoystickAxis(0, 6, 0.9f); // row 0 is recomputed every frame
    Frame();
    EXPECT_EQ(m_Input->GetJoystickAxis(0, 3), -0.75f);
    // Joysticks 3 and 7 tie at a magnitude of 0.25, and the sign shows that joystick 3 answered.
    EXPECT_EQ(m_Input->GetJoystickAxis(0, 4), -0.25f);
    EXPECT_EQ(m_Input->GetJoystickAxis(0, 6), 0.0f);

    // Rows run from 0 to 11 and axes from 0 to 19. Writes outside are ignored and reads outside
    // answer 0; the pair 11, 19 below is the last valid one.
    m_Input->SetJoystickAxis(12, 0, 1.0f);
    m_Input->SetJoystickAxis(1, 20, 1.0f);
    m_Input->SetJoystickAxis(-1, 0, 1.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(12, 0), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(1, 20), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(-1, 0), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(1, 19), 0.0f);
    m_Input->SetJoystickAxis(11, 19, 0.125f);
    EXPECT_EQ(m_Input->GetJoystickAxis(11, 19), 0.125f);
}

TEST_F(InputManagerTest, MouseAxesScaleTheMovementOfTheirQuantity)
{
    // With the default sensitivity of 0.1 these become 1 and -2, and the vertical scroll of 4
    // becomes 0.4. The raw value leaves the sensitivity out.
    m_Input->mouseDelta = Vector2f(10.0f, -20.0f);
    m_Input->mouseScrollDelta = Vector2f(3.0f, 4.0f);
    Axis(8).axis = 5; // any other quantity reads the vertical scroll
    Frame();
    EXPECT_FLOAT_EQ(Axis(6).value, 1.0f);
    EXPECT_FLOAT_EQ(Axis(7).value, -2.0f);
    EXPECT_FLOAT_EQ(Axis(8).value, 0.4f);
    EXPECT_FLOAT_EQ(Axis(8).rawValue, 4.0f);
    // GetAxisRaw answers the scaled value and not the rawValue field, which for this mouse axis
    // would be -20.
    EXPECT_FLOAT_EQ(m_Input->GetAxisRaw("Mouse Y"), -2.0f);
    // Quantity 3 is the horizontal scroll.
    Axis(8).axis = 3;
    Frame();
    EXPECT_FLOAT_EQ(Axis(8).rawValue, 3.0f);

    m_Input->EndFrame();
    EXPECT_EQ(m_Input->mouseDelta.x, 0.0f);
    EXPECT_EQ(m_Input->mouseScrollDelta.y, 0.0f);
}

TEST_F(InputManagerTest, AxesOfOneNameAnswerTheLargerMagnitudeTheEarlierOnTies)
{
    // Only row 2 has this key; the second "Fire1" at row 11 stays at 0 and must not hide it.
    m_Input->SetKeyState(StringToKey("left ctrl"), true);
    Frame();
    EXPECT_EQ(m_Input->GetAxisRaw("Fire1"), 1.0f);

    // Two axes named alike with values of equal magnitude: the earlier one answers.
    Axis(9).SetName("Twin");
    Axis(10).SetName("Twin");
    // Vertical is inverted by default, which would flip the sign that tells the two axes apart.
    Axis(10).invert = false;
    m_Input->SetJoystickAxis(1, 0, 0.595f);
    m_Input->SetJoystickAxis(1, 1, -0.595f);
    Frame();
    // The values are 0.5 and -0.5, so the positive sign shows that the earlier axis answered. It
    // is again the value after the dead zone, not the raw 0.595.
    EXPECT_NEAR(m_Input->GetAxisRaw("Twin"), 0.5f, 1e-6f);
    // (0.7 - 0.19) / 0.81 is about 0.63, now the larger magnitude, so the later axis wins with its
    // negative sign.
    m_Input->SetJoystickAxis(1, 1, -0.7f);
    Frame();
    EXPECT_LT(m_Input->GetAxisRaw("Twin"), -0.5f);
    EXPECT_EQ(m_Input->GetAxisRaw("fire1"), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Nothing"), 0.0f);
}

TEST_F(InputManagerTest, ButtonDownCountsEveryKeyOfKeyAxesOnly)
{
    // This key belongs to the second "Fire2" and is the alternative key of "Cancel". No frame is
    // run: GetButtonDown reads the key edges and not the axis values.
    m_Input->SetKeyState(StringToKey("joystick button 1"), true);
    EXPECT_TRUE(m_Input->GetButtonDown("Fire2"));
    EXPECT_TRUE(m_Input->GetButtonDown("Cancel"));
    EXPECT_FALSE(m_Input->GetButtonDown("Fire1"));
    Axis(9).positiveButton = StringToKey("a"); // a joystick axis never counts
    m_Input->SetKeyState(StringToKey("a"), true);
    EXPECT_TRUE(m_Input->GetButtonDown("Horizontal")); // row 0's alternative negative key
    // With the key gone from row 0, only the joystick axis at row 9 still names "a", and the
    // button is no longer down.
    Axis(0).altNegativeButton = 0;
    EXPECT_FALSE(m_Input->GetButtonDown("Horizontal"));
}

TEST_F(InputManagerTest, ResetInputAxesClearsEverythingButThePointer)
{
    m_Input->SetKeyState(StringToKey("right"), true);
    m_Input->SetJoystickAxis(4, 2, 0.5f);
    m_Input->mousePosition = Vector2f(5.0f, 6.0f);
    m_Input->mouseDelta = Vector2f(1.0f, 1.0f);
    Frame();
    // This is the call that clears the input state here: axis values, held keys, edges, joystick
    // values and mouse delta. The pointer position survives it.
    m_Input->CheckConsistency();
    for (const InputAxis& axis : m_Input->m_Axes)
    {
        EXPECT_EQ(axis.value, 0.0f);
        EXPECT_EQ(axis.rawValue, 0.0f);
    }
    EXPECT_FALSE(m_Input->GetKey(StringToKey("right")));
    EXPECT_FALSE(m_Input->GetKeyDown(StringToKey("right")));
    EXPECT_EQ(m_Input->GetJoystickAxis(4, 2), 0.0f);
    EXPECT_EQ(m_Input->mouseDelta.x, 0.0f);
    EXPECT_EQ(m_Input->mousePosition.x, 5.0f);
}
