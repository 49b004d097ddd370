/*
 * Lets scripts create primitives and mark objects to outlive a scene load, translating between
 * managed wrappers and native objects around a single engine call each.
 */
#include "Runtime/Mono/ScriptBindings/SceneObjectBindings.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Player/Loop/Primitives/Primitives.h"

ScriptingObjectPtr GameObject_CUSTOM_CreatePrimitive(int type)
{
    return GetOrCreateScriptingWrapper(CreatePrimitive(type));
}

void Object_CUSTOM_DontDestroyOnLoad(ScriptingObjectPtr target)
{
    if (Object* native = GetCachedPtrFromScriptingWrapper(target))
        MarkDontDestroyOnLoad(*native);
}
