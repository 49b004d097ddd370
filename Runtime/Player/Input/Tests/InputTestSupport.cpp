/*
 * Creates an input manager for tests through the class registry, by class ID.
 */
#include "Runtime/Player/Input/Tests/InputTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

InputManager* NewInputManager()
{
    return ObjectCast<InputManager>(CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
