/*
 * Serves script requests to find, create, destroy and look up engine objects, translating between
 * native objects and their managed wrappers. Searches gather native objects by class ID, then
 * filter them by hide flag, persistence, activity and managed class. The creation paths follow one
 * sequence: make a bare MonoBehaviour, note its instance ID, bind a script, check that the ID is
 * still alive, then initialise. The ID is what lets them notice that the object was destroyed on
 * the way. Look-ups by ID take a main-thread or a loading-thread route, chosen by a transfer
 * option.
 */
#include "Runtime/Mono/Core/ScriptObjects/ScriptObjectServices.h"
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

namespace
{
// Hide-flag value 4: the object is not to be found by scripts.
constexpr uint32_t kHideFlagDontFind = 4;

// Decides by kind: a game object must be active itself, a component must sit on an active game
// object, and an object that is neither passes once it is visible and not persistent.
bool IsFindableObject(Object& object)
{
    if ((object.GetHideFlags() & kHideFlagDontFind) != 0 || object.IsPersistent())
        return false;
    if (GameObject* gameObject = ObjectCast<GameObject>(&object))
        return gameObject->IsActive();
    if (Component* component = ObjectCast<Component>(&object))
    {
        MonoBehaviour* behaviour = DynamicCastToMonoBehaviour(component);
        // Script objects are MonoBehaviours too, and so pass as components, but they live without
        // a game object. Without this exception the attachment test below would drop every one of
        // them from searches.
        const bool scriptObject = behaviour != nullptr && (behaviour->GetScriptType() == kScriptTypeScriptableObject ||
                                                           behaviour->GetScriptType() == kScriptTypeScriptableObjectAlias);
        if (!scriptObject && (!component->IsAttached() || !component->GetGameObject().IsActive()))
            return false;
    }
    return true;
}

// The new object has no script yet. Each caller binds one next and initialises the object only
// after that.
MonoBehaviour* NewScriptObject()
{
    return static_cast<MonoBehaviour*>(CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
}

void DisableBehavioursOf(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // Components that aren't behaviours fail the cast and are left as they are.
        if (Behaviour* behaviour = ObjectCast<Behaviour>(gameObject.GetComponentAt(i)))
            behaviour->SetEnabled(false);
    }
}
} // namespace

// Keeps the order of the wrappers. With a count of 0 the source pointer isn't read and the result
// is an empty array, not null.
ScriptingArrayPtr NewScriptingArrayOfWrappers(ScriptingObjectPtr* wrappers, int count, ScriptingClassPtr elementClass)
{
    ScriptingArrayPtr array = NewScriptingArray(elementClass, count);
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, wrappers[i]);
    return array;
}

ScriptingArrayPtr FindObjectsOfTypeFromScript(ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = GetScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // An ID of -1 means that no native class stands behind the managed one, so there would be
    // nothing to collect.
    const int classID = GetNativeClassIDForManagedClass(klass);
    if (classID == -1)
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from OrlenEngine.Object. Type is ") +
                    GetScriptingClassName(klass) + ".");
        return nullptr;
    }
    dynamic_array<Object*> objects(kMemTempAlloc);
    CollectLiveObjectsOfClass(classID, objects, true);
    dynamic_array<ScriptingObjectPtr> wrappers(kMemTempAlloc);
    wrappers.reserve(objects.size());
    for (Object* object : objects)
    {
        if (!IsFindableObject(*object))
            continue;
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
        // The class ID only narrows the search, since different script classes share the native
        // class MonoBehaviour. The wrapper's own class settles the match: if 12 behaviours are
        // collected and 5 are of the requested script class, the array gets 5 elements.
        if (wrapper != nullptr && IsScriptingClassSubclassOf(GetScriptingObjectClass(wrapper), klass))
            wrappers.push_back(wrapper);
    }
    return NewScriptingArrayOfWrappers(wrappers.data(), static_cast<int>(wrappers.size()), klass);
}

ScriptingObjectPtr CreateScriptableObjectFromClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = NewScriptObject();
    // Taken before the script is bound, because binding may end with the object destroyed. From
    // then on the ID can still be checked, while the pointer must not be followed until that check
    // has passed.
    const int instanceID = behaviour->GetInstanceID();
    behaviour->SetScriptClass(klass);
    if (!MonoBehaviour::IsAliveByInstanceID(instanceID))
        return nullptr;
    InitializeNewScriptObject(*behaviour);
    // Initialising wakes the script, which may destroy its own object, so the ID is checked a
    // second time before the instance is read.
    return MonoBehaviour::IsAliveByInstanceID(instanceID) ? behaviour->GetInstance() : nullptr;
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType)
{
    return CreateScriptableObjectFromClass(GetScriptingClassFromSystemType(systemType));
}

ScriptingObjectPtr CreateScriptableObjectFromName(const char* className)
{
    ScriptingManager* manager = GetScriptingManager();
    MonoScript* script = manager != nullptr ? manager->FindMonoScriptByClassName(className) : nullptr;
    if (script == nullptr)
    {
        ErrorString(std::string("Instance of ") + className + " couldn't be created because there is no script with that name.");
        return nullptr;
    }
    const int type = script->GetScriptType();
    // Tested before the general type check, so that a script of the right kind whose class is
    // absent is reported as a compile problem and not as a wrong base class.
    if (type == kScriptTypeScriptableObject && script->GetClass() == nullptr)
    {
        ErrorString(std::string("Instance of ") + className + " couldn't be created. All script needs to successfully compile first!");
        return nullptr;
    }
    if (type != kScriptTypeScriptableObject)
    {
        ErrorString(std::string("Instance of ") + className +
                    " couldn't be created. The the script class needs to derive from ScriptableObject.");
        return nullptr;
    }
    MonoBehaviour* behaviour = NewScriptObject();
    const int instanceID = behaviour->GetInstanceID();
    // Binds through the script object's instance ID, where the class-based path hands over a bare
    // class. The liveness checks around it serve the same purpose as there.
    behaviour->SetScript(script->GetInstanceID());
    if (!MonoBehaviour::IsAliveByInstanceID(instanceID))
        return nullptr;
    InitializeNewScriptObject(*behaviour);
    return MonoBehaviour::IsAliveByInstanceID(instanceID) ? behaviour->GetInstance() : nullptr;
}

void CreateScriptableObjectForWrapper(ScriptingObjectPtr wrapper)
{
    // A non-zero ID means the wrapper already belongs to a native object. Stopping here keeps it
    // from getting a second one.
    if (wrapper == nullptr || GetInstanceIDFromScriptingWrapper(wrapper) != 0)
        return;
    ScriptingClassPtr klass = GetScriptingObjectClass(wrapper);
    const char* nameSpace = GetScriptingClassNamespace(klass);
    const char* name = GetScriptingClassName(klass);
    const bool hasNamespace = nameSpace != nullptr && nameSpace[0] != '\0';
    // The full name is used first and the short name last: a class Sword in namespace Items gives
    // "Items.Sword must be instantiated ... instead of new Sword." Without a namespace the leading
    // dot is left out as well.
    WarningString(std::string(hasNamespace ? nameSpace : "") + (hasNamespace ? "." : "") + name +
                  " must be instantiated using the ScriptableObject.CreateInstance method instead of new " + name + ".");
    MonoBehaviour* behaviour = NewScriptObject();
    const int instanceID = behaviour->GetInstanceID();
    // Passes the existing wrapper along, so that the native object is bound to the instance the
    // script has just constructed.
    behaviour->SetScriptClass(klass, wrapper);
    if (MonoBehaviour::IsAliveByInstanceID(instanceID))
        InitializeNewScriptObject(*behaviour);
}

void DestroyObjectFromScript(int instanceID, float delaySeconds)
{
    Object* object = PPtr<Object>(instanceID).Resolve();
    if (object == nullptr)
        return;
    // Only immediate requests disable anything here. With a delay of 2.5 seconds this block is
    // skipped and the behaviours stay enabled while the delay runs.
    if (delaySeconds <= 0.0f)
    {
        if (Behaviour* behaviour = ObjectCast<Behaviour>(object))
            behaviour->SetEnabled(false);
        else if (GameObject* gameObject = ObjectCast<GameObject>(object))
        {
            DisableBehavioursOf(*gameObject);
            if (Transform* transform = gameObject->GetTransformComponent())
            {
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                {
                    if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                        DisableBehavioursOf(*child);
                }
            }
        }
        // Disabling runs script code, which may have destroyed the object already.
        object = FindInstanceIDInMap(instanceID);
        // The look-up above consults only the map of live objects. Resolving the PPtr again could
        // load a persistent object anew.
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delaySeconds);
}

ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return GetOrCreateScriptingWrapper(PPtr<Object>(instanceID).Resolve());
}

ScriptingObjectPtr InstanceIDToScriptingObject(int instanceID, uint32_t transferOptions)
{
    if ((transferOptions & kTransferReadOnLoadingThread) == 0)
        return GetScriptingWrapperForInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    Object* object = nullptr;
    {
        // The lock spans just the map look-up; it is released before the persistent manager is
        // asked to read the object.
        InstanceIDMapLock lock;
        object = FindInstanceIDInMap(instanceID);
    }
    if (object == nullptr)
    {
        IPersistentManager* manager = GetIPersistentManager();
        object = manager != nullptr ? manager->ReadObjectThreaded(instanceID) : nullptr;
    }
    return GetOrCreateScriptingWrapper(object);
}

// The slot has three states: 0 when nothing is cached, a handle with a live target, which is
// returned as it is, and a handle whose target is gone, which is replaced.
ScriptingObjectPtr GetOrCreateHandleCachedObject(ScriptingGCHandle* slot, ScriptingClassPtr klass)
{
    if (slot == nullptr)
        return nullptr;
    if (*slot != 0)
    {
        if (ScriptingObjectPtr target = GetScriptingGCHandleTarget(*slot))
            return target;
        // The stale handle has to be freed before the slot is overwritten, or it would leak.
        // Zeroing the slot also leaves it valid if the creation below fails, so a later call can
        // simply try again.
        FreeScriptingGCHandle(*slot);
        *slot = 0;
    }
    ScriptingObjectPtr object = NewScriptingObjectOrNull(klass);
    if (object == nullptr)
        return nullptr;
    *slot = NewScriptingGCHandle(object);
    // The managed object now refers back to the slot by address, so the native record must not
    // move or be freed while managed code can still use that pointer.
    SetNativePointerOnScriptingWrapper(object, slot);
    return object;
}
