/*
 * Forwards each script keyboard's calls to the shell's single shared keyboard, keeping only the
 * creation options in the object itself. Text and state therefore belong to whichever input was
 * set up last, not to a particular record.
 */
#include "Platform/Shell/ScreenKeyboard.h"

#include "Platform/Shell/ShellKeyboard.h"

namespace plat
{
ScreenKeyboard::ScreenKeyboard(const std::string& text, int keyboardType, bool autocorrection, bool multiline,
                               bool secure, bool alert, const std::string& placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder), m_Autocorrection(autocorrection),
      m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    // The parameters go in before the request, so the keyboard that gets shown already has this
    // record's text and options. The constructor itself shows nothing.
    ShellKeyboardSetParams(keyboardType, autocorrection, multiline, secure, alert, text, placeholder);
    SetKeyboardRequested();
}

std::string ScreenKeyboard::GetText() const
{
    return ShellKeyboardGetText();
}

void ScreenKeyboard::SetText(const std::string& text)
{
    ShellKeyboardSetText(text);
}

void ScreenKeyboard::SetActive(bool active)
{
    if (active)
        ShellKeyboardShow();
    else
        ShellKeyboardHide();
}

bool ScreenKeyboard::IsActive() const
{
    return ShellKeyboardIsActive();
}

bool ScreenKeyboard::IsDone() const
{
    return ShellKeyboardIsDone();
}

bool ScreenKeyboard::WasCanceled() const
{
    return ShellKeyboardWasCanceled();
}

void ScreenKeyboard::SetInputHidden(bool hidden)
{
    ShellKeyboardSetInputHidden(hidden);
}
}
