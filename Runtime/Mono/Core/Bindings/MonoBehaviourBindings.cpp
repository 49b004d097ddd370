/*
 * Carries calls from managed behaviours, coroutine handles and scriptable objects to the native
 * code that does the work. Each behaviour call first turns its wrapper into a native object,
 * raising a managed exception if that fails. Starting a coroutine or stopping a single one also
 * passes through a shared check that the native object really is a script behaviour. Destruction,
 * type searches and scriptable object creation are handed to the script object services.
 */
#include "Runtime/Mono/Core/Bindings/MonoBehaviourBindings.h"
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/Core/MonoBehaviour/SendMessage.h"
#include "Runtime/Mono/Core/ScriptObjects/ScriptObjectServices.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

namespace
{
// The wrapper of a script behaviour: a managed MonoBehaviour may be bound to a plain behaviour.
MonoBehaviour& GetCoroutineOwnerOrRaise(ScriptingObjectArg<MonoBehaviour> self, const char* refusal)
{
    // The argument's declared type proves nothing about the native object, so it is held as a
    // plain Object until the class test has passed; the static_cast below checks nothing itself.
    Object* native = self.GetNativeOrThrow();
    if (native->GetInstanceID() == 0 || !native->IsDerivedFrom(kClassMonoBehaviour))
        RaiseArgumentException("%s", refusal);
    return *static_cast<MonoBehaviour*>(native);
}
} // namespace

bool Behaviour_Get_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self)
{
    return self.GetNativeOrThrow()->GetEnabled();
}

void Behaviour_Set_Custom_PropEnabled(ScriptingObjectArg<Behaviour> self, bool value)
{
    self.GetNativeOrThrow()->SetEnabled(value);
}

bool Behaviour_Get_Custom_PropIsActiveAndEnabled(ScriptingObjectArg<Behaviour> self)
{
    // Asks for manager membership, not the enabled flag: an enabled behaviour on an inactive game
    // object gives true from the enabled getter and false here.
    return self.GetNativeOrThrow()->IsAddedToManager();
}

ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine)
{
    CheckNotNullOrRaise(routine);
    return GetCoroutineOwnerOrRaise(self, "Coroutines can only be started from a MonoBehaviour").StartCoroutineManaged(routine);
}

void MonoBehaviour_CUSTOM_StopCoroutineViaEnumerator_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine)
{
    CheckNotNullOrRaise(routine);
    GetCoroutineOwnerOrRaise(self, "Coroutines can only be stopped on a MonoBehaviour").StopCoroutineByEnumerator(routine);
}

void MonoBehaviour_CUSTOM_StopCoroutine_Auto(ScriptingObjectArg<MonoBehaviour> self, ScriptingObjectPtr routine)
{
    // The null test keeps a null handle away from the record lookup; a null handle and a handle
    // without a record then raise the same exception.
    CoroutineRecord* record = CheckNotNullOrRaise(routine != nullptr ? GetCoroutineRecordFromHandle(routine) : nullptr);
    GetCoroutineOwnerOrRaise(self, "Coroutines can only be stopped on a MonoBehaviour").StopCoroutineByRecord(record);
}

void MonoBehaviour_CUSTOM_StopAllCoroutines(ScriptingObjectArg<MonoBehaviour> self)
{
    self.GetNativeOrThrow()->StopAllCoroutines();
}

void Coroutine_CUSTOM_ReleaseCoroutine(ScriptingObjectPtr self)
{
    // Detaching clears the handle's pointer and drops the record from the registry, so the
    // shutdown pass cannot release it a second time.
    CoroutineRecord::ReleaseFromManagedHandle(static_cast<CoroutineRecord*>(DetachNativePeer(self)));
}

void GameObject_CUSTOM_SendMessage(ScriptingObjectArg<GameObject> self, ScriptingStringPtr methodName,
                                   ScriptingObjectPtr value, int /*options*/)
{
    // Resolved before the name is converted, so a dead receiver raises before any other work.
    GameObject* gameObject = self.GetNativeOrThrow();
    SendMessageToScripts(*gameObject, ScriptingStringToUtf8(methodName).c_str(), value);
}

void Object_CUSTOM_Destroy(ScriptingObjectPtr object, float delay)
{
    // The object is passed on by instance ID, not by native pointer.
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
    // The managed object already exists here, so a native one is made for it and nothing is
    // returned, unlike the two calls above.
    CreateScriptableObjectForWrapper(self);
}
