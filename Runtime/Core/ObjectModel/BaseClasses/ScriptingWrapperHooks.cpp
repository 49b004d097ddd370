#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"

namespace
{
ScriptingWrapperHooks gScriptingWrapperHooks;
}

const ScriptingWrapperHooks& GetScriptingWrapperHooks()
{
    return gScriptingWrapperHooks;
}

void SetScriptingWrapperHooks(const ScriptingWrapperHooks& hooks)
{
    gScriptingWrapperHooks = hooks;
}
