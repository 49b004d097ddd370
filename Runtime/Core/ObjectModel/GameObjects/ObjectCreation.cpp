/*
 * Builds game objects from code: both variadic functions hand their arguments to one helper, which
 * allocates, constructs, registers, resets, names, awakes and, when asked, activates the object
 * before adding its components. The script entry point goes through the first of them. Memory that
 * cannot be had gives a null result.
 */
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include <cstdarg>
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
GameObject* CreateGameObjectV(const char* name, bool active, bool setHideFlags, uint32_t hideFlags,
                              const char* firstComponentName, va_list furtherNames)
{
    void* memory = MallocWithLabel(sizeof(GameObject), alignof(GameObject) > 16 ? alignof(GameObject) : 16, kMemBaseObject,
                                   kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    GameObject* gameObject = ConstructGameObject(memory, kMemBaseObject);
    Object::AllocateInstanceIDAndRegister(gameObject);
    if (setHideFlags)
        gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeAfterLoad(kAwakeCreatedFromCode);
    if (active)
        gameObject->Activate();
    // Components come last, so they join an object that is already named, awoken and, if `active`,
    // activated.
    AddComponentsByNameV(*gameObject, firstComponentName, furtherNames);
    return gameObject;
}
} // namespace

GameObject* CreateGameObject(const char* name, const char* firstComponentName, ...)
{
    ORLEN_ASSERT_MAIN_THREAD();
    va_list furtherNames;
    va_start(furtherNames, firstComponentName);
    GameObject* gameObject = CreateGameObjectV(name, true, false, 0, firstComponentName, furtherNames);
    // The list has to be ended in the function that started it, so the helper leaves that to its
    // callers.
    va_end(furtherNames);
    return gameObject;
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool active, uint32_t hideFlags,
                                          const char* firstComponentName, ...)
{
    ORLEN_ASSERT_MAIN_THREAD();
    va_list furtherNames;
    va_start(furtherNames, firstComponentName);
    GameObject* gameObject = CreateGameObjectV(name, active, true, hideFlags, firstComponentName, furtherNames);
    va_end(furtherNames);
    return gameObject;
}

GameObject* CreateGameObjectFromScript(const char* name)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // The trailing null ends the name list; without it the variadic read would run past the
    // arguments.
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

void ResetAndAwake(Object& object)
{
    object.Reset();
    object.ResetFromContext();
    object.AwakeAfterLoad(kAwakeDefault);
}
