#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The records of script-field serialisation: per managed script class and transfer kind a flat
// list of field commands is built once and then run on every object of the class, so the
// per-field reflection is paid once per class and kind, not once per object.

enum ScriptTransferKindCode : uint8_t
{
    kScriptTransferLinearRead = 1,
    kScriptTransferLinearReadSwapped = 2,
    kScriptTransferLinearWrite = 3,
    kScriptTransferMatchingRead = 5,
    kScriptTransferTreeBuild = 6,
    kScriptTransferIdRemap = 7,
};

struct ScriptTransferKindKey
{
    uint8_t kind = 0;
    // 1 keeps only the commands of fields that can hold object references (IdRemap).
    uint8_t referencesOnly = 0;

    bool operator==(const ScriptTransferKindKey& other) const = default;
};

// Meta flags handed to the transfer with every script field.
enum ScriptFieldMetaFlags : uint32_t
{
    kScriptFieldMetaSerializedFlag = 0x800,
    kScriptFieldMetaBooleanFlag = 0x100,
    kScriptFieldMetaCharFlag = 0x2000000,
};

// Field offsets are reported from the start of a boxed object, header included
// (kScriptingObjectHeaderSize).

// One managed field as every command sees it, resolved when the list is built.
struct ScriptFieldInfo
{
    ScriptingFieldPtr field = nullptr;
    const char* fieldName = nullptr;
    // Name of the class of the field's type (the array class for array fields).
    const char* typeName = nullptr;
    ScriptingClassPtr fieldClass = nullptr;
    int32_t typeKind = 0;
    int32_t fieldOffset = 0;
    uint32_t metaFlags = 0;
    // Element class for array and list fields, else fieldClass.
    ScriptingClassPtr valueClass = nullptr;
    int32_t valueTypeKind = 0;
    // Names the field was stored under before, a null-terminated list that lives as long as the
    // process; null when it has none. Only the type-tolerant read consults them.
    const char* const* formerNames = nullptr;
};

struct ScriptFieldCommand;
struct CommandRunState;
using ScriptFieldCommandHandler = void (*)(const ScriptFieldCommand& command, CommandRunState& state);

// Every command has the same size so that a nested-class command can stand for itself plus the
// `childCount` commands that follow it.
struct ScriptFieldCommand
{
    ScriptFieldCommandHandler handler = nullptr;
    ScriptFieldInfo info;
    const char* elementClassName = nullptr;
    ScriptFieldCommandHandler elementHandler = nullptr;
    int32_t childCount = 0;
    // Serialisation-callback commands only (their info is zeroed).
    ScriptingMethod method;
    uint8_t isBefore = 0;
    uint8_t isAfter = 0;
};

using ScriptFieldCommandArray = dynamic_array<ScriptFieldCommand>;

struct ScriptFieldCommandList
{
    ScriptFieldCommandArray commands{kMemDynamicArray};
    // Set once the nesting-depth message was given during this build, so one build reports it once.
    bool depthErrorReported = false;
};

// What a list runs on. A field lives at instance + fieldOffset for a managed object (isBoxed 1),
// and at instance + fieldOffset - kScriptingObjectHeaderSize for an unboxed value embedded in an
// object or array (isBoxed 0).
struct ScriptTransferTarget
{
    uint8_t isBoxed = 1;
    void* instance = nullptr;
    ScriptingClassPtr klass = nullptr;
};

inline char* GetScriptFieldAddress(const ScriptTransferTarget& target, int32_t fieldOffset)
{
    return static_cast<char*>(target.instance) + fieldOffset - (target.isBoxed ? 0 : kScriptingObjectHeaderSize);
}

struct CommandCursor
{
    const ScriptFieldCommand* first = nullptr;
    const ScriptFieldCommand* next = nullptr;
    const ScriptFieldCommand* end = nullptr;
    int32_t remaining = 0;
    int32_t total = 0;
};

// The managed array of an array or list field; count -1 when there is no array.
struct ScriptArrayValue
{
    ScriptingArrayPtr array = nullptr;
    int32_t count = -1;
};

// The second argument of every handler. `transfer` is the transfer object of the list's kind;
// `arrayValue` is set only while an array-field command runs its element handler.
struct CommandRunState
{
    ScriptTransferTarget target;
    CommandCursor* cursor = nullptr;
    void* transfer = nullptr;
    ScriptArrayValue* arrayValue = nullptr;
};

template<class Kind>
inline Kind& GetTransfer(CommandRunState& state)
{
    return *static_cast<Kind*>(state.transfer);
}
