/*
 * Loads a resource by path and managed type for a script. The load call builds a request on its
 * stack and passes it, with a callback, to the resource manager. The callback tests a candidate
 * against the wanted class and leaves the matching wrapper in the request, from which the load
 * call takes its answer. Pending procedural material work is waited for before control returns to
 * the script.
 */
#include "Runtime/Mono/ScriptBindings/ResourceLoadBindings.h"
#include <string>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Files/Resources/ResourceManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptObjects/ComponentSearch.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

namespace
{
// Carries the wanted type in and the matching wrapper out through the callback's untyped pointer.
struct ResourceLoadRequest
{
    ScriptingObjectPtr systemType;
    ScriptingClassPtr klass;
    ScriptingObjectPtr result;
};

// Answers null for a candidate that does not fit; the request's result is written only together
// with a non-null answer.
Object* PickResourceOfManagedType(Object& candidate, void* userData)
{
    auto& request = *static_cast<ResourceLoadRequest*>(userData);
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&candidate);
    if (wrapper != nullptr && IsScriptingClassSubclassOf(GetScriptingObjectClass(wrapper), request.klass))
    {
        request.result = wrapper;
        return &candidate;
    }
    GameObject* gameObject = ObjectCast<GameObject>(&candidate);
    if (gameObject == nullptr)
        return nullptr;
    ComponentQuery query;
    query.gameObject = gameObject;
    query.type = request.systemType;
    query.singleResult = true;
    query.includeInactive = true;
    query.typedResult = true;
    ScriptingObjectPtr component = FindComponentsOfType(query);
    Object* native = GetCachedPtrFromScriptingWrapper(component);
    if (native == nullptr)
        return nullptr;
    request.result = component;
    return native;
}
} // namespace

ScriptingObjectPtr Resources_CUSTOM_Load(ScriptingStringArg path, ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = GetScriptingClassFromSystemType(CheckNotNullOrRaise(systemType));
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr || klass == nullptr)
        return nullptr;
    ResourceLoadRequest request{systemType, klass, nullptr};
    const std::string text = path.ToUtf8();
    Object* loaded = resources->LoadResource(text.c_str(), &PickResourceOfManagedType, &request);
    // Procedural materials the load brought in are generated before the script sees them.
    if (IProceduralMaterialLoading* materials = GetIProceduralMaterialLoading())
        materials->WaitForPendingWork();
    // The loader hands back the native object, but the script needs the wrapper the callback
    // stored with it.
    return loaded != nullptr ? request.result : nullptr;
}
