/*
 * Declares the flat functions through which the managed Event, GUI and GUIUtility reach native
 * input records. Calls that set up or tear down a record take the managed object itself; the
 * remaining Event calls that work on a record take a ScriptingPointerArg, which stands for the
 * record behind the object. Enumerations cross as int32_t and vectors by reference, so each
 * signature has to agree with its managed declaration.
 */
#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Player/Input/InputEvent.h"

// Whether the record was made by Event's constructors and is still alive.
bool IsHandedOutEventRecord(const InputEvent* record);

// The internal calls of the managed Event, GUI and GUIUtility. A receiver without a record raises
// NullReferenceException "GetRef". Main thread, except Cleanup, which the finaliser thread may run.
void Event_CUSTOM_Init(ScriptingObjectPtr self);
void Event_CUSTOM_Cleanup(ScriptingObjectPtr self);
// The source is a ScriptingPointerArg while self is the bare object: the source must already have
// a record, self is only now getting one.
void Event_CUSTOM_InitCopy(ScriptingObjectPtr self, ScriptingPointerArg<InputEvent> other);
// The record comes as an untyped address, so the compiler can't check that it really is an
// InputEvent.
void Event_CUSTOM_InitPtr(ScriptingObjectPtr self, void* record);
int32_t Event_Get_Custom_PropRawType(ScriptingPointerArg<InputEvent> self);
int32_t Event_Get_Custom_PropType(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropType(ScriptingPointerArg<InputEvent> self, int32_t type);
int32_t Event_CUSTOM_GetTypeForControl(ScriptingPointerArg<InputEvent> self, int32_t controlID);
void Event_CUSTOM_INTERNAL_CALL_Internal_SetMousePosition(ScriptingPointerArg<InputEvent> self, const Vector2f& value);
// The result goes out through `value`; nothing is returned.
void Event_CUSTOM_Internal_GetMousePosition(ScriptingPointerArg<InputEvent> self, Vector2f& value);
void Event_CUSTOM_INTERNAL_CALL_Internal_SetMouseDelta(ScriptingPointerArg<InputEvent> self, const Vector2f& value);
void Event_CUSTOM_Internal_GetMouseDelta(ScriptingPointerArg<InputEvent> self, Vector2f& value);
int32_t Event_Get_Custom_PropButton(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropButton(ScriptingPointerArg<InputEvent> self, int32_t button);
int32_t Event_Get_Custom_PropModifiers(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropModifiers(ScriptingPointerArg<InputEvent> self, int32_t modifiers);
float Event_Get_Custom_PropPressure(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropPressure(ScriptingPointerArg<InputEvent> self, float pressure);
int32_t Event_Get_Custom_PropClickCount(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropClickCount(ScriptingPointerArg<InputEvent> self, int32_t count);
// One unsigned 16-bit unit crosses per call, so a character above U+FFFF doesn't fit: U+1F600
// takes two units in UTF-16.
uint16_t Event_Get_Custom_PropCharacter(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropCharacter(ScriptingPointerArg<InputEvent> self, uint16_t character);
ScriptingStringPtr Event_Get_Custom_PropCommandName(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropCommandName(ScriptingPointerArg<InputEvent> self, ScriptingStringPtr name);
int32_t Event_Get_Custom_PropKeyCode(ScriptingPointerArg<InputEvent> self);
void Event_Set_Custom_PropKeyCode(ScriptingPointerArg<InputEvent> self, int32_t keyCode);
void Event_CUSTOM_Internal_SetNativeEvent(void* record);
void Event_CUSTOM_Use(ScriptingPointerArg<InputEvent> self);
// The argument is a record the caller already owns, not a new one made by the call.
bool Event_CUSTOM_PopEvent(ScriptingPointerArg<InputEvent> outEvent);
int32_t Event_CUSTOM_GetEventCount();
void GUI_Set_Custom_PropChanged(bool changed);
float GUIUtility_CUSTOM_Internal_GetPixelsPerPoint();
ScriptingStringPtr GUIUtility_Get_Custom_PropSystemCopyBuffer();
void GUIUtility_Set_Custom_PropSystemCopyBuffer(ScriptingStringPtr text);
void GUIUtility_CUSTOM_Internal_ExitGUI();
int32_t GUIUtility_CUSTOM_Internal_GetGUIDepth();
