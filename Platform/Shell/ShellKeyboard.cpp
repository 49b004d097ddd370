/*
 * Routes the engine's keyboard calls to the single KeyboardDelegate, and holds what connects it to
 * the app: a pending-show flag, the main view and a touch registration callback. Opening goes
 * through Instance, while show, hide, text and state calls go through Existing and tolerate a null
 * result. The flag is raised by FlagKeyboardShow and consumed by ShowPendingKeyboard.
 */
#include "Platform/Shell/ShellKeyboard.h"

#include "Platform/Shell/KeyboardDelegate.h"

namespace
{
bool g_KeyboardShowPending = false;
// Held weakly, so this global does not keep the view alive after its owner lets go.
std::weak_ptr<plat::View> g_KeyboardMainView;
plat::TouchViewRegistration g_TouchViewRegistration;
} // namespace

void* OrlenKeyboardOpen(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                        const char* text, const char* placeholder)
{
    KeyboardShowParam param;
    // Only the pointers are stored in param, so both strings must stay valid during this call.
    param.text = text;
    param.placeholder = placeholder;
    // Types 0 to 7 are the platform's of the same number; others go through unchanged.
    param.keyboardType = keyboardType;
    // The sense is inverted: autocorrection on gives 0 (default), off gives 1 (no).
    param.autocorrectionType = autocorrection ? 0 : 1;
    param.keyboardAppearance = alert ? 1 : 0;
    param.multiline = multiline;
    param.secure = secure;
    plat::KeyboardDelegate::Instance().SetKeyboardParams(param);
    return nullptr;
}

void OrlenKeyboardShow()
{
    if (plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing())
        keyboard->Show();
}

void OrlenKeyboardHide()
{
    if (plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing())
        keyboard->Hide();
}

void OrlenKeyboardSetText(const char* text)
{
    if (plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing())
        keyboard->SetText(text != nullptr ? text : "");
}

std::string OrlenKeyboardGetText()
{
    plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing();
    return keyboard != nullptr ? keyboard->GetText() : std::string();
}

bool OrlenKeyboardIsActive()
{
    plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsActive();
}

bool OrlenKeyboardIsDone()
{
    plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsDone();
}

bool OrlenKeyboardWasCanceled()
{
    plat::KeyboardDelegate* keyboard = plat::KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->WasCanceled();
}

void OrlenKeyboardSetInputHidden(bool hidden)
{
    plat::KeyboardDelegate::RequestInputHidden(hidden);
}

namespace plat
{
void FlagKeyboardShow()
{
    g_KeyboardShowPending = true;
}

void ShowPendingKeyboard()
{
    if (!g_KeyboardShowPending)
        return;
    // Cleared before showing, so a request flagged while the keyboard is being shown survives for
    // the next repaint.
    g_KeyboardShowPending = false;
    OrlenKeyboardShow();
}

bool IsKeyboardShowPending()
{
    return g_KeyboardShowPending;
}

void SetKeyboardMainView(std::weak_ptr<View> view)
{
    g_KeyboardMainView = std::move(view);
}

std::shared_ptr<View> GetKeyboardMainView()
{
    // Null when no view was set or the view has since been destroyed.
    return g_KeyboardMainView.lock();
}

void SetTouchViewRegistration(TouchViewRegistration registration)
{
    g_TouchViewRegistration = std::move(registration);
}

void RegisterTouchViewWithEngine(const std::shared_ptr<View>& view, int mode)
{
    // Calling an empty std::function would throw, so without a registration the view is skipped.
    if (g_TouchViewRegistration)
        g_TouchViewRegistration(view, mode);
}
}
