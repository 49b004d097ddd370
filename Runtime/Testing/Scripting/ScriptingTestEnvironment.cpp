#include "Runtime/Mono/Core/MonoClasses.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/InternalCallTable.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Core/Bindings/AssetBundleBindings.h"
#include "Runtime/Mono/Core/Bindings/RectTransformBindings.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/BehaviourScriptingServices.h"
#include "Runtime/Mono/Core/ScriptObjects/PreloadThreadScripting.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/Unloading/ManagedUnloadScripting.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{
bool gScriptingUp = false;
ScriptingImagePtr gTestScriptImage = nullptr;
ScriptingImagePtr gUITestScriptImage = nullptr;
// The runtime's home folder, from start-up until the runtime's teardown.
TemporaryFolder* gHome = nullptr;

void StopScriptingRuntime()
{
    plat::SetThreadFunctions(nullptr);
    ShutdownScriptingRuntime();
}

void RemoveHome()
{
    delete gHome;
    gHome = nullptr;
}
} // namespace

void EnsureScriptingTestEnvironment()
{
    if (gScriptingUp)
        return;
    gScriptingUp = true;
    // The scripting library's classes replace their stand-ins: their entries must be in before the
    // class list runs.
    RegisterMonoClasses();
    EnsurePersistenceTestEnvironment();

    // The runtime may look for per-user files; keep it away from the real home folder.
    gHome = new TemporaryFolder("mono-home");
    setenv("HOME", gHome->Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", gHome->Path().c_str(), 1);
    AddTestEnvironmentTeardown(&RemoveHome);

    const std::string assemblyPath = ORLEN_MONO_TEST_ASSEMBLY_PATH;
    const std::string managedFolder = std::filesystem::path(assemblyPath).parent_path().string();
    static const char* const kArguments[] = {""};
    InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, kArguments);
    // As the player does at exit: what scripts own natively goes with the runtime, so a leak check
    // at exit sees the same whichever tests ran in the process.
    AddTestEnvironmentTeardown(&StopScriptingRuntime);
    // What the player's composition installs once its runtime runs.
    plat::SetThreadFunctions(GetScriptingThreadFunctions());
    InstallScriptingWrapperHooks();
    InstallRectTransformManagedCall();
    InstallManagedUnloadScripting();
    InstallBehaviourScriptingServices();
    InstallPreloadThreadScripting();
    InstallAssetBundleScripting();
    SetLogPreprocessHook(&AppendManagedStackTraceToLog);
    // The script manager of the process, awoken as after loading. The engine's assembly first: the
    // test scripts reference it, and it is the first of the list; the UI library and its test
    // scripts after them, then the AR kit's managed side and the app's scene scripts.
    auto* manager = static_cast<MonoManager*>(CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->SetAssemblyNames({GetEngineAssemblyPathForTests(), assemblyPath, ORLEN_UI_ASSEMBLY_PATH, ORLEN_UI_TEST_ASSEMBLY_PATH,
                               ORLEN_ARKIT_ASSEMBLY_PATH, ORLEN_APP_SCRIPTS_ASSEMBLY_PATH});
    manager->AwakeAfterLoad(kAwakeLoadedFromFile);
    gTestScriptImage = manager->GetImage(1);
    gUITestScriptImage = manager->GetImage(3);
}

void RunOnNewScriptingThread(const std::function<void()>& body)
{
    plat::PlatformThread thread;
    if (thread.Start(body) == 0)
        thread.Join();
}

std::vector<std::string> CollectEngineAssemblyInternalCalls()
{
    std::vector<ScriptingClassPtr> classes;
    CollectScriptingImageClasses(GetScriptingAssemblyImage(0), classes);
    std::vector<std::string> names;
    for (ScriptingClassPtr klass : classes)
    {
        std::vector<ScriptingMethod> methods;
        CollectScriptingClassMethods(klass, methods);
        for (const ScriptingMethod& method : methods)
            if (IsScriptingMethodInternalCall(method.method))
                names.push_back(GetScriptingMethodResolutionName(method.method));
    }
    return names;
}

std::vector<std::string> CollectRegisteredEngineInternalCalls()
{
    std::vector<std::string> names;
    for (size_t i = 0; i < GetInternalCallCount(); ++i)
    {
        const std::string name = GetInternalCallName(i);
        if (name.rfind("OrlenEngine.", 0) == 0)
            names.push_back(name);
    }
    return names;
}

std::string GetEngineAssemblyPathForTests()
{
    return ORLEN_ENGINE_ASSEMBLY_PATH;
}

std::string GetTestScriptAssemblyPath()
{
    return ORLEN_MONO_TEST_ASSEMBLY_PATH;
}

ScriptingImagePtr GetTestScriptImage()
{
    return gTestScriptImage;
}

ScriptingImagePtr GetUITestScriptImage()
{
    return gUITestScriptImage;
}

// Under AddressSanitizer the runtime runs; only Mono's own bookkeeping, kept until exit by design,
// is left out of the leak report.
#if defined(ORLEN_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonoboehm-2.0.so\n";
}
#endif
