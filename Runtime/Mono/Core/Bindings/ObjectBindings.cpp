/*
 * Implements the managed calls on objects, components and game objects by resolving the wrapper to
 * its native object, calling it, and wrapping any object that comes back. Most calls raise when
 * the wrapper has no live native object; immediate destruction and the string description accept
 * that case quietly. Component lookups take one of two routes: the fast path writes a single
 * result into the caller's slot, while the others fill in a ComponentQuery and let the shared
 * search run it.
 */
#include "Runtime/Mono/Core/Bindings/ObjectBindings.h"
#include <string>
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptObjects/ComponentSearch.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

namespace
{
// The caller's slot is the pointer-sized word right before the address it passes.
void WriteFastPathResult(void* oneFurtherThanResult, ScriptingObjectPtr result)
{
    // Index -1 steps back one pointer: with 8-byte pointers, an address of 0x1010 stores the
    // result at 0x1008. Passing the address of the slot itself would overwrite the word before it.
    static_cast<ScriptingObjectPtr*>(oneFurtherThanResult)[-1] = result;
}

// The managed receiver's class says which native class it wraps, so the game object is found
// without asking the native object's class.
template<bool kSelfIsGameObject>
void FindComponentForFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, void* oneFurtherThanResult)
{
    // Clearing the slot first means that the exits below, whether by exception or by plain return,
    // need no write of their own.
    WriteFastPathResult(oneFurtherThanResult, nullptr);
    // The cached pointer is read directly, without the throwing argument wrapper, so the null
    // check has to be made here.
    auto* native = static_cast<Object*>(GetCachedPtrFromScriptingWrapper(self));
    if (native == nullptr)
        RaiseNullReferenceExceptionForWrapper(self);
    // Neither static_cast is checked at run time, so the template flag must match the receiver's
    // class; the two fast-path entry points below each fix it for their own class.
    GameObject* gameObject = kSelfIsGameObject ? static_cast<GameObject*>(native) : static_cast<Component*>(native)->GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        // A detached component has nothing to search; the type is still checked.
        if (GetScriptingClassFromSystemType(type) == nullptr)
            RaiseArgumentException("Type cannot be null.");
        return;
    }
    // Replaces the null stored at the start with whatever the search returns.
    WriteFastPathResult(oneFurtherThanResult, FindComponentOfType(*gameObject, type));
}

ScriptingObjectPtr GetTransformWrapperOf(GameObject& gameObject)
{
    return GetOrCreateScriptingWrapper(gameObject.GetTransformComponent());
}
} // namespace

ScriptingObjectPtr Object_CUSTOM_Internal_CloneSingle(ScriptingObjectArg<Object> source)
{
    return GetOrCreateScriptingWrapper(CloneObject(*source.GetNativeOrThrow()));
}

void Object_CUSTOM_DestroyImmediate(ScriptingObjectPtr object, bool /*allowDestroyingAssets*/)
{
    // A null pointer is skipped without raising, so destroying the same object twice is harmless
    // to a script. The constant false is passed in place of the caller's flag.
    if (Object* native = GetCachedPtrFromScriptingWrapper(object))
        DestroyObjectImmediate(native, false);
}

ScriptingStringPtr Object_Get_Custom_PropName(ScriptingObjectArg<Object> self)
{
    return NewScriptingString(self.GetNativeOrThrow()->GetName());
}

void Object_Set_Custom_PropName(ScriptingObjectArg<Object> self, ScriptingStringArg name)
{
    // Resolving the object first makes a dead one raise before the name is converted.
    Object* native = self.GetNativeOrThrow();
    native->SetName(name.ToUtf8().c_str());
}

int Object_Get_Custom_PropHideFlags(ScriptingObjectArg<Object> self)
{
    return static_cast<int>(self.GetNativeOrThrow()->GetHideFlags());
}

void Object_Set_Custom_PropHideFlags(ScriptingObjectArg<Object> self, int flags)
{
    // The cast keeps the bit pattern, so a managed value of -1 arrives as all 32 bits set.
    self.GetNativeOrThrow()->SetHideFlags(static_cast<uint32_t>(flags));
}

ScriptingStringPtr Object_CUSTOM_ToString(ScriptingObjectPtr self)
{
    // Uses the non-throwing lookup so that a null or destroyed object can still be described, for
    // instance in a log message.
    return NewScriptingString(GetObjectDescription(GetCachedPtrFromScriptingWrapper(self)).c_str());
}

ScriptingObjectPtr Component_Get_Custom_PropTransform(ScriptingObjectArg<Component> self)
{
    GameObject* gameObject = self.GetNativeOrThrow()->GetGameObjectPtr();
    // Has to come before the dereference below, since the helper takes a reference and makes no
    // check.
    if (gameObject == nullptr)
        RaiseOrlenException("The component is not attached to any game object!");
    return GetTransformWrapperOf(*gameObject);
}

ScriptingObjectPtr Component_Get_Custom_PropGameObject(ScriptingObjectArg<Component> self)
{
    // Makes no check of its own for a detached component, unlike the transform getter: the null
    // game object goes straight to the wrapper lookup.
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetGameObjectPtr());
}

void Component_CUSTOM_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, void* oneFurtherThanResult)
{
    FindComponentForFastPath<false>(self, type, oneFurtherThanResult);
}

void Component_CUSTOM_GetComponentsForListInternal(ScriptingObjectArg<Component> self, ScriptingObjectPtr type,
                                                    ScriptingObjectPtr resultList)
{
    // The matches are delivered through resultList, so the search's return value is ignored.
    ComponentQuery query;
    query.gameObject = self.GetNativeOrThrow()->GetGameObjectPtr();
    query.type = type;
    query.resultList = resultList;
    query.includeInactive = true;
    FindComponentsOfType(query);
}

ScriptingObjectPtr GameObject_CUSTOM_GetComponent(ScriptingObjectArg<GameObject> self, ScriptingObjectPtr type)
{
    ComponentQuery query;
    query.gameObject = self.GetNativeOrThrow();
    query.type = type;
    // Asks for one component in place of a collection, which is why this query sets no resultList.
    query.singleResult = true;
    query.includeInactive = true;
    query.typedResult = true;
    return FindComponentsOfType(query);
}

void GameObject_CUSTOM_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, void* oneFurtherThanResult)
{
    FindComponentForFastPath<true>(self, type, oneFurtherThanResult);
}

ScriptingObjectPtr GameObject_CUSTOM_GetComponentsInternal(ScriptingObjectArg<GameObject> self, ScriptingObjectPtr type,
                                                           bool useSearchTypeAsArrayReturnType, bool recursive,
                                                           bool includeInactive, bool reverse, ScriptingObjectPtr resultList)
{
    ComponentQuery query;
    query.gameObject = self.GetNativeOrThrow();
    query.type = type;
    query.resultList = resultList;
    query.recursive = recursive;
    query.includeInactive = includeInactive;
    // Turns the direction flag into the query's number: reverse = true gives 1 and searches the
    // parents, false gives 0.
    query.searchParents = reverse ? 1 : 0;
    query.typedResult = useSearchTypeAsArrayReturnType;
    return FindComponentsOfType(query);
}

ScriptingObjectPtr GameObject_Get_Custom_PropTransform(ScriptingObjectArg<GameObject> self)
{
    return GetTransformWrapperOf(*self.GetNativeOrThrow());
}

int GameObject_Get_Custom_PropLayer(ScriptingObjectArg<GameObject> self)
{
    return static_cast<int>(self.GetNativeOrThrow()->GetLayer());
}

void GameObject_Set_Custom_PropLayer(ScriptingObjectArg<GameObject> self, int layer)
{
    self.GetNativeOrThrow()->SetLayer(layer);
}

void GameObject_CUSTOM_SetActive(ScriptingObjectArg<GameObject> self, bool active)
{
    self.GetNativeOrThrow()->SetActive(active);
}

bool GameObject_Get_Custom_PropActiveSelf(ScriptingObjectArg<GameObject> self)
{
    // Reads only the object's own flag: a child switched on under an inactive parent gives true
    // here and false from the hierarchy getter below.
    return self.GetNativeOrThrow()->IsSelfActive();
}

bool GameObject_Get_Custom_PropActiveInHierarchy(ScriptingObjectArg<GameObject> self)
{
    return self.GetNativeOrThrow()->IsActive();
}

ScriptingObjectPtr GameObject_CUSTOM_Internal_AddComponentWithType(ScriptingObjectArg<GameObject> self,
                                                                   ScriptingObjectPtr componentType)
{
    GameObject* gameObject = self.GetNativeOrThrow();
    // The managed Type is first resolved to its scripting class, and the component that was added
    // is then returned as its wrapper.
    return GetOrCreateScriptingWrapper(AddComponentByManagedType(*gameObject, GetScriptingClassFromSystemType(componentType)));
}

void GameObject_CUSTOM_Internal_CreateGameObject(ScriptingObjectPtr self, ScriptingStringArg name)
{
    GameObject* gameObject = nullptr;
    // A null name is kept apart from an empty one, because only null selects the default name;
    // converting it to text first would lose that difference.
    if (name.IsNull())
        gameObject = CreateGameObjectFromScript(nullptr);
    else
        gameObject = CreateGameObjectFromScript(name.ToUtf8().c_str());
    // The managed object is already being constructed, so the new game object is bound to it;
    // GetOrCreateScriptingWrapper is for objects whose wrapper the native side supplies.
    BindScriptingWrapper(self, *gameObject);
}

ScriptingObjectPtr GameObject_CUSTOM_Find(ScriptingStringArg name)
{
    // The search covers active transforms only, so an inactive object gives null even when its
    // path matches. The temporary string lives until the call has returned.
    Transform* found = FindActiveTransformByPath(name.ToUtf8().c_str());
    return found != nullptr ? GetOrCreateScriptingWrapper(found->GetGameObjectPtr()) : nullptr;
}
