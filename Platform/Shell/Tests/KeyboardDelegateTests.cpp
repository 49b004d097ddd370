#include <gtest/gtest.h>

#include <utility>
#include <vector>
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/ShellKeyboard.h"

namespace
{
// A 320 × 480 window whose root view takes the keyboard's input, as the app sets it up at launch.
class KeyboardDelegateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        plat::KeyboardDelegate::DestroyForTesting();
        m_Window = std::make_shared<plat::Window>("window", plat::View::Frame{0, 0, 320, 480});
        m_Root = std::make_shared<plat::View>("root", plat::View::Frame{0, 0, 320, 480});
        m_Window->SetRootView(m_Root);
        plat::SetKeyboardMainView(m_Root);
        plat::SetTouchViewRegistration([this](const std::shared_ptr<plat::View>& view, int mode) {
            m_Registered.emplace_back(view.get(), mode);
        });
    }
    void TearDown() override
    {
        plat::KeyboardDelegate::DestroyForTesting();
        plat::SetTouchViewRegistration(nullptr);
        plat::SetKeyboardMainView({});
        plat::ShowPendingKeyboard(); // with no keyboard: only clears a pending show
    }

    plat::KeyboardDelegate& Open(int type, bool multiline, const char* text, bool autocorrection = true, bool alert = false)
    {
        OrlenKeyboardOpen(type, autocorrection, multiline, false, alert, text, "hint");
        return *plat::KeyboardDelegate::Existing();
    }

    std::shared_ptr<plat::Window> m_Window;
    std::shared_ptr<plat::View> m_Root;
    std::vector<std::pair<const plat::View*, int>> m_Registered;
};

TEST_F(KeyboardDelegateTest, OpeningMapsTheOptionsOntoTheInputAndShowsNothingYet)
{
    const struct
    {
        bool autocorrection;
        bool alert;
        int64_t autocorrectionType;
        int64_t appearance;
    } rows[] = {{false, true, 1, 1}, {true, false, 0, 0}, {false, false, 1, 0}, {true, true, 0, 1}};
    for (const auto& row : rows)
    {
        for (const bool multiline : {false, true})
        {
            plat::KeyboardDelegate& keyboard = Open(5, multiline, "text", row.autocorrection, row.alert);
            plat::TextInput* input = keyboard.GetInputView();
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input, multiline ? static_cast<plat::TextInput*>(keyboard.GetTextView().get())
                                       : static_cast<plat::TextInput*>(keyboard.GetTextField().get()));
            EXPECT_EQ(keyboard.GetEditView(), multiline ? static_cast<plat::View*>(keyboard.GetTextView().get())
                                                        : static_cast<plat::View*>(keyboard.GetFieldToolbar().get()));
            EXPECT_EQ(input->GetText(), "text");
            EXPECT_EQ(input->GetKeyboardType(), 5);
            EXPECT_EQ(input->GetAutocorrectionType(), row.autocorrectionType) << row.autocorrection;
            EXPECT_EQ(input->GetKeyboardAppearance(), row.appearance) << row.alert;
            EXPECT_TRUE(keyboard.IsActive());
            EXPECT_FALSE(keyboard.IsDone());
            EXPECT_FALSE(input->IsFirstResponder()) << "nothing on screen until shown";
            EXPECT_EQ(keyboard.GetEditView()->GetSuperview(), nullptr);
        }
    }
    EXPECT_EQ(plat::KeyboardDelegate::Existing()->GetTextField()->GetPlaceholder(), "hint");
    EXPECT_EQ(plat::KeyboardDelegate::Existing()->GetTextView()->GetInputAccessoryView(),
              plat::KeyboardDelegate::Existing()->GetViewToolbar());
}

TEST_F(KeyboardDelegateTest, TheControlsAreMadeAsTheKeyboardDrawsThemAndTheToolbarsKeepTheirTouches)
{
    plat::KeyboardDelegate& keyboard = plat::KeyboardDelegate::Instance();
    const plat::View::Frame view = keyboard.GetTextView()->GetFrame();
    EXPECT_EQ((std::vector<float>{view.x, view.y, view.width, view.height}), (std::vector<float>{0, 480, 480, 30}));
    EXPECT_TRUE(keyboard.GetTextView()->IsHidden());
    EXPECT_EQ(keyboard.GetTextView()->GetFontSize(), 18.0f);
    const plat::View::Frame field = keyboard.GetTextField()->GetFrame();
    EXPECT_EQ((std::vector<float>{field.x, field.y, field.width, field.height}), (std::vector<float>{0, 0, 120, 30}));
    EXPECT_EQ(keyboard.GetTextField()->GetFontSize(), 20.0f);
    EXPECT_EQ(keyboard.GetTextField()->GetBorderStyle(), plat::kBorderStyleRoundedRect);
    EXPECT_EQ(keyboard.GetTextField()->GetClearButtonMode(), plat::kClearButtonWhileEditing);
    ASSERT_EQ(keyboard.GetFieldToolbar()->GetItems().size(), 3u);
    EXPECT_EQ(keyboard.GetFieldToolbar()->GetItems()[0].customView, keyboard.GetTextField());
    EXPECT_EQ(keyboard.GetFieldToolbar()->GetItems()[1].title, "Done");
    EXPECT_EQ(keyboard.GetFieldToolbar()->GetItems()[2].title, "Cancel");
    ASSERT_EQ(keyboard.GetViewToolbar()->GetItems().size(), 2u);
    const std::vector<std::pair<const plat::View*, int>> expected{{keyboard.GetViewToolbar().get(), 0},
                                                                  {keyboard.GetFieldToolbar().get(), 0}};
    EXPECT_EQ(m_Registered, expected);
}

TEST_F(KeyboardDelegateTest, ShowingPlacesTheInputJustAboveTheSystemKeyboard)
{
    // The keyboard's top edge is at 480 − 216; the status bar (shown: 20 points) comes off a field.
    plat::KeyboardDelegate& field = Open(0, false, "");
    OrlenKeyboardShow();
    EXPECT_TRUE(field.GetTextField()->IsFirstResponder());
    EXPECT_EQ(field.GetEditView()->GetSuperview(), m_Root.get());
    EXPECT_FALSE(field.GetEditView()->IsHidden());
    const plat::View::Frame bar = field.GetFieldToolbar()->GetFrame();
    EXPECT_EQ((std::vector<float>{bar.x, bar.y, bar.width, bar.height}), (std::vector<float>{0, 264 - 48 - 20, 320, 48}));
    EXPECT_EQ(field.GetTextField()->GetFrame().width, 320 - 54 - 100);
    EXPECT_TRUE(OrlenKeyboardIsActive());

    // Opening again while active hides the one-line input first.
    plat::KeyboardDelegate& view = Open(0, true, "");
    EXPECT_FALSE(view.GetTextField()->IsFirstResponder());
    EXPECT_EQ(view.GetFieldToolbar()->GetSuperview(), nullptr);
    OrlenKeyboardShow();
    const plat::View::Frame text = view.GetTextView()->GetFrame();
    EXPECT_EQ((std::vector<float>{text.x, text.y, text.width, text.height}),
              (std::vector<float>{0, 264 - 48, 320, plat::MultilineInputHeight(OrlenDeviceDPI())}));
    EXPECT_FALSE(view.IsDone()) << "reopening resets the flags";

    const std::pair<float, float> heights[] = {{326.0f, 75.0f}, {300.5f, 75.0f}, {300.0f, 100.0f}, {163.0f, 100.0f}};
    for (const auto& [dpi, height] : heights)
        EXPECT_EQ(plat::MultilineInputHeight(dpi), height) << dpi;
}

TEST_F(KeyboardDelegateTest, DoneReturnAndCancelFinishTheInput)
{
    // Cancel after typing: the opening text, done and cancelled.
    plat::KeyboardDelegate& keyboard = Open(0, false, "start");
    OrlenKeyboardShow();
    keyboard.GetTextField()->InsertText(" typed");
    EXPECT_EQ(OrlenKeyboardGetText(), "start typed");
    EXPECT_TRUE(keyboard.GetFieldToolbar()->Press("Cancel"));
    EXPECT_EQ(OrlenKeyboardGetText(), "start");
    EXPECT_TRUE(OrlenKeyboardIsDone());
    EXPECT_TRUE(OrlenKeyboardWasCanceled());
    EXPECT_FALSE(OrlenKeyboardIsActive());
    EXPECT_FALSE(keyboard.GetTextField()->IsFirstResponder());
    EXPECT_EQ(keyboard.GetEditView()->GetSuperview(), nullptr);

    // A null text cancels to the empty text.
    Open(0, true, nullptr);
    OrlenKeyboardShow();
    keyboard.GetTextView()->InsertText("x");
    keyboard.GetViewToolbar()->Press("Cancel");
    EXPECT_EQ(OrlenKeyboardGetText(), "");

    // The field's return key and the Done buttons keep what was typed.
    Open(0, false, "a");
    OrlenKeyboardShow();
    keyboard.GetTextField()->InsertText("b");
    keyboard.GetTextField()->PressReturn();
    EXPECT_EQ(OrlenKeyboardGetText(), "ab");
    EXPECT_TRUE(OrlenKeyboardIsDone());
    EXPECT_FALSE(OrlenKeyboardWasCanceled());

    Open(0, true, "line");
    OrlenKeyboardShow();
    keyboard.GetTextView()->PressReturn();
    EXPECT_FALSE(OrlenKeyboardIsDone()) << "return is a new line in a multi-line input";
    keyboard.GetViewToolbar()->Press("Done");
    EXPECT_EQ(OrlenKeyboardGetText(), "line\n");
    EXPECT_TRUE(OrlenKeyboardIsDone());
    EXPECT_FALSE(OrlenKeyboardIsActive());
}

TEST_F(KeyboardDelegateTest, HiddenInputNeedsAKeyboardWithAReturnKey)
{
    OrlenKeyboardSetInputHidden(true);
    const struct
    {
        int type;
        bool hidden;
    } rows[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false}, {7, true}};
    for (const auto& row : rows)
    {
        plat::KeyboardDelegate& keyboard = Open(row.type, false, "");
        OrlenKeyboardShow();
        EXPECT_EQ(keyboard.IsInputHidden(), row.hidden) << row.type;
        EXPECT_EQ(keyboard.GetEditView()->IsHidden(), row.hidden) << row.type;
        EXPECT_EQ(keyboard.GetTextField()->IsHidden(), row.hidden) << row.type;
        EXPECT_EQ(keyboard.GetTextField()->GetReturnKeyType(), row.hidden ? plat::kReturnKeyDone : plat::kReturnKeyDefault)
            << row.type;
    }

    // A keyboard that is up takes a changed request at once.
    plat::KeyboardDelegate& keyboard = Open(0, false, "");
    OrlenKeyboardShow();
    ASSERT_TRUE(keyboard.IsInputHidden());
    OrlenKeyboardSetInputHidden(false);
    EXPECT_FALSE(keyboard.IsInputHidden());
    EXPECT_FALSE(keyboard.GetEditView()->IsHidden());
}

TEST_F(KeyboardDelegateTest, TheSystemKeyboardLeavingTheScreenClearsActiveWithoutFinishing)
{
    plat::KeyboardDelegate& keyboard = Open(0, true, "");
    OrlenKeyboardShow();
    ASSERT_TRUE(keyboard.IsActive());
    plat::PropertyValue::Dictionary below{{"x", plat::PropertyValue(0.0)},
                                          {"y", plat::PropertyValue(480.0)},
                                          {"width", plat::PropertyValue(320.0)},
                                          {"height", plat::PropertyValue(216.0)}};
    plat::NotificationCenter::Default().Post(
        plat::kKeyboardDidChangeFrameNotification, nullptr,
        plat::PropertyValue(plat::PropertyValue::Dictionary{{plat::kKeyboardFrameEndKey, plat::PropertyValue(below)}}));
    // The text view is its own edit view and still has the focus.
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_TRUE(keyboard.GetEditView()->IsHidden());

    plat::KeyboardDelegate& field = Open(0, false, "");
    OrlenKeyboardShow();
    plat::NotificationCenter::Default().Post(
        plat::kKeyboardDidChangeFrameNotification, nullptr,
        plat::PropertyValue(plat::PropertyValue::Dictionary{{plat::kKeyboardFrameEndKey, plat::PropertyValue(below)}}));
    EXPECT_FALSE(field.IsActive());
    EXPECT_FALSE(field.IsDone());
    EXPECT_TRUE(field.GetEditView()->IsHidden());

    // A did-show without its frame places nothing.
    const plat::View::Frame before = field.GetFieldToolbar()->GetFrame();
    plat::NotificationCenter::Default().Post(plat::kKeyboardDidShowNotification, nullptr);
    EXPECT_EQ(field.GetFieldToolbar()->GetFrame().y, before.y);
}

TEST_F(KeyboardDelegateTest, ARotationTakesTheInputAwayAndBringsItBackWithItsFlags)
{
    plat::KeyboardDelegate::StartReorientation(); // no keyboard: nothing
    plat::KeyboardDelegate& keyboard = Open(0, false, "r");
    OrlenKeyboardShow();
    plat::KeyboardDelegate::StartReorientation();
    EXPECT_FALSE(keyboard.GetTextField()->IsFirstResponder());
    EXPECT_EQ(keyboard.GetEditView()->GetSuperview(), nullptr);
    plat::KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(keyboard.GetTextField()->IsFirstResponder());
    EXPECT_EQ(keyboard.GetEditView()->GetSuperview(), m_Root.get());
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_FALSE(keyboard.IsDone());
    plat::KeyboardDelegate::FinishReorientation(); // not rotating any more: nothing
    EXPECT_TRUE(keyboard.GetTextField()->IsFirstResponder());
}

TEST_F(KeyboardDelegateTest, WithoutAKeyboardTheEntriesDoNothingAndTheShowWaitsForTheRepaint)
{
    OrlenKeyboardShow();
    OrlenKeyboardHide();
    OrlenKeyboardSetText("lost");
    EXPECT_EQ(plat::KeyboardDelegate::Existing(), nullptr);
    EXPECT_FALSE(OrlenKeyboardIsActive());
    EXPECT_FALSE(OrlenKeyboardIsDone());
    EXPECT_FALSE(OrlenKeyboardWasCanceled());
    EXPECT_EQ(OrlenKeyboardGetText(), "");

    plat::KeyboardDelegate& keyboard = Open(0, false, "");
    plat::FlagKeyboardShow();
    EXPECT_FALSE(keyboard.GetTextField()->IsFirstResponder());
    plat::ShowPendingKeyboard();
    EXPECT_TRUE(keyboard.GetTextField()->IsFirstResponder());
    EXPECT_FALSE(plat::IsKeyboardShowPending());
}

TEST_F(KeyboardDelegateTest, ThereIsOnlyOneKeyboard)
{
    plat::KeyboardDelegate::Initialize();
    plat::KeyboardDelegate* first = plat::KeyboardDelegate::Existing();
    ASSERT_NE(first, nullptr);
    testing::internal::CaptureStderr();
    plat::KeyboardDelegate::Initialize();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Classes/UI/Keyboard: Assertion failed: [KeyboardDelegate Initialize] called after creating keyboard"),
              std::string::npos);
    testing::internal::CaptureStderr();
    {
        plat::KeyboardDelegate second;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("You can have only one instance of KeyboardDelegate"),
              std::string::npos);
    EXPECT_EQ(plat::KeyboardDelegate::Existing(), first);
    EXPECT_EQ(&plat::KeyboardDelegate::Instance(), first);
}

TEST_F(KeyboardDelegateTest, TextEditsReplaceTheSelectionAndEraseWholeCharacters)
{
    plat::KeyboardDelegate& keyboard = Open(0, false, "old");
    plat::TextField& field = *keyboard.GetTextField();
    keyboard.SetTextWorkaround(field, "new");
    EXPECT_EQ(field.GetText(), "new");
    field.InsertText("\xC3\xA9"); // é
    field.DeleteBackward();
    EXPECT_EQ(field.GetText(), "new");
    OrlenKeyboardSetText("set");
    EXPECT_EQ(OrlenKeyboardGetText(), "set");
}
} // namespace
