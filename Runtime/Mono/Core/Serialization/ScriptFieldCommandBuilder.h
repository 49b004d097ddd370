#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldFamily.h"

// The handlers one transfer kind installs, filled from the kind's handler set by
// BuildScriptFieldKindTable (ScriptFieldKindTableBuilder.h). The command builder is the same for
// every kind: it sorts each accepted field into a family and takes that family's handler from the
// kind's table. A null entry means the kind has no command for the family, and such fields get no
// command.
struct ScriptFieldKindTable
{
    ScriptTransferKindKey key;
    ScriptFieldCommandHandler fieldHandlers[kScriptFieldFamilyCount] = {};
    // Element handlers of array and list fields, called by arrayFieldCommand with the resolved array.
    ScriptFieldCommandHandler arrayElementHandlers[kScriptFieldFamilyCount] = {};
    ScriptFieldCommandHandler arrayFieldCommand = nullptr;
    ScriptFieldCommandHandler nestedClassCommand = nullptr;
    ScriptFieldCommandHandler nestedClassArrayCommand = nullptr;
    ScriptFieldCommandHandler serializationCallbackCommand = nullptr;
};

// The table of a kind, one specialisation per implemented kind.
template<class Kind>
const ScriptFieldKindTable& GetScriptFieldKindTable();

struct CommandListBuildState
{
    // Class whose declared fields are being listed, and the class the list is for.
    ScriptingClassPtr klass = nullptr;
    ScriptingClassPtr rootClass = nullptr;
    const CommonScriptingClasses* commonClasses = nullptr;
    // 0 for a script class, parent depth + 1 for a nested class or array element class.
    int32_t depth = 0;
    ScriptTransferKindKey kindKey;
    const ScriptFieldKindTable* table = nullptr;
};

// One declared field before the filter accepts it.
struct ScriptFieldCandidate
{
    ScriptingFieldPtr field = nullptr;
    ScriptingClassPtr fieldClass = nullptr;
    ScriptingTypePtr fieldType = nullptr;
    int32_t typeKind = 0;
    int32_t fieldFlags = 0;
    const char* fieldName = nullptr;
    ScriptTransferKindKey kindKey;
    uint32_t metaFlags = 0;
    int32_t depth = 0;
    const CommonScriptingClasses* commonClasses = nullptr;
};

// Nesting depth from which class-typed, array and list fields are refused.
inline constexpr int32_t kScriptFieldMaxDepth = 8;

// Appends the commands of state.klass to list: the "before" callback (unless a base class), the
// base classes' fields (most basic first, never those of MonoBehaviour, ScriptableObject and
// System.Object), the class's own fields in declaration order, the "after" callback.
void BuildScriptFieldCommands(const CommandListBuildState& state, ScriptFieldCommandList& list, bool isBaseClass);

// The field filter, shared by every kind. Sets candidate.metaFlags to 0x800 first.
bool IsSerializableScriptField(ScriptFieldCommandList& list, ScriptingClassPtr klass, int32_t depth,
                               ScriptFieldCandidate& candidate, const CommonScriptingClasses& commonClasses);

// A one-dimensional array class or the class library's generic list.
bool IsArrayOrListClass(ScriptingClassPtr klass);
// Serializable-flagged, concrete, not an interface, defined in a loaded script assembly.
bool IsSerializableNestedClass(ScriptingClassPtr klass);
// The element class of an array class, or of a generic list's backing array; null otherwise.
ScriptingClassPtr GetArrayOrListElementClass(ScriptingClassPtr arrayOrListClass);

template<class Kind>
void BuildScriptFieldCommands(ScriptingClassPtr klass, const CommonScriptingClasses& commonClasses, ScriptFieldCommandList& list)
{
    const ScriptFieldKindTable& table = GetScriptFieldKindTable<Kind>();
    CommandListBuildState state;
    state.klass = klass;
    state.rootClass = klass;
    state.commonClasses = &commonClasses;
    state.depth = 0;
    state.kindKey = table.key;
    state.table = &table;
    BuildScriptFieldCommands(state, list, false);
}
