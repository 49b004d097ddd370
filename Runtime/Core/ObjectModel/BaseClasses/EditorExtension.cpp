/*
 * Hands over the class's register function; the class has no init, post-init or cleanup step.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/EditorExtension.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

void RegisterClassCallbacks_EditorExtension()
{
    RegisterClassCallbacks(EditorExtension::kClassID, &RegisterObjectClass<EditorExtension>, nullptr, nullptr, nullptr);
}
