#include "Runtime/Mono/ScriptBindings/GUILayerBindings.h"

ScriptingObjectPtr GUILayer_CUSTOM_INTERNAL_CALL_HitTest(ScriptingObjectArg<GUILayer> self, const Vector3f& /*screenPosition*/)
{
    self.GetNativeOrThrow();
    return nullptr;
}
