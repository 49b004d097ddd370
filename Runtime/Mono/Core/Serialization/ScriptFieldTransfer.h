#pragma once
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Serialization/ScriptCommandListCache.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandRunner.h"

// Transfers the serialised fields of a script's managed object with the transfer of one kind,
// after the owning component has transferred its own native fields. Runs the class's cached list
// for the kind; without a script cache, and always for LinearReadSwapped, a list is built for this
// call and freed after it.
template<class Kind>
void TransferScriptFields(Kind& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass, MonoScriptCache* scriptCache)
{
    const ScriptFieldKindTable& table = GetScriptFieldKindTable<Kind>();
    const ScriptTransferTarget target{1, instance, klass};
    if (const ScriptFieldCommandArray* cached = GetCachedScriptFieldCommands(scriptCache, table.key, false))
    {
        RunScriptFieldCommands(cached->data(), static_cast<int32_t>(cached->size()), &transfer, target);
        return;
    }
    ScriptFieldCommandList list;
    BuildScriptFieldCommands<Kind>(klass, GetCommonScriptingClasses(), list);
    RunScriptFieldCommands(list.commands.data(), static_cast<int32_t>(list.commands.size()), &transfer, target);
}
