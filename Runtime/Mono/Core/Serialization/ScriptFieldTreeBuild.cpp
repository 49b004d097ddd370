#include "Runtime/Mono/Core/Serialization/ScriptFieldTreeBuild.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldKindTableBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNativeTypes.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNestedCommands.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypeCommands.h"

// The handlers of this kind, named apart from the other kinds' (they share a jumbo batch).
namespace ScriptFieldTreeBuildCommands
{
// Meta flags the script nodes add where the native trees of the value types do not.
constexpr uint32_t kColor32WordMetaFlags = kMetaHideInInspector;
constexpr uint32_t kLayerMaskBitsMetaFlags = 0x400000 | kMetaHideInInspector;

const void* FieldAddressOrNull(const CommandRunState& state, int32_t offset)
{
    return state.target.instance != nullptr ? GetScriptFieldAddress(state.target, offset) : nullptr;
}

// The content of an open value node: byte size or children, version and own flags.
template<class T>
void TransferValueNodeContent(TreeBuild& transfer)
{
    T value{};
    if constexpr (std::is_same_v<T, ColorRGBA32>)
    {
        transfer.SetVersion(2);
        transfer.BeginField("rgba", "unsigned int", nullptr, kColor32WordMetaFlags);
        transfer.CurrentNode().byteSize = 4;
        transfer.EndField();
    }
    else if constexpr (std::is_same_v<T, BitField>)
    {
        transfer.SetVersion(2);
        transfer.BeginField("m_Bits", "unsigned int", nullptr, kLayerMaskBitsMetaFlags);
        transfer.CurrentNode().byteSize = 4;
        transfer.EndField();
    }
    else
    {
        SerializeTraits<T>::Transfer(value, transfer);
        if constexpr (std::is_same_v<T, Vector2f> || std::is_same_v<T, Vector3f> || std::is_same_v<T, Vector4f> ||
                      std::is_same_v<T, Quaternionf>)
            transfer.AddMetaFlagsToCurrentNode(kMetaCompactRecord);
    }
}

template<class T>
void ValueFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    TreeBuild& transfer = GetTransfer<TreeBuild>(state);
    const ScriptFieldInfo& info = command.info;
    transfer.BeginField(info.fieldName, SerializeTraits<T>::GetTypeString(), FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
    TransferValueNodeContent<T>(transfer);
    transfer.EndField();
    if constexpr (kScriptValueAlignsAfter<T>)
        transfer.Align();
}

void StringFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    TreeBuild& transfer = GetTransfer<TreeBuild>(state);
    const ScriptFieldInfo& info = command.info;
    transfer.BeginField(info.fieldName, "string", FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
    TempString text;
    TransferStringContent(text, transfer);
    transfer.EndField();
}

void TransferReferenceNode(TreeBuild& transfer, const char* name, ScriptingClassPtr klass, const void* address, uint32_t metaFlags)
{
    const TempString typeName = MakeScriptPPtrTypeName(klass);
    transfer.BeginField(name, typeName.c_str(), address, metaFlags);
    ScriptObjectReference reference;
    TransferPPtrFields(reference, transfer);
    transfer.EndField();
}

void ObjectReferenceFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    const ScriptFieldInfo& info = command.info;
    TransferReferenceNode(GetTransfer<TreeBuild>(state), info.fieldName, info.valueClass, FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
}

// "vector" / "Array" / "data": the open "vector" gets the element node inside its array.
template<class Element>
void TransferArrayNodes(const ScriptFieldCommand& command, CommandRunState& state, Element&& element)
{
    TreeBuild& transfer = GetTransfer<TreeBuild>(state);
    const ScriptFieldInfo& info = command.info;
    transfer.BeginField(info.fieldName, "vector", FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
    int32_t count = 0;
    transfer.BeginArrayField("Array", "Array", &count, 0);
    element(transfer);
    transfer.EndArrayField();
}

template<class T>
void ValueArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    TreeBuild& transfer = GetTransfer<TreeBuild>(state);
    TransferArrayNodes(command, state, [](TreeBuild& tree) {
        tree.BeginField("data", SerializeTraits<T>::GetTypeString(), nullptr, 0);
        TransferValueNodeContent<T>(tree);
        tree.EndField();
    });
    // Unsigned bytes (bools, bytes, byte enums) align once inside the vector and once after it;
    // the stream aligns only once, the second mark has no effect.
    if constexpr (std::is_same_v<T, uint8_t>)
        transfer.Align();
    transfer.EndField();
    if constexpr (kScriptValueAlignsAfter<T>)
        transfer.Align();
}

void StringArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    TransferArrayNodes(command, state, [](TreeBuild& tree) {
        tree.BeginField("data", "string", nullptr, 0);
        TempString text;
        TransferStringContent(text, tree);
        tree.EndField();
    });
    GetTransfer<TreeBuild>(state).EndField();
}

void ObjectReferenceArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    TransferArrayNodes(command, state, [&](TreeBuild& tree) { TransferReferenceNode(tree, "data", command.info.valueClass, nullptr, 0); });
    GetTransfer<TreeBuild>(state).EndField();
}

// Resolves the array only to hand the element handler its pair; nothing is stored.
void ArrayFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    ScriptArrayValue value;
    if (state.target.instance != nullptr)
        value = ScriptArrayAccessor(state.target, command.info.field).GetArray();
    ScriptArrayValue* outer = state.arrayValue;
    state.arrayValue = &value;
    command.elementHandler(command, state);
    state.arrayValue = outer;
}

// A node named after the field, typed by the nested class, holding the class's own field nodes.
void NestedClassCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    TreeBuild& transfer = GetTransfer<TreeBuild>(state);
    const ScriptFieldInfo& info = command.info;
    transfer.BeginField(info.fieldName, info.typeName, FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
    const ScriptTransferTarget nested = ResolveNestedTarget(command, state);
    RunChildScriptFieldCommands(command, state, nested);
    transfer.EndField();
}

// Node (field, element class name) holding "Array" with one "Generic Mono" element: the element
// class's fields, built on a target without instance.
void NestedClassArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    const ScriptFieldCommand* children = TakeChildCommands(command, state);
    TreeBuild& transfer = GetTransfer<TreeBuild>(state);
    const ScriptFieldInfo& info = command.info;
    transfer.BeginField(info.fieldName, command.elementClassName, FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
    int32_t count = 0;
    transfer.BeginArrayField("Array", "Array", &count, 0);
    transfer.BeginField("data", "Generic Mono", nullptr, 0);
    const ScriptTransferTarget element{static_cast<uint8_t>(IsScriptingClassValueType(info.valueClass) ? 0 : 1), nullptr, info.valueClass};
    RunScriptFieldCommands(children, command.childCount, state.transfer, element);
    transfer.EndField();
    transfer.EndArrayField();
    transfer.EndField();
}

// Describing a layout calls no script code.
void SerializationCallbackCommand(const ScriptFieldCommand&, CommandRunState&) {}

struct TreeBuildHandlers
{
    static constexpr ScriptTransferKindKey kKey{kScriptTransferTreeBuild, 0};
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueField = &ValueFieldCommand<T>;
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueArray = &ValueArrayCommand<T>;
    static constexpr ScriptFieldCommandHandler kStringField = &StringFieldCommand;
    static constexpr ScriptFieldCommandHandler kStringArray = &StringArrayCommand;
    static constexpr ScriptFieldCommandHandler kObjectReferenceField = &ObjectReferenceFieldCommand;
    static constexpr ScriptFieldCommandHandler kObjectReferenceArray = &ObjectReferenceArrayCommand;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialField = &SpecialTypeFieldCommand<TreeBuild, Native>;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialArray = &SpecialTypeArrayCommand<TreeBuild, Native>;
    static constexpr ScriptFieldCommandHandler kArrayField = &ArrayFieldCommand;
    static constexpr ScriptFieldCommandHandler kNestedClass = &NestedClassCommand;
    static constexpr ScriptFieldCommandHandler kNestedClassArray = &NestedClassArrayCommand;
    static constexpr ScriptFieldCommandHandler kSerializationCallback = &SerializationCallbackCommand;
};
} // namespace ScriptFieldTreeBuildCommands

TempString MakeScriptPPtrTypeName(ScriptingClassPtr klass)
{
    const char* name = klass != nullptr ? GetScriptingClassName(klass) : "";
    TempString typeName("PPtr<$");
    typeName += name;
    typeName += '>';
    return typeName;
}

template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<TreeBuild>()
{
    static const ScriptFieldKindTable table = BuildScriptFieldKindTable<ScriptFieldTreeBuildCommands::TreeBuildHandlers>();
    return table;
}
