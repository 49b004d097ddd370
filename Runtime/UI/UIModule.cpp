/*
 * Adds one callback each to the engine's initialize, per-module and cleanup lists; all three have
 * empty bodies and do no work.
 */
#include "Runtime/UI/UIModule.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"

namespace
{
void InitializeUIModule() {}
void UIModulePerModule() {}
void CleanupUIModule() {}
} // namespace

void RegisterUIModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    callbacks.initialize.Register(&InitializeUIModule);
    callbacks.perModule.Register(&UIModulePerModule);
    callbacks.cleanup.Register(&CleanupUIModule);
}
