/*
 * Backs the managed on-screen keyboard object with a native record owned through the wrapper's
 * native pointer. Construction replaces the record, destruction clears and frees it, and the
 * properties look it up on each call. A wrapper with no record reads as empty text and false
 * states, and its setters do nothing; the hide-input setting needs no record.
 */
#include "Runtime/Mono/Bindings/TouchScreenKeyboardBindings.h"

#include "Platform/Shell/ScreenKeyboard.h"
#include "Runtime/Mono/Bindings/ScriptingWrapper.h"

namespace
{
plat::ScreenKeyboard* KeyboardRecordOf(ScriptingObjectPtr self)
{
    return static_cast<plat::ScreenKeyboard*>(GetNativePointerFromScriptingWrapper(self));
}
} // namespace

void TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper(
    ScriptingObjectPtr self, const TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
    ScriptingStringArg text, ScriptingStringArg textPlaceholder)
{
    // Returning before the allocation matters: with no wrapper to hold the record, nothing would
    // ever free it.
    if (self == nullptr)
        return;
    // A second construction (by reflection) must not leak the first record.
    delete KeyboardRecordOf(self);
    // The flags arrive as numbers, and any nonzero value counts as true.
    auto* keyboard = new plat::ScreenKeyboard(text.ToUtf8(), static_cast<int>(arguments.keyboardType),
                                              arguments.autocorrection != 0, arguments.multiline != 0,
                                              arguments.secure != 0, arguments.alert != 0, textPlaceholder.ToUtf8());
    SetNativePointerOnScriptingWrapper(self, keyboard);
}

void TouchScreenKeyboard_CUSTOM_Destroy(ScriptingObjectPtr self)
{
    plat::ScreenKeyboard* keyboard = KeyboardRecordOf(self);
    if (keyboard == nullptr)
        return;
    // Cleared before the delete, so that a second Destroy or a later property call finds null
    // instead of a freed record.
    SetNativePointerOnScriptingWrapper(self, nullptr);
    delete keyboard;
}

ScriptingStringPtr TouchScreenKeyboard_Get_Custom_PropText(ScriptingObjectPtr self)
{
    plat::ScreenKeyboard* keyboard = KeyboardRecordOf(self);
    // The text's buffer stays valid until the full expression ends, so the new managed string can
    // be built from it even if GetText returns a temporary.
    return NewScriptingString(keyboard != nullptr ? keyboard->GetText().c_str() : "");
}

void TouchScreenKeyboard_Set_Custom_PropText(ScriptingObjectPtr self, ScriptingStringArg value)
{
    if (plat::ScreenKeyboard* keyboard = KeyboardRecordOf(self))
        keyboard->SetText(value.ToUtf8());
}

void TouchScreenKeyboard_Set_Custom_PropHideInput(bool value)
{
    // This is a static setting shared by all keyboards, so it takes no wrapper.
    plat::ScreenKeyboard::SetInputHidden(value);
}

bool TouchScreenKeyboard_Get_Custom_PropActive(ScriptingObjectPtr self)
{
    plat::ScreenKeyboard* keyboard = KeyboardRecordOf(self);
    return keyboard != nullptr && keyboard->IsActive();
}

void TouchScreenKeyboard_Set_Custom_PropActive(ScriptingObjectPtr self, bool value)
{
    if (plat::ScreenKeyboard* keyboard = KeyboardRecordOf(self))
        keyboard->SetActive(value);
}

bool TouchScreenKeyboard_Get_Custom_PropDone(ScriptingObjectPtr self)
{
    plat::ScreenKeyboard* keyboard = KeyboardRecordOf(self);
    return keyboard != nullptr && keyboard->IsDone();
}

bool TouchScreenKeyboard_Get_Custom_PropWasCanceled(ScriptingObjectPtr self)
{
    plat::ScreenKeyboard* keyboard = KeyboardRecordOf(self);
    return keyboard != nullptr && keyboard->WasCanceled();
}
