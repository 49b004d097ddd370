#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNativeTypes.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"

// Every kind's table comes from this one builder over the kind's handler set, so the kinds fill the
// same slots the same way and a new slot is added here. A handler set is a class with
//     static constexpr ScriptTransferKindKey kKey;
// and, as static constexpr ScriptFieldCommandHandler members,
//     template<class T> kValueField, kValueArray          one per value family's native type
//     kStringField, kStringArray
//     kObjectReferenceField, kObjectReferenceArray
//     template<class Native> kSpecialField, kSpecialArray one per special family's native type
//     kArrayField, kNestedClass, kNestedClassArray, kSerializationCallback
// A member the set does not declare (or a template member whose constraint refuses the type)
// leaves its slot null: the kind has no command for it.
template<class Handlers>
ScriptFieldKindTable BuildScriptFieldKindTable()
{
    ScriptFieldKindTable table;
    table.key = Handlers::kKey;
    ForEachScriptValueFamily([&]<class T>(ScriptFieldFamily family) {
        if constexpr (requires { Handlers::template kValueField<T>; })
            table.fieldHandlers[family] = Handlers::template kValueField<T>;
        if constexpr (requires { Handlers::template kValueArray<T>; })
            table.arrayElementHandlers[family] = Handlers::template kValueArray<T>;
    });
    if constexpr (requires { Handlers::kStringField; })
        table.fieldHandlers[kScriptFieldString] = Handlers::kStringField;
    if constexpr (requires { Handlers::kStringArray; })
        table.arrayElementHandlers[kScriptFieldString] = Handlers::kStringArray;
    table.fieldHandlers[kScriptFieldObjectReference] = Handlers::kObjectReferenceField;
    table.arrayElementHandlers[kScriptFieldObjectReference] = Handlers::kObjectReferenceArray;
    ForEachScriptSpecialFamily([&]<class Native>(ScriptFieldFamily family) {
        if constexpr (requires { Handlers::template kSpecialField<Native>; })
            table.fieldHandlers[family] = Handlers::template kSpecialField<Native>;
        if constexpr (requires { Handlers::template kSpecialArray<Native>; })
            table.arrayElementHandlers[family] = Handlers::template kSpecialArray<Native>;
    });
    table.arrayFieldCommand = Handlers::kArrayField;
    table.nestedClassCommand = Handlers::kNestedClass;
    table.nestedClassArrayCommand = Handlers::kNestedClassArray;
    table.serializationCallbackCommand = Handlers::kSerializationCallback;
    return table;
}
