/*
 * Bridges script calls on behaviours, coroutines, messages and scriptable objects to the native
 * engine. Calls that take a typed self resolve it first and throw if that fails; the others pass
 * the managed object or its instance ID on. Coroutine handles hold a native record that must be
 * released separately.
 */
#include "Runtime/Mono/Bindings/MonoBehaviourBindings.h"
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour/SendMessage.h"
#include "Runtime/Mono/ScriptObjects/ScriptObjectServices.h"

namespace
{
constexpr int kSendMessageDontRequireReceiver = 1;
}

bool Behaviour_Get_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self)
{
    return self.GetNativeOrThrow()->GetEnabled();
}

void Behaviour_Set_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self, bool value)
{
    self.GetNativeOrThrow()->SetEnabled(value);
}

ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine)
{
    // Self is resolved before the routine is tested, so a bad self is reported first even when
    // both are wrong.
    MonoBehaviour* behaviour = self.GetNativeOrThrow();
    if (routine == nullptr)
        RaiseNullReferenceException("routine is null");
    return behaviour->StartCoroutineManaged(routine);
}

void MonoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine)
{
    self.GetNativeOrThrow()->StopCoroutineByEnumerator(routine);
}

void MonoBehaviour_CUSTOM_StopCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine)
{
    // Here the argument is the coroutine handle, from which the record is looked up; the
    // enumerator variant passes its argument on as it is.
    self.GetNativeOrThrow()->StopCoroutineByRecord(GetCoroutineRecordFromHandle(routine));
}

void MonoBehaviour_CUSTOM_StopAllCoroutines(ScriptingObjectArg<MonoBehaviour> self)
{
    self.GetNativeOrThrow()->StopAllCoroutines();
}

void Coroutine_CUSTOM_ReleaseCoroutine(ScriptingObjectPtr self)
{
    // The record is fetched while the handle still points to it, then the handle is cleared, and
    // the release comes last.
    CoroutineRecord* record = GetCoroutineRecordFromHandle(self);
    SetNativePointerOnScriptingWrapper(self, nullptr);
    CoroutineRecord::ReleaseFromManagedHandle(record);
}

void GameObject_CUSTOM_SendMessage(ScriptingObjectArg<GameObject> self, ScriptingStringPtr methodName,
                                   ScriptingObjectPtr value, int options)
{
    GameObject* gameObject = self.GetNativeOrThrow();
    const std::string name = ScriptingStringToUtf8(methodName);
    // Receivers run script code during the send, so the ID is taken beforehand and the error needs
    // no further access to the object.
    const int instanceID = gameObject->GetInstanceID();
    // The message is sent whatever the options are; they only decide the error. With no receiver,
    // options 0 logs it and options 1 stays silent.
    if (!SendMessageToScripts(*gameObject, name.c_str(), value) && (options & kSendMessageDontRequireReceiver) == 0)
        ErrorStringObject("SendMessage " + name + " has no receiver!", instanceID);
}

void Object_CUSTOM_Destroy(ScriptingObjectPtr object, float delay)
{
    DestroyObjectFromScript(GetInstanceIDFromScriptingWrapper(object), delay);
}

ScriptingArrayPtr Object_CUSTOM_FindObjectsOfType(ScriptingObjectPtr type)
{
    return FindObjectsOfTypeFromScript(type);
}

ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstance(ScriptingStringPtr className)
{
    return CreateScriptableObjectFromName(ScriptingStringToUtf8(className).c_str());
}

ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstanceFromType(ScriptingObjectPtr type)
{
    return CreateScriptableObjectFromType(type);
}

void ScriptableObject_CUSTOM_Internal_CreateScriptableObject(ScriptingObjectPtr self)
{
    // The managed object already exists here, so the native side is made for it and nothing is
    // returned.
    CreateScriptableObjectForWrapper(self);
}
