#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include <cstring>
#include <iterator>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/Foundation/Registration/SeamCensus.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
// The modules that libraries above build, handed over by the player's composition.
const SeamCensusRegistration gLibraryModulesCensus("LibraryModuleRegistrations", __FILE__, SeamKind::kRegistry);
StaticModuleCallbacks* gStaticModuleCallbacks = nullptr;

struct LibraryModule
{
    const char* name;
    StaticModuleCallbacks::ModuleFunction registration;
};
// One entry per module of the list at most.
LibraryModule gLibraryModules[16];
int gLibraryModuleCount = 0;

LibraryModule* FindLibraryModule(const char* moduleName)
{
    for (int i = 0; i < gLibraryModuleCount; ++i)
        if (std::strcmp(gLibraryModules[i].name, moduleName) == 0)
            return &gLibraryModules[i];
    return nullptr;
}
} // namespace

void SetLibraryModuleRegistration(const char* moduleName, StaticModuleCallbacks::ModuleFunction registration)
{
    if (LibraryModule* module = FindLibraryModule(moduleName))
    {
        module->registration = registration;
        return;
    }
    if (gLibraryModuleCount < int(std::size(gLibraryModules)))
        gLibraryModules[gLibraryModuleCount++] = LibraryModule{moduleName, registration};
}

StaticModuleCallbacks::ModuleFunction GetLibraryModuleRegistration(const char* moduleName)
{
    const LibraryModule* module = FindLibraryModule(moduleName);
    return module != nullptr ? module->registration : nullptr;
}

bool RunLibraryModuleRegistration(const char* moduleName)
{
    const LibraryModule* module = FindLibraryModule(moduleName);
    if (module == nullptr || module->registration == nullptr)
        return false;
    module->registration();
    return true;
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
