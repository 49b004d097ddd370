#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/View.h"

namespace plat
{
// The return key's platform values.
inline constexpr int64_t kReturnKeyDefault = 0;
inline constexpr int64_t kReturnKeyDone = 9;
inline constexpr int64_t kBorderStyleRoundedRect = 3;
inline constexpr int64_t kClearButtonWhileEditing = 1;

// The system keyboard's notifications, posted on the main thread with the keyboard as sender and
// the keyboard's end frame (window coordinates) under kKeyboardFrameEndKey as a dictionary of
// "x", "y", "width" and "height".
inline constexpr const char* kKeyboardDidShowNotification = "KeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "KeyboardDidChangeFrameNotification";
inline constexpr const char* kKeyboardFrameEndKey = "KeyboardFrameEnd";
// The system keyboard's height in points, as the phone's portrait keyboard.
inline constexpr float kSystemKeyboardHeight = 216.0f;

// A control that takes typed text while it is the first responder: the text, the traits the
// system keyboard shows it with and the view above the keyboard that goes with it. Becoming the
// first responder brings the system keyboard up; resigning takes it down. Main thread only.
class TextInput : public View
{
public:
    using View::View;
    ~TextInput() override;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int64_t GetKeyboardType() const { return m_KeyboardType; }
    void SetKeyboardType(int64_t type) { m_KeyboardType = type; }
    int64_t GetAutocorrectionType() const { return m_AutocorrectionType; }
    void SetAutocorrectionType(int64_t type) { m_AutocorrectionType = type; }
    bool IsSecureTextEntry() const { return m_Secure; }
    void SetSecureTextEntry(bool secure) { m_Secure = secure; }
    int64_t GetKeyboardAppearance() const { return m_Appearance; }
    void SetKeyboardAppearance(int64_t appearance) { m_Appearance = appearance; }
    int64_t GetReturnKeyType() const { return m_ReturnKeyType; }
    void SetReturnKeyType(int64_t type) { m_ReturnKeyType = type; }
    float GetFontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    const std::shared_ptr<View>& GetInputAccessoryView() const { return m_AccessoryView; }
    void SetInputAccessoryView(std::shared_ptr<View> view) { m_AccessoryView = std::move(view); }

    bool BecomeFirstResponder();
    void ResignFirstResponder();
    bool IsFirstResponder() const;

    // Editing as the keyboard does it: typed text replaces the selection, else goes at the end;
    // backspace removes the selection, else the last character (UTF-8 aware).
    void SelectAll() { m_AllSelected = true; }
    void InsertText(const std::string& text);
    void DeleteBackward();
    // The keyboard's return key.
    virtual void PressReturn() = 0;

private:
    std::string m_Text;
    int64_t m_KeyboardType = 0;
    int64_t m_AutocorrectionType = 0;
    bool m_Secure = false;
    int64_t m_Appearance = 0;
    int64_t m_ReturnKeyType = kReturnKeyDefault;
    float m_FontSize = 17.0f;
    std::shared_ptr<View> m_AccessoryView;
    bool m_AllSelected = false;
};

// One line: return asks the delegate and inserts nothing.
class TextField : public TextInput
{
public:
    using TextInput::TextInput;
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    void SetPlaceholder(const std::string& placeholder) { m_Placeholder = placeholder; }
    int64_t GetBorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(int64_t style) { m_BorderStyle = style; }
    int64_t GetClearButtonMode() const { return m_ClearButtonMode; }
    void SetClearButtonMode(int64_t mode) { m_ClearButtonMode = mode; }
    // The delegate's should-return answer; without one the return is allowed.
    void SetShouldReturn(std::function<bool(TextField&)> shouldReturn) { m_ShouldReturn = std::move(shouldReturn); }
    void PressReturn() override;

private:
    std::string m_Placeholder;
    int64_t m_BorderStyle = 0;
    int64_t m_ClearButtonMode = 0;
    std::function<bool(TextField&)> m_ShouldReturn;
};

// Many lines: return is a new line.
class TextView : public TextInput
{
public:
    using TextInput::TextInput;
    void PressReturn() override { InsertText("\n"); }
};

// A toolbar's button, or a view shown as one.
struct BarButtonItem
{
    std::string title;
    std::shared_ptr<View> customView;
    std::function<void()> action;
};

class Toolbar : public View
{
public:
    using View::View;
    void SetItems(std::vector<BarButtonItem> items);
    const std::vector<BarButtonItem>& GetItems() const { return m_Items; }
    // Taps the button with the title; false when there is none.
    bool Press(const std::string& title) const;

private:
    std::vector<BarButtonItem> m_Items;
};

// The text input that has the keyboard focus; null while the system keyboard is down.
TextInput* GetFirstResponder();
// The keyboard's frame while it is up, in window coordinates.
View::Frame GetSystemKeyboardFrame();
}
