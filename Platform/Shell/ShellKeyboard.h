#pragma once
#include <string>

namespace plat
{
// The shell's one on-screen keyboard with its input field, shared by every script keyboard. The
// parameters as the keyboard takes them: the type unchanged (0 to 7), the autocorrection type
// (0 default, 1 none), the appearance (0 default, 1 alert), the multiline and secure flags, the
// initial text and the placeholder.
struct ShellKeyboardParams
{
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
    std::string text;
    std::string placeholder;
};

// Maps the engine's flags to the keyboard's values (autocorrection false is type 1, alert true is
// appearance 1) and hands them over; the keyboard exists from the first call on.
void ShellKeyboardSetParams(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                            const std::string& text, const std::string& placeholder);
// Show and hide do nothing before the keyboard exists; the queries answer false then.
void ShellKeyboardShow();
void ShellKeyboardHide();
bool ShellKeyboardIsActive();
bool ShellKeyboardIsDone();
bool ShellKeyboardWasCanceled();
void ShellKeyboardSetText(const std::string& text);
std::string ShellKeyboardGetText();
// Stores the hide-input flag and that it was set explicitly; a showing keyboard updates its input
// field at once.
void ShellKeyboardSetInputHidden(bool hidden);
// Raises the flag under which the shell's next repaint shows the pending keyboard.
void SetKeyboardRequested();
}
