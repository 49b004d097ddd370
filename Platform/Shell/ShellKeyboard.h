#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The shell's one on-screen keyboard (KeyboardDelegate.h), shared by every script keyboard: the
// entries the engine calls. Main thread only.

// What a keyboard is opened with, in the platform's values.
struct KeyboardShowParam
{
    const char* text = nullptr; // UTF-8; null for none
    const char* placeholder = nullptr;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0; // 0 default, 1 no
    int64_t keyboardAppearance = 0; // 0 default, 1 alert
    bool multiline = false;
    bool secure = false;
};

// Maps the engine's options (types 0 to 7 keep their number; autocorrection false is type 1, alert
// true appearance 1) and hands them to the keyboard, which is made on first use. Nothing is shown
// yet. Answers null, as the platform's does.
void* OrlenKeyboardOpen(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                        const char* text, const char* placeholder);
// Show and hide do nothing before the keyboard exists; the queries answer false then.
void OrlenKeyboardShow();
void OrlenKeyboardHide();
void OrlenKeyboardSetText(const char* text);
std::string OrlenKeyboardGetText();
bool OrlenKeyboardIsActive();
bool OrlenKeyboardIsDone();
bool OrlenKeyboardWasCanceled();
// Stores the request and that it changed; a keyboard that is up applies it at once.
void OrlenKeyboardSetInputHidden(bool hidden);

namespace plat
{
class View;

// A script keyboard waits for the shell's next repaint to be shown.
void FlagKeyboardShow();
// The repaint's step: a pending keyboard is shown and the mark cleared.
void ShowPendingKeyboard();
bool IsKeyboardShowPending();

// What the keyboard needs of the shell above: the root view its input goes into, and the
// registration of its toolbars with the engine's touch input (mode 0: their touches are not the
// engine's). Both are set by the app at launch; without them the input has no place on screen and
// nothing is registered.
void SetKeyboardMainView(std::weak_ptr<View> view);
std::shared_ptr<View> GetKeyboardMainView();
using TouchViewRegistration = std::function<void(const std::shared_ptr<View>& view, int mode)>;
void SetTouchViewRegistration(TouchViewRegistration registration);
void RegisterTouchViewWithEngine(const std::shared_ptr<View>& view, int mode);
}
