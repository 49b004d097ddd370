#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed TouchScreenKeyboard, which owns one TouchKeyboardState record
// through its m_Ptr (zero when it has none). Without a record the calls are neutral: an empty
// text, false, nothing changed. Every record steers the shell's one keyboard (ShellKeyboard.h).

// What the engine keeps of one script keyboard: the options it was opened with.
struct TouchKeyboardState
{
    int32_t keyboardType = 0;
    std::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

// The managed argument record, passed by reference: five 32-bit values, each flag 1 or 0.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

// A new record in m_Ptr: its parameters go to the shell keyboard, which shows at the next repaint.
void TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper(
    ScriptingObjectPtr self, const TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
    ScriptingStringArg text, ScriptingStringArg textPlaceholder);
// From the finaliser, possibly on the finaliser thread: frees the record and clears m_Ptr.
void TouchScreenKeyboard_CUSTOM_Destroy(ScriptingObjectPtr self);
ScriptingStringPtr TouchScreenKeyboard_Get_Custom_PropText(ScriptingObjectPtr self);
void TouchScreenKeyboard_Set_Custom_PropText(ScriptingObjectPtr self, ScriptingStringArg value);
// Class-wide: needs no record.
void TouchScreenKeyboard_Set_Custom_PropHideInput(bool value);
bool TouchScreenKeyboard_Get_Custom_PropActive(ScriptingObjectPtr self);
void TouchScreenKeyboard_Set_Custom_PropActive(ScriptingObjectPtr self, bool value);
bool TouchScreenKeyboard_Get_Custom_PropDone(ScriptingObjectPtr self);
bool TouchScreenKeyboard_Get_Custom_PropWasCanceled(ScriptingObjectPtr self);
