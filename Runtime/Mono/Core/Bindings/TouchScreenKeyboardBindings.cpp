/*
 * Connects managed keyboard objects to the one on-screen keyboard of the platform. Construction
 * stores the options in a native record and opens the keyboard; afterwards the record mostly
 * serves as a sign that the object is alive. Text and status come from the shared keyboard, not
 * from the record, so two live objects see the same values. Once the record is destroyed, reads
 * give empty text or false and writes through the object do nothing.
 */
#include "Runtime/Mono/Core/Bindings/TouchScreenKeyboardBindings.h"

#include "Platform/Shell/ShellKeyboard.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

namespace
{
// Null for a missing wrapper as well as for one without a record, so callers need a single test
// and nothing is raised.
TouchKeyboardState* KeyboardRecordOf(ScriptingObjectPtr self)
{
    return self != nullptr ? static_cast<TouchKeyboardState*>(GetNativePointerFromScriptingWrapper(self)) : nullptr;
}
} // namespace

void TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper(
    ScriptingObjectPtr self, const TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
    ScriptingStringArg text, ScriptingStringArg textPlaceholder)
{
    if (self == nullptr)
        return;
    // A second construction (by reflection) must not leak the first record.
    DeleteNativePeer<TouchKeyboardState>(self);
    auto* keyboard = new TouchKeyboardState();
    keyboard->keyboardType = static_cast<int32_t>(arguments.keyboardType);
    keyboard->placeholder = textPlaceholder.ToUtf8();
    keyboard->autocorrection = arguments.autocorrection != 0;
    keyboard->multiline = arguments.multiline != 0;
    keyboard->secure = arguments.secure != 0;
    keyboard->alert = arguments.alert != 0;
    // The wrapper owns the record before the keyboard opens, and the later calls use the record
    // through the local pointer.
    AttachNewNativePeer(self, keyboard);
    // Held in a local so that the pointer passed below stays valid during the call; the
    // placeholder's text lives in the record.
    const std::string initialText = text.ToUtf8();
    OrlenKeyboardOpen(keyboard->keyboardType, keyboard->autocorrection, keyboard->multiline, keyboard->secure,
                      keyboard->alert, initialText.c_str(), keyboard->placeholder.c_str());
    plat::FlagKeyboardShow();
}

// Frees the record only; the keyboard itself is not told to hide.
void TouchScreenKeyboard_CUSTOM_Destroy(ScriptingObjectPtr self)
{
    if (self != nullptr)
        DeleteNativePeer<TouchKeyboardState>(self);
}

ScriptingStringPtr TouchScreenKeyboard_Get_Custom_PropText(ScriptingObjectPtr self)
{
    // The temporary string lives until the full expression ends, so its characters are still valid
    // while the managed string is made.
    return NewScriptingString(KeyboardRecordOf(self) != nullptr ? OrlenKeyboardGetText().c_str() : "");
}

void TouchScreenKeyboard_Set_Custom_PropText(ScriptingObjectPtr self, ScriptingStringArg value)
{
    if (KeyboardRecordOf(self) != nullptr)
        OrlenKeyboardSetText(value.ToUtf8().c_str());
}

// Takes no object, so the setting reaches the shared keyboard even when no record exists.
void TouchScreenKeyboard_Set_Custom_PropHideInput(bool value)
{
    OrlenKeyboardSetInputHidden(value);
}

bool TouchScreenKeyboard_Get_Custom_PropActive(ScriptingObjectPtr self)
{
    return KeyboardRecordOf(self) != nullptr && OrlenKeyboardIsActive();
}

void TouchScreenKeyboard_Set_Custom_PropActive(ScriptingObjectPtr self, bool value)
{
    // An object without a record must not show or hide a keyboard that another object may be
    // using.
    if (KeyboardRecordOf(self) == nullptr)
        return;
    if (value)
        OrlenKeyboardShow();
    else
        OrlenKeyboardHide();
}

bool TouchScreenKeyboard_Get_Custom_PropDone(ScriptingObjectPtr self)
{
    // The record is tested first, so the shared state is not consulted for a destroyed object.
    return KeyboardRecordOf(self) != nullptr && OrlenKeyboardIsDone();
}

bool TouchScreenKeyboard_Get_Custom_PropWasCanceled(ScriptingObjectPtr self)
{
    return KeyboardRecordOf(self) != nullptr && OrlenKeyboardWasCanceled();
}
