/*
 * Walks a flat command list in which a nested class's commands directly follow their owner, with
 * handlers steering the loop through the shared cursor.
 */
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandRunner.h"

void RunScriptFieldCommands(const ScriptFieldCommand* first, int32_t count, void* transfer, const ScriptTransferTarget& target)
{
    CommandCursor cursor;
    cursor.first = first;
    cursor.next = first;
    cursor.end = first + count;
    cursor.total = count;
    CommandRunState state;
    state.target = target;
    state.cursor = &cursor;
    state.transfer = transfer;
    while (cursor.next != cursor.end)
    {
        const ScriptFieldCommand& command = *cursor.next;
        // Advanced before the call, so a handler sees next just past its own command.
        ++cursor.next;
        cursor.remaining = static_cast<int32_t>(cursor.end - cursor.next);
        command.handler(command, state);
    }
}

void RunChildScriptFieldCommands(const ScriptFieldCommand& command, CommandRunState& parent, const ScriptTransferTarget& target)
{
    // The children start right after `command`, which the parent loop has just taken.
    const ScriptFieldCommand* children = parent.cursor->next;
    // With next at index 5 and childCount 3 the parent resumes at 8; otherwise it would run the
    // children again on the outer object.
    parent.cursor->next += command.childCount;
    parent.cursor->remaining = static_cast<int32_t>(parent.cursor->end - parent.cursor->next);
    RunScriptFieldCommands(children, command.childCount, parent.transfer, target);
}
