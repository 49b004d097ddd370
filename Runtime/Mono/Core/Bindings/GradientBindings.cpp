/*
 * Ties one native gradient to its managed owner through the peer registry, which frees it at
 * cleanup or at shutdown.
 */
#include "Runtime/Mono/Core/Bindings/GradientBindings.h"

#include "Runtime/Core/Foundation/Color/Gradient.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"

void Gradient_CUSTOM_Init(ScriptingObjectPtr self)
{
    DeleteNativePeer<GradientNEW>(self);
    AttachNewNativePeer(self, new GradientNEW());
}

void Gradient_CUSTOM_Cleanup(ScriptingObjectPtr self) { DeleteNativePeer<GradientNEW>(self); }
