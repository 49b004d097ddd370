#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
StaticModuleCallbacks* gStaticModuleCallbacks = nullptr;
}

StaticModuleCallbacks& GetStaticModuleCallbacks()
{
    if (gStaticModuleCallbacks == nullptr)
        gStaticModuleCallbacks = ORLEN_NEW(StaticModuleCallbacks, kMemManager)();
    return *gStaticModuleCallbacks;
}

void EnsureStaticModulesRegistered(StaticModuleCallbacks& record)
{
    if (record.registered)
        return;
    // Set first: a module whose registration ensures the modules again must not recurse.
    record.registered = true;
    RegisterStaticModules();
    ExecuteInitializations();
    record.onFirstEnsure.Invoke();
}

void InitializeStaticModules()
{
    StaticModuleCallbacks& record = GetStaticModuleCallbacks();
    EnsureStaticModulesRegistered(record);
    record.initialize.Invoke();
}

void CleanupStaticModules()
{
    StaticModuleCallbacks& record = GetStaticModuleCallbacks();
    EnsureStaticModulesRegistered(record);
    record.cleanup.Invoke();
}
