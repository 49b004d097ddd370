#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

// The internal calls of the managed Behaviour, MonoBehaviour, Coroutine, GameObject.SendMessage,
// Object.Destroy / FindObjectsOfType and ScriptableObject creation.

bool Behaviour_Get_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self);
void Behaviour_Set_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self, bool value);
// Whether the behaviour is in its managers' lists (enabled, its game object active).
bool Behaviour_Get_Custom_PropIsActiveAndEnabled(ScriptingObjectArg<Behaviour> self);
// A null enumerator or handle raises NullReferenceException "(null)" before the behaviour is looked
// at; a wrapper bound to no script behaviour raises ArgumentException.
ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine);
void MonoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine);
void MonoBehaviour_CUSTOM_StopCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine);
void MonoBehaviour_CUSTOM_StopAllCoroutines(ScriptingObjectArg<MonoBehaviour> self);
// From the handle's finaliser: at most once per handle.
void Coroutine_CUSTOM_ReleaseCoroutine(ScriptingObjectPtr self);
// The options are not consulted: a message nobody receives is not reported.
void GameObject_CUSTOM_SendMessage(ScriptingObjectArg<GameObject> self, ScriptingStringPtr methodName,
                                   ScriptingObjectPtr value, int options);
void Object_CUSTOM_Destroy(ScriptingObjectPtr object, float delay);
ScriptingArrayPtr Object_CUSTOM_FindObjectsOfType(ScriptingObjectPtr type);
ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstance(ScriptingStringPtr className);
ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstanceFromType(ScriptingObjectPtr type);
void ScriptableObject_CUSTOM_Internal_CreateScriptableObject(ScriptingObjectPtr self);
