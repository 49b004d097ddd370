/*
 * Forwards the loading layer's attach and detach requests to the scripting backend through one
 * adapter, registered by pointer.
 */
#include "Runtime/Mono/Core/ScriptObjects/PreloadThreadScripting.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

namespace
{
class PreloadThreadScripting final : public ILoadingScriptingDomain
{
public:
    void* GetScriptingDomain() override { return ::GetScriptingDomain(); }
    void AttachThreadToDomain(void* domain) override { AttachScriptingThread(static_cast<ScriptingDomainPtr>(domain)); }
    void DetachThreadFromDomain() override
    {
        // A thread that isn't attached has no current scripting thread, so nothing is detached.
        if (ScriptingThreadPtr thread = GetCurrentScriptingThread())
            DetachScriptingThread(thread);
    }
};

// Static, because the loading layer is handed its address and uses it until the hook is reset to
// null.
PreloadThreadScripting s_PreloadThreadScripting;
} // namespace

void InstallPreloadThreadScripting()
{
    SetILoadingScriptingDomain(&s_PreloadThreadScripting);
}

void RemovePreloadThreadScripting()
{
    SetILoadingScriptingDomain(nullptr);
}
