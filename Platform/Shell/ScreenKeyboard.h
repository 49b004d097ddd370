#pragma once
#include <string>

namespace plat
{
// The engine's record of one script keyboard. Every record steers the shell's one keyboard
// (ShellKeyboard.h): creating one hands its parameters to the keyboard and asks the shell to show
// it at its next repaint; the queries read the shared keyboard.
class ScreenKeyboard
{
public:
    ScreenKeyboard(const std::string& text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                   bool alert, const std::string& placeholder);
    ScreenKeyboard(const ScreenKeyboard&) = delete;
    ScreenKeyboard& operator=(const ScreenKeyboard&) = delete;
    // The keyboard itself stays as it is.
    ~ScreenKeyboard() = default;

    std::string GetText() const;
    void SetText(const std::string& text);
    void SetActive(bool active);
    bool IsActive() const;
    bool IsDone() const;
    bool WasCanceled() const;
    static void SetInputHidden(bool hidden);

    int GetKeyboardType() const { return m_KeyboardType; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    bool GetAutocorrection() const { return m_Autocorrection; }
    bool GetMultiline() const { return m_Multiline; }
    bool GetSecure() const { return m_Secure; }
    bool GetAlert() const { return m_Alert; }

private:
    int m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};
}
