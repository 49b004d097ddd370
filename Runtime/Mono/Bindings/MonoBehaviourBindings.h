#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Bindings/ScriptingObjectArg.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"

// The internal calls of the managed Behaviour, MonoBehaviour, Coroutine, GameObject.SendMessage,
// Object.Destroy / FindObjectsOfType and ScriptableObject creation.

bool Behaviour_Get_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self);
void Behaviour_Set_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self, bool value);
// A null enumerator raises NullReferenceException.
ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine);
void MonoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine);
void MonoBehaviour_CUSTOM_StopCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine);
void MonoBehaviour_CUSTOM_StopAllCoroutines(ScriptingObjectArg<MonoBehaviour> self);
// From the handle's finaliser: at most once per handle.
void Coroutine_CUSTOM_ReleaseCoroutine(ScriptingObjectPtr self);
// Options bit 0 (DontRequireReceiver) clear: a message nobody received is an error.
void GameObject_CUSTOM_SendMessage(ScriptingObjectArg<GameObject> self, ScriptingStringPtr methodName,
                                   ScriptingObjectPtr value, int options);
void Object_CUSTOM_Destroy(ScriptingObjectPtr object, float delay);
ScriptingArrayPtr Object_CUSTOM_FindObjectsOfType(ScriptingObjectPtr type);
ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstance(ScriptingStringPtr className);
ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstanceFromType(ScriptingObjectPtr type);
void ScriptableObject_CUSTOM_Internal_CreateScriptableObject(ScriptingObjectPtr self);
