#include <gtest/gtest.h>

#include "Platform/Shell/ScreenKeyboard.h"
#include "Platform/Shell/ShellKeyboardStandIn.h"

namespace
{
class ScreenKeyboardTest : public testing::Test
{
protected:
    void SetUp() override { plat::ResetShellKeyboardStandIn(); }
    void TearDown() override { plat::ResetShellKeyboardStandIn(); }
};

TEST_F(ScreenKeyboardTest, CreatingARecordHandsTheMappedParametersToTheKeyboardAndRequestsIt)
{
    // The autocorrection type runs opposite to its flag, true giving 0 and false 1, whereas the
    // alert flag maps straight to appearance 1. All four combinations are tried, so swapped flags
    // would show.
    const struct
    {
        bool autocorrection;
        bool alert;
        int autocorrectionType;
        int appearance;
    } rows[] = {{false, true, 1, 1}, {true, false, 0, 0}, {false, false, 1, 0}, {true, true, 0, 1}};
    for (const auto& row : rows)
    {
        // Without this reset the request made by the previous row would satisfy the check below.
        plat::ResetShellKeyboardStandIn();
        plat::ScreenKeyboard keyboard("text", 5, row.autocorrection, true, false, row.alert, "hint");
        const plat::ShellKeyboardStandInState state = plat::GetShellKeyboardStandInState();
        EXPECT_EQ(state.params.keyboardType, 5);
        EXPECT_EQ(state.params.autocorrectionType, row.autocorrectionType) << row.autocorrection;
        EXPECT_EQ(state.params.keyboardAppearance, row.appearance) << row.alert;
        EXPECT_TRUE(state.params.multiline);
        EXPECT_FALSE(state.params.secure);
        EXPECT_EQ(state.params.text, "text");
        EXPECT_EQ(state.params.placeholder, "hint");
        EXPECT_TRUE(state.requested);
        EXPECT_FALSE(keyboard.IsActive()) << "shown only by the shell's next repaint";
        EXPECT_EQ(keyboard.GetPlaceholder(), "hint");
        EXPECT_EQ(keyboard.GetAutocorrection(), row.autocorrection);
        EXPECT_EQ(keyboard.GetAlert(), row.alert);
    }
}

TEST_F(ScreenKeyboardTest, EveryRecordSteersTheOneKeyboard)
{
    EXPECT_FALSE(plat::ShellKeyboardIsActive()) << "no keyboard yet";
    // Asking to show before any record exists must be harmless and leave the keyboard inactive
    // with empty text.
    plat::ShellKeyboardShow();
    EXPECT_FALSE(plat::ShellKeyboardIsActive());
    EXPECT_EQ(plat::ShellKeyboardGetText(), "");

    plat::ScreenKeyboard first("one", 0, true, false, false, false, "");
    // Plays the shell's repaint, which shows the keyboard and uses up the pending request.
    plat::ShowRequestedShellKeyboardStandIn();
    EXPECT_TRUE(first.IsActive());
    EXPECT_FALSE(plat::GetShellKeyboardStandInState().requested);

    plat::ScreenKeyboard second("two", 1, true, false, true, false, "");
    // Creating the second record replaced the text of the shared keyboard, so the first record no
    // longer reads "one".
    EXPECT_EQ(first.GetText(), "two");
    first.SetText("typed");
    EXPECT_EQ(second.GetText(), "typed");
    second.SetActive(false);
    EXPECT_FALSE(first.IsActive());
    first.SetActive(true);
    EXPECT_TRUE(second.IsActive());

    // The checks that follow give the order of the arguments, done and then canceled. A result
    // also ends the showing, whichever record is asked.
    plat::SetShellKeyboardStandInResult(false, true);
    EXPECT_TRUE(first.WasCanceled());
    EXPECT_FALSE(first.IsDone());
    EXPECT_FALSE(second.IsActive());
    plat::SetShellKeyboardStandInResult(true, false);
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(second.WasCanceled());
}

TEST_F(ScreenKeyboardTest, HidingTheInputUpdatesOnlyAShowingKeyboard)
{
    plat::ScreenKeyboard::SetInputHidden(true);
    plat::ShellKeyboardStandInState state = plat::GetShellKeyboardStandInState();
    EXPECT_TRUE(state.inputHidden);
    EXPECT_TRUE(state.inputHiddenSetExplicitly);
    // The setting is remembered, but with no keyboard showing there is no input field to update.
    EXPECT_EQ(state.inputFieldUpdates, 0);

    plat::ScreenKeyboard keyboard("", 0, true, false, false, false, "");
    keyboard.SetActive(true);
    plat::ScreenKeyboard::SetInputHidden(false);
    state = plat::GetShellKeyboardStandInState();
    EXPECT_FALSE(state.inputHidden);
    // Exactly one update: activating the keyboard adds none, only the change made while it shows.
    EXPECT_EQ(state.inputFieldUpdates, 1);
}
} // namespace
