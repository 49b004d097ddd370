#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"

// Runs `count` commands from `first` on the target, in list order: each handler is called once
// with the run state, and nested-class handlers move the cursor past the commands they run
// themselves. `transfer` is the transfer object of the kind the commands were built for.
void RunScriptFieldCommands(const ScriptFieldCommand* first, int32_t count, void* transfer, const ScriptTransferTarget& target);

// For nested-class handlers: takes the `childCount` commands that follow the current command out
// of the parent run and runs them on `target` with the same transfer.
void RunChildScriptFieldCommands(const ScriptFieldCommand& command, CommandRunState& parent, const ScriptTransferTarget& target);
