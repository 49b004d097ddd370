/*
 * Calls the native input functions as scripts would and checks that they reach the manager in its
 * slot. The fixture installs a new manager there, since the calls take no manager argument. Tests
 * then set state on the manager and read it through the calls, or the other way round. Argument
 * errors are checked both with an error handler that throws and with none installed.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Input/InputScriptingCalls.h"
#include "Runtime/Player/Input/Tests/InputTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Stands in for the managed exception: it leaves the call as the managed raise would.
struct RaisedArgumentException : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Throwing keeps the rule that a raise does not return to the caller, so the code after it in the
// call never runs.
class ThrowingArgumentErrors final : public IScriptingArgumentErrors
{
public:
    void RaiseArgumentException(const char* message) override { throw RaisedArgumentException(message); }
};

class InputScriptingCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Input = NewInputManager();
        SetManagerInSlot(kInputManagerSlot, m_Input);
    }
    void TearDown() override
    {
        // The handler is a local of the test that installed it, so the global pointer must not
        // outlast that test. The slot is likewise emptied before its manager is destroyed.
        SetIScriptingArgumentErrors(nullptr);
        SetManagerInSlot(kInputManagerSlot, nullptr);
        DestroyObject(m_Input);
    }
    InputManager* m_Input = nullptr;
};

// Turns the outcome into text, so one comparison covers both the message and the case where the
// call returned normally.
std::string RaisedBy(bool (*call)(int), int button)
{
    try
    {
        call(button);
    }
    catch (const RaisedArgumentException& raised)
    {
        return raised.what();
    }
    return "nothing raised";
}
} // namespace

TEST_F(InputScriptingCallTest, MouseButtonsOutsideZeroToSixRaiseTheArgumentError)
{
    ThrowingArgumentErrors errors;
    SetIScriptingArgumentErrors(&errors);
    // 7 and -1 lie just outside the range on either side, and 6 is the last valid button.
    for (bool (*call)(int) : {&Input_GetMouseButton, &Input_GetMouseButtonDown, &Input_GetMouseButtonUp})
    {
        EXPECT_EQ(RaisedBy(call, 7), "Invalid mouse button index.");
        EXPECT_EQ(RaisedBy(call, -1), "Invalid mouse button index.");
        EXPECT_EQ(RaisedBy(call, 6), "nothing raised");
    }
}

TEST_F(InputScriptingCallTest, WithoutTheScriptingLayerTheErrorIsLogged)
{
    LogCapture log;
    // With no handler the call does return, and its default answer is false.
    EXPECT_FALSE(Input_GetMouseButton(7));
    EXPECT_EQ(log.Count("Invalid mouse button index."), 1);
}

TEST_F(InputScriptingCallTest, MouseButtonsReadTheirKeysEdgesAndPointer)
{
    m_Input->SetKeyState(kFirstMouseButtonKey + 2, true);
    m_Input->SetKeyState(kFirstMouseButtonKey + 1, true);
    // Ends the press edges of both buttons: button 2 is then held without a down edge, and button
    // 1 gets a fresh up edge from the release below.
    m_Input->EndFrame();
    m_Input->SetKeyState(kFirstMouseButtonKey + 1, false);
    EXPECT_TRUE(Input_GetMouseButton(2));
    EXPECT_FALSE(Input_GetMouseButtonDown(2));
    EXPECT_TRUE(Input_GetMouseButtonUp(1));
    EXPECT_FALSE(Input_GetMouseButton(1));
    EXPECT_FALSE(Input_GetMouseButton(0));

    m_Input->mousePosition = Vector2f(12.0f, 34.0f);
    m_Input->mouseScrollDelta = Vector2f(1.0f, -1.0f);
    const Vector3f position = Input_GetMousePosition();
    EXPECT_EQ(position.x, 12.0f);
    EXPECT_EQ(position.y, 34.0f);
    // The pointer has two coordinates; the third is filled with 0.
    EXPECT_EQ(position.z, 0.0f);
    EXPECT_EQ(Input_GetMouseScrollDelta().y, -1.0f);
    EXPECT_FALSE(Input_GetMousePresent());
}

TEST_F(InputScriptingCallTest, TheRemainingCallsReachTheManager)
{
    m_Input->SetKeyState(StringToKey("escape"), true);
    // 1000 * 0.02 is far above 1, so a single step brings "Cancel" to its full value.
    m_Input->ProcessInput(0.02f);
    EXPECT_EQ(Input_GetAxisRaw("Cancel"), 1.0f);
    EXPECT_TRUE(Input_GetButtonDown("Cancel"));
    Input_SetIMECompositionMode(2);
    Input_SetCompositionCursorPos(Vector2f(3.0f, 4.0f));
    m_Input->compositionString = "nihon";
    EXPECT_EQ(m_Input->imeCompositionMode, 2);
    EXPECT_EQ(m_Input->compositionCursorPos.y, 4.0f);
    EXPECT_EQ(Input_GetCompositionString(), "nihon");
    EXPECT_EQ(m_Input->quitRequested, 0);
    // Quitting only records a request in the manager; the call returns and the process goes on.
    Application_Quit();
    EXPECT_EQ(m_Input->quitRequested, 1);
}
