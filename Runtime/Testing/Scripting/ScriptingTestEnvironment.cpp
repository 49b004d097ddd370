#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include <cstdlib>
#include <filesystem>
#include <string>
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Mono/ScriptingManager/ScriptingManager.h"

namespace
{
bool gScriptingUp = false;
ScriptingImagePtr gTestScriptImage = nullptr;
// mkdtemp fills in the X's.
char gHome[] = "/tmp/orlen-mono-home-XXXXXX";

void RemoveHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(gHome, ignored);
}
} // namespace

void EnsureScriptingTestEnvironment()
{
    if (gScriptingUp)
        return;
    gScriptingUp = true;
    EnsurePersistenceTestEnvironment();

    // The runtime may look for per-user files; keep it away from the real home folder.
    if (mkdtemp(gHome) != nullptr)
    {
        setenv("HOME", gHome, 1);
        setenv("XDG_CONFIG_HOME", gHome, 1);
        AddTestEnvironmentTeardown(&RemoveHome);
    }

    const std::string assemblyPath = ORLEN_MONO_TEST_ASSEMBLY_PATH;
    const std::string managedFolder = std::filesystem::path(assemblyPath).parent_path().string();
    static const char* const kArguments[] = {""};
    InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, kArguments);
    // The engine's assembly first: the test scripts reference it, and it is the first of the list.
    const char* const assemblies[] = {ORLEN_ENGINE_ASSEMBLY_PATH, assemblyPath.c_str()};
    LoadScriptingAssemblies(assemblies, 2);
    gTestScriptImage = GetScriptingAssemblyImage(1);
}

ScriptingImagePtr GetTestScriptImage()
{
    return gTestScriptImage;
}

// Under AddressSanitizer the runtime runs; only Mono's own bookkeeping, kept until exit by design,
// is left out of the leak report.
#if defined(ORLEN_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonoboehm-2.0.so\n";
}
#endif
