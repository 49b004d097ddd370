#include "Runtime/Player/Executable/PlayerScripting.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

namespace
{
// Null before the script manager has resolved its classes, and once the runtime is gone.
const CommonScriptingClasses* PlayerCommonScriptingClasses()
{
    if (!IsScriptingRuntimeRunning())
        return nullptr;
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}
} // namespace

void PlayerScripting::SendMouseEvents()
{
    const CommonScriptingClasses* classes = PlayerCommonScriptingClasses();
    if (classes == nullptr || classes->doSendMouseEvents.IsNull())
        return;
    ScriptingInvocation invocation(classes->doSendMouseEvents);
    invocation.arguments.AddInt(1);
    invocation.Invoke();
}

bool PlayerScripting::HasNetworkStaticUpdate()
{
    const CommonScriptingClasses* classes = PlayerCommonScriptingClasses();
    return classes != nullptr && !classes->networkStaticUpdate.IsNull();
}

void PlayerScripting::NetworkStaticUpdate()
{
    const CommonScriptingClasses* classes = PlayerCommonScriptingClasses();
    if (classes == nullptr || classes->networkStaticUpdate.IsNull())
        return;
    ScriptingInvocation invocation(classes->networkStaticUpdate);
    invocation.Invoke();
}

void PlayerScripting::Shutdown()
{
    // Nothing may reach the managed side once the runtime is gone.
    DecomposePlayer(PlayerSeamStage::kScripting);
    ShutdownScriptingRuntime();
}

bool StartPlayerManagedRuntime(const std::string& managedFolder)
{
    // The scripting library registers its own list as the runtime starts; the lists above it must
    // be in before, or the runtime never installs them.
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        RegisterScriptBindingsInternalCallList();
    }
    // A bundle without a managed folder has no scripts; one whose folder lacks the engine's
    // assembly has scripts that cannot run, which the player says, naming the file.
    const std::string engineAssembly = AppendPathName(managedFolder, kEngineAssemblyFileName);
    if (!FileExists(engineAssembly.c_str()))
    {
        if (DirectoryExists(managedFolder.c_str()))
            ErrorString("The engine's assembly " + engineAssembly + " is missing: the scripts of this player will not run.");
        return false;
    }
    static const char* const kArguments[] = {""};
    InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, kArguments);
    return IsScriptingRuntimeRunning();
}
