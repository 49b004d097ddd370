/*
 * Ties a native gradient's lifetime to its managed wrapper, which owns it through the stored
 * native pointer.
 */
#include "Runtime/Mono/Bindings/GradientBindings.h"

#include "Runtime/Core/Foundation/Color/Gradient.h"
#include "Runtime/Mono/Bindings/ScriptingWrapper.h"

void Gradient_CUSTOM_Init(ScriptingObjectPtr self)
{
    // A second Init (by reflection) must not leak the first gradient.
    delete static_cast<GradientNEW*>(GetNativePointerFromScriptingWrapper(self));
    SetNativePointerOnScriptingWrapper(self, new GradientNEW());
}

void Gradient_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    auto* gradient = static_cast<GradientNEW*>(GetNativePointerFromScriptingWrapper(self));
    if (gradient == nullptr)
        return;
    // The pointer is cleared before the delete, so a repeated cleanup finds null and returns
    // early.
    SetNativePointerOnScriptingWrapper(self, nullptr);
    delete gradient;
}
