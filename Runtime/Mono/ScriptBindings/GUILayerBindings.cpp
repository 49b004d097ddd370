/*
 * Answers a script's hit test by asking the native layer and handing the element back as a managed
 * wrapper, or null.
 */
#include "Runtime/Mono/ScriptBindings/GUILayerBindings.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

ScriptingObjectPtr GUILayer_CUSTOM_INTERNAL_CALL_HitTest(ScriptingObjectArg<GUILayer> self, const Vector3f& screenPosition)
{
    GUILayerElement* element = self.GetNativeOrThrow()->HitTest(Vector2f(screenPosition.x, screenPosition.y));
    return element != nullptr ? GetOrCreateScriptingWrapper(element) : nullptr;
}
