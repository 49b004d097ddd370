/*
 * Hands the class registry EditorExtension's ID and registration function, with null for the
 * remaining callbacks.
 */
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"

void RegisterClassCallbacks_EditorExtension()
{
    RegisterClassCallbacks(EditorExtension::kClassID, &RegisterObjectClass<EditorExtension>, nullptr, nullptr, nullptr);
}
