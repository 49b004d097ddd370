#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class Object;
struct ScriptCommandListCache;

// What kind of script a class is; negative codes are why it cannot be one.
enum ScriptTypeCode : int
{
    kScriptTypeMonoBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    // No cache holds it; the tests for the ScriptableObject kind accept it as well.
    kScriptTypeScriptableObjectAlias = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeDerivesFromNeither = -2,
    kScriptTypeAbstract = -4,
    kScriptTypeGeneric = -6,
    kScriptTypeClassMissing = -7,
};

// The named slots of the method table, in table order; the engine messages follow them.
enum ScriptMethodSlot : int
{
    kScriptSlotUpdate = 0,
    kScriptSlotLateUpdate,
    kScriptSlotFixedUpdate,
    kScriptSlotAwake,
    kScriptSlotStart,
    kScriptSlotMain,
    kScriptSlotRenderObject,
    kScriptSlotEnable,
    kScriptSlotDisable,
    kScriptSlotDisableInternal,
    kScriptSlotStartCoroutine,
    kScriptSlotMainCoroutine,
    kScriptSlotRenderImage,
    kScriptSlotDrawGizmos,
    kScriptSlotGUI,
    kScriptSlotValidate,
    kScriptSlotSerializeNetworkView,
    kScriptSlotNetworkInstantiate,
    kScriptSlotDestroy,
    kScriptSlotAudioFilterRead,
    kScriptSlotDidApplyAnimationProperties,
    kScriptSlotStateEnter,
    kScriptSlotStateExit,
    kScriptSlotStateUpdate,
    kScriptSlotStateMove,
    kScriptSlotStateIK,
    kScriptSlotStateMachineEnter,
    kScriptSlotStateMachineExit,
    kScriptNamedSlotCount,
};

// The method name each named slot looks up.
const char* GetScriptMethodSlotName(int slot);

// One script class inspected once: its kind and the message methods it defines with an accepted
// signature. Shared by every script and behaviour of the class through the script manager's
// registry, reference-counted; read-only once built.
struct MonoScriptCache
{
    explicit MonoScriptCache(ScriptingClassPtr klass = nullptr) : scriptClass(klass) {}
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    std::atomic<int32_t> refCount{1};
    ScriptingClassPtr scriptClass = nullptr;
    // The named slots, then one slot per engine message by message index; absent when null.
    dynamic_array<ScriptingMethod> methods{kMemDynamicArray};
    int32_t scriptType = kScriptTypeNotInitialized;
    int32_t keyHash = 0;
    bool isStateMachineBehaviour = false;
    bool hasSharedBetweenAnimatorsAttribute = false;
    // The class's field-serialisation commands, built on first use and installed by one
    // compare-and-swap (ScriptCommandListCache.h).
    std::atomic<ScriptCommandListCache*> commandListCache{nullptr};

    // The slot's method; absent for a slot outside the table.
    ScriptingMethod GetMethod(int slot) const
    {
        return slot >= 0 && static_cast<size_t>(slot) < methods.size() ? methods[static_cast<size_t>(slot)] : ScriptingMethod{};
    }
};

// "assembly:namespace:name", a nested class named with its declaring classes first joined by "+"
// (and the namespace of the outermost one); "ClassNotFound" for null.
std::string BuildScriptClassKey(ScriptingClassPtr klass);
int32_t HashScriptClassKey(const std::string& key);

// The shared cache of the class, built on first demand, not retained for the caller. `owner` (the
// script or behaviour asking, or null) is the context object of what building reports.
MonoScriptCache* GetOrCreateMonoScriptCache(ScriptingClassPtr klass, Object* owner);
void RetainMonoScriptCache(MonoScriptCache& cache);
// Frees the cache with its last reference; otherwise hands it back to the registry, which drops
// its own reference once no one else holds the cache.
void ReleaseMonoScriptCache(MonoScriptCache& cache);

std::string ScriptTypeErrorMessage(int scriptType, const char* className);
inline bool IsInstantiableScriptType(int scriptType)
{
    return scriptType == kScriptTypeMonoBehaviour || scriptType == kScriptTypeScriptableObject;
}

// One expected parameter of a signature: its class (null when the scripting API lacks it) and the
// name that stands for it in messages.
struct ExpectedScriptParameter
{
    ScriptingClassPtr klass;
    const char* name;
};

// Whether the method takes exactly these parameters, each declared as System.Object or as the
// expected class or one of its bases or interfaces; a mismatch is logged as an error with the
// owner as context object.
bool CheckScriptMethodSignature(ScriptingMethod method, ScriptingClassPtr klass, const ExpectedScriptParameter* expected,
                                int count, Object* owner);
// The method of that name declared by the class or one of its bases below the stop class (any
// parameter count); absent when none is, or when the class does not derive from the stop class.
ScriptingMethod FindDeclaredMethodBelow(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
