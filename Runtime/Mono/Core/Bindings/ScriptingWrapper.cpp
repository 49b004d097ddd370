/*
 * Creates managed wrappers for engine objects on demand and ties the two together. A request first
 * tries the wrapper the object already has, then makes an unbound one from the class chain, and
 * finally binds it under the instance-ID map lock. The hooks object gives the object model the
 * runtime operations it needs for the same binding.
 */
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{
class ManagedWrapperHooks final : public IScriptingWrapperHooks
{
public:
    ScriptingGCHandle NewGCHandle(ScriptingObjectPtr wrapper) override { return NewScriptingGCHandle(wrapper); }
    void FreeGCHandle(ScriptingGCHandle handle) override { FreeScriptingGCHandle(handle); }
    void SetCachedPtr(ScriptingObjectPtr wrapper, Object* native) override { SetCachedPtrOnScriptingWrapper(wrapper, native); }
    void SetInstanceID(ScriptingObjectPtr wrapper, int instanceID) override
    {
        SetInstanceIDOnScriptingWrapper(wrapper, instanceID);
    }
};

ManagedWrapperHooks s_ManagedWrapperHooks;
} // namespace

ScriptingObjectPtr InstantiateScriptingWrapperForClassID(int classID)
{
    // Climbs from the class towards its bases until one has a managed class. ID 0 ends the chain,
    // but is itself looked up before the loop gives up.
    for (int current = classID;; current = BaseClassIDOf(current))
    {
        if (ScriptingClassPtr klass = GetManagedClassForClassID(current))
            return NewScriptingObject(klass);
        if (current == 0)
            return nullptr;
    }
}

ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object& object)
{
    InstanceIDMapLock lock;
    // The test and the binding share one lock, so of two racing threads the second finds the first
    // one's wrapper here and returns it.
    if (ScriptingObjectPtr bound = object.GetManagedWrapper())
        return bound;
    SetCachedPtrOnScriptingWrapper(wrapper, &object);
    SetInstanceIDOnScriptingWrapper(wrapper, object.GetInstanceID());
    // Comes after both fields are filled, because the unlocked read in GetOrCreateScriptingWrapper
    // can hand out the wrapper once the object has it.
    object.BindManagedWrapper(wrapper);
    return wrapper;
}

ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // A bound wrapper is returned without the lock: once set, it changes only on destruction.
    if (ScriptingObjectPtr cached = object->GetManagedWrapper())
        return cached;
    const int classID = object->GetClassID();
    if (classID == kClassMonoBehaviour)
        return nullptr;
    ScriptingObjectPtr wrapper = InstantiateScriptingWrapperForClassID(classID);
    if (wrapper == nullptr)
        return nullptr;
    // Return what the binding answers, not the local wrapper, which may have lost the race.
    return BindScriptingWrapper(wrapper, *object);
}

void InstallScriptingWrapperHooks()
{
    SetIScriptingWrapperHooks(&s_ManagedWrapperHooks);
}

void RemoveScriptingWrapperHooks()
{
    SetIScriptingWrapperHooks(nullptr);
}
