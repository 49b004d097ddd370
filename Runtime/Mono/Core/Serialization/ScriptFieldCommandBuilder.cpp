/*
 * Turns a managed class into the flat list of field commands for one transfer kind.
 * BuildScriptFieldCommands walks the base classes first, then the class's own fields;
 * IsSerializableScriptField filters each field, and AddScriptFieldCommand picks a handler from the
 * kind's table. Nested classes and array elements recurse into a list of their own, which is
 * appended behind its parent command with its length in childCount. The depth in the build state
 * grows with each nesting, and that is what ends a composition cycle.
 */
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"

namespace
{
// The line the depth-limit error carries; tools filter on it.
constexpr int kDepthLimitLogLine = 67;

// Names the class whose field hit the limit, which may be a nested or base class and not the
// script itself. Class Node in namespace Game is reported as 'Game::Node', and without a namespace
// as 'Node'.
void ReportDepthLimit(ScriptingClassPtr declaringClass)
{
    const char* nameSpace = GetScriptingClassNamespace(declaringClass);
    const char* name = GetScriptingClassName(declaringClass);
    const std::string qualified = (nameSpace == nullptr || nameSpace[0] == '\0') ? std::string(name) : Format("%s::%s", nameSpace, name);
    const std::string message = Format(
        "Serialization depth limit exceeded at '%s'. There may be an object composition cycle in one or more of your serialized classes.",
        qualified.c_str());
    // The script lookup walks the script manager's set, which belongs to the main thread.
    int instanceID = 0;
    // On another thread, or without the services, the message still goes out, but with instance ID
    // 0 and so without a link to a script.
    IScriptFieldServices* services = GetIScriptFieldServices();
    if (services != nullptr && CurrentThreadIsMainThread())
        instanceID = services->MonoScriptInstanceIDForClass(declaringClass);
    LogMessageSink(message.c_str(), 0, "", kDepthLimitLogLine, kLogModeError, instanceID, 0, 0);
}

// Former names are interned once per distinct list: command lists are cached and copied, and a
// list may be built on the loading thread while the main thread builds another.
const char* const* InternFormerNames(const std::vector<std::string>& names)
{
    static Mutex mutex;
    static std::map<std::vector<std::string>, std::vector<const char*>> interned;
    MutexGuard lock(mutex);
    // The whole ordered list is the key, so {"a","b"} and {"b","a"} are separate entries.
    auto [entry, inserted] = interned.try_emplace(names);
    if (inserted)
    {
        // The pointers are taken from the key stored in the map and not from `names`, which dies
        // with the caller. Map nodes do not move when others are inserted, and an entry is filled
        // only once, so the returned array stays valid.
        for (const std::string& name : entry->first)
            entry->second.push_back(name.c_str());
        entry->second.push_back(nullptr);
    }
    return entry->second.data();
}

const char* const* FindFormerNames(const ScriptFieldCandidate& candidate)
{
    ScriptingClassPtr attribute = candidate.commonClasses != nullptr ? candidate.commonClasses->serializationFormerName : nullptr;
    if (attribute == nullptr)
        return nullptr;
    std::vector<std::string> names;
    GetScriptingFieldAttributeStrings(candidate.field, attribute, names);
    return names.empty() ? nullptr : InternFormerNames(names);
}

ScriptFieldInfo MakeFieldInfo(const ScriptFieldCandidate& candidate)
{
    ScriptFieldInfo info;
    info.field = candidate.field;
    info.fieldName = candidate.fieldName;
    info.typeName = candidate.fieldClass != nullptr ? GetScriptingClassName(candidate.fieldClass) : "";
    info.fieldClass = candidate.fieldClass;
    info.typeKind = candidate.typeKind;
    info.fieldOffset = GetScriptingFieldOffset(candidate.field);
    info.metaFlags = candidate.metaFlags;
    // Right for plain fields; AddArrayFieldCommand replaces both value members with those of the
    // element.
    info.valueClass = candidate.fieldClass;
    info.valueTypeKind = candidate.typeKind;
    info.formerNames = FindFormerNames(candidate);
    return info;
}

// Copying is enough because a command refers to its children by count, not by address, so a nested
// list keeps its meaning wherever it is appended.
void AppendCommands(ScriptFieldCommandList& list, const ScriptFieldCommandArray& commands)
{
    for (const ScriptFieldCommand& command : commands)
        list.commands.push_back(command);
}

// Builds the list of a nested class (or array element class) at `depth` into `nested`.
void BuildNestedList(const CommandListBuildState& parent, ScriptingClassPtr nestedClass, int32_t depth, ScriptFieldCommandList& nested)
{
    // Copies kind, table and common classes from the parent. The nested class becomes its own root
    // and is built as a most derived class, so it gets its own callback commands around its
    // fields.
    CommandListBuildState state = parent;
    state.klass = nestedClass;
    state.rootClass = nestedClass;
    state.depth = depth;
    BuildScriptFieldCommands(state, nested, false);
}

void AddArrayFieldCommand(const CommandListBuildState& state, const ScriptFieldCandidate& candidate, ScriptFieldCommandList& list)
{
    const ScriptFieldKindTable& table = *state.table;
    ScriptingClassPtr elementClass = GetArrayOrListElementClass(candidate.fieldClass);
    if (elementClass == nullptr)
        return;
    const int32_t elementKind = GetScriptingTypeKind(GetScriptingClassType(elementClass));
    const int32_t elementDepth = candidate.depth + 1;

    ScriptFieldInfo info = MakeFieldInfo(candidate);
    info.valueClass = elementClass;
    info.valueTypeKind = elementKind;

    // The element type is classified but the field itself is passed along, since an array element
    // has no field of its own.
    const ScriptFieldClassification element = ClassifyScriptField(elementClass, elementKind, candidate.field, *state.commonClasses);
    if (element.family != kScriptFieldNone)
    {
        // An array needs two handlers, the array command and the one it runs for the element; if
        // the kind lacks either, the field is left out of the list.
        ScriptFieldCommandHandler elementHandler = table.arrayElementHandlers[element.family];
        if (elementHandler == nullptr || table.arrayFieldCommand == nullptr)
            return;
        if (state.kindKey.referencesOnly && !ScriptFieldFamilyHoldsReferences(element.family))
            return;
        info.metaFlags |= element.extraMetaFlags;
        ScriptFieldCommand command;
        command.handler = table.arrayFieldCommand;
        command.info = info;
        command.elementHandler = elementHandler;
        list.commands.push_back(command);
        return;
    }

    // Elements without a family must be serializable classes or structs. An array of arrays that
    // has no family stops here, because its element kind is neither of the two.
    if ((elementKind != kScriptingTypeValueType && elementKind != kScriptingTypeClass) || !IsSerializableNestedClass(elementClass))
        return;
    if (table.arrayFieldCommand == nullptr || table.nestedClassArrayCommand == nullptr)
        return;
    // Each array of nested classes keeps its own depth report.
    ScriptFieldCommandList elementList;
    BuildNestedList(state, elementClass, elementDepth, elementList);
    // In a references-only list, an element class that yields no commands would make the array
    // command pointless, so the whole field is dropped.
    if (state.kindKey.referencesOnly && elementList.commands.empty())
        return;
    ScriptFieldCommand command;
    command.handler = table.arrayFieldCommand;
    command.info = info;
    command.elementHandler = table.nestedClassArrayCommand;
    command.elementClassName = GetScriptingClassName(elementClass);
    // Counts every command below this one, not just direct fields. If the element class has an int
    // and a nested class with one int, and no callbacks, the list is int, nested command, inner
    // int: childCount is 3 here and 1 on the nested command.
    command.childCount = static_cast<int32_t>(elementList.commands.size());
    list.commands.push_back(command);
    AppendCommands(list, elementList.commands);
}

void AddScriptFieldCommand(const CommandListBuildState& state, const ScriptFieldCandidate& candidate, ScriptFieldCommandList& list)
{
    // Arrays and lists are split off first, so the classification below sees only single values.
    if (candidate.fieldClass != nullptr && IsArrayOrListClass(candidate.fieldClass))
    {
        AddArrayFieldCommand(state, candidate, list);
        return;
    }
    const ScriptFieldKindTable& table = *state.table;
    ScriptFieldInfo info = MakeFieldInfo(candidate);
    const ScriptFieldClassification classification =
        ClassifyScriptField(candidate.fieldClass, candidate.typeKind, candidate.field, *state.commonClasses);
    if (classification.family != kScriptFieldNone)
    {
        ScriptFieldCommandHandler handler = table.fieldHandlers[classification.family];
        if (handler == nullptr)
            return;
        // Fields that cannot hold references are dropped here, while nested classes are judged
        // later by whether their own list came out empty.
        if (state.kindKey.referencesOnly && !ScriptFieldFamilyHoldsReferences(classification.family))
            return;
        info.metaFlags |= classification.extraMetaFlags;
        ScriptFieldCommand command;
        command.handler = handler;
        command.info = info;
        list.commands.push_back(command);
        return;
    }

    if ((candidate.typeKind != kScriptingTypeValueType && candidate.typeKind != kScriptingTypeClass) ||
        !IsSerializableNestedClass(candidate.fieldClass) || table.nestedClassCommand == nullptr)
        return;
    ScriptFieldCommandList nested;
    // The flag goes down into the nested build and comes back up, so several nested fields that
    // reach the limit in one list give a single message.
    nested.depthErrorReported = list.depthErrorReported;
    BuildNestedList(state, candidate.fieldClass, candidate.depth + 1, nested);
    list.depthErrorReported = list.depthErrorReported || nested.depthErrorReported;
    if (state.kindKey.referencesOnly && nested.commands.empty())
        return;
    ScriptFieldCommand command;
    command.handler = table.nestedClassCommand;
    command.info = info;
    command.childCount = static_cast<int32_t>(nested.commands.size());
    // The parent command has to come directly before its children, because childCount refers to
    // the commands that follow it.
    list.commands.push_back(command);
    AppendCommands(list, nested.commands);
}

void AddSerializationCallbackCommand(const CommandListBuildState& state, ScriptFieldCommandList& list, bool isAfter)
{
    const CommonScriptingClasses& classes = *state.commonClasses;
    // Loading uses the after method and saving the before method, but both are offered to every
    // kind; a table without a callback handler opts out.
    const ScriptingMethod& interfaceMethod = isAfter ? classes.onAfterDeserialize : classes.onBeforeSerialize;
    if (classes.serializationCallbackReceiver == nullptr || interfaceMethod.IsNull() || state.table->serializationCallbackCommand == nullptr)
        return;
    if (!IsScriptingClassSubclassOf(state.klass, classes.serializationCallbackReceiver))
        return;
    // The class's own implementation is resolved through a constructor-less instance, once per build.
    ScriptingObjectPtr probe = NewScriptingObjectOrNull(state.klass);
    if (probe == nullptr)
        return;
    // The interface method is resolved against the object's actual class, so an override in a
    // derived class wins. The probe serves only this lookup and is not kept.
    const ScriptingMethod implementation = GetScriptingVirtualMethod(probe, interfaceMethod.method);
    if (implementation.IsNull())
        return;
    ScriptFieldCommand command;
    command.handler = state.table->serializationCallbackCommand;
    command.method = implementation;
    command.isBefore = isAfter ? 0 : 1;
    command.isAfter = isAfter ? 1 : 0;
    list.commands.push_back(command);
}
} // namespace

// Only one-dimensional arrays and generic lists count; an array of higher rank is not one of them.
bool IsArrayOrListClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    return GetScriptingTypeKind(GetScriptingClassType(klass)) == kScriptingTypeSzArray || IsGenericListClass(klass);
}

bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    if ((GetScriptingClassFlags(klass) & kScriptingClassSerializable) == 0)
        return false;
    if (IsScriptingClassAbstract(klass) || IsScriptingClassInterface(klass))
        return false;
    // Being marked serializable is not enough: the class must also come from a script assembly
    // with an index, which keeps core library types from being taken apart field by field.
    ScriptingImagePtr image = GetScriptingClassImage(klass);
    return image != GetScriptingCorlibImage() && GetScriptAssemblyImageIndex(image) != -1;
}

ScriptingClassPtr GetArrayOrListElementClass(ScriptingClassPtr arrayOrListClass)
{
    if (arrayOrListClass == nullptr)
        return nullptr;
    if (GetScriptingTypeKind(GetScriptingClassType(arrayOrListClass)) == kScriptingTypeSzArray)
        return GetScriptingTypeClassOrElementClass(GetScriptingClassType(arrayOrListClass));
    // The backing array of a list of T has type T[], so the element class of that field's type is
    // T.
    if (ScriptingFieldPtr items = GetScriptingListItemsField(arrayOrListClass))
        return GetScriptingTypeClassOrElementClass(GetScriptingFieldType(items));
    return nullptr;
}

// Decides whether a field gets a command. It also sets the candidate's metaFlags, whatever the
// answer, so it has to run before AddScriptFieldCommand reads them.
bool IsSerializableScriptField(ScriptFieldCommandList& list, ScriptingClassPtr klass, int32_t depth,
                               ScriptFieldCandidate& candidate, const CommonScriptingClasses& commonClasses)
{
    candidate.metaFlags = kScriptFieldMetaSerializedFlag;
    if ((candidate.fieldFlags & (kScriptingFieldStatic | kScriptingFieldInitOnly | kScriptingFieldNotSerialized)) != 0)
        return false;

    if (candidate.typeKind == kScriptingTypeClass)
    {
        if (commonClasses.multicastDelegate != nullptr && IsScriptingClassSubclassOf(candidate.fieldClass, commonClasses.multicastDelegate))
            return false;
        // An engine object may reference its own type; any other class would nest a copy of itself.
        if (candidate.fieldClass == klass &&
            !(commonClasses.engineObject != nullptr && IsScriptingClassSubclassOf(klass, commonClasses.engineObject)))
            return false;
    }

    // Before the visibility tests, so even an unserialised private field at the limit reports it.
    if (depth >= kScriptFieldMaxDepth && (candidate.typeKind == kScriptingTypeClass || IsArrayOrListClass(candidate.fieldClass)))
    {
        // Only the message is limited to one; every further field at the limit is still left out.
        // A cycle in which A holds B and B holds A passes the self-reference test above and ends
        // here.
        if (!list.depthErrorReported)
        {
            ReportDepthLimit(klass);
            list.depthErrorReported = true;
        }
        return false;
    }

    if (candidate.fieldName == nullptr || std::strchr(candidate.fieldName, '.') != nullptr)
        return false;
    if (IsScriptingFieldPublic(candidate.fieldFlags))
        return true;
    // `klass` is the class that declares the field, so a base class's private fields depend on the
    // attribute of the base class and not on that of the script deriving from it.
    if (commonClasses.serializePrivateVariables != nullptr && ScriptingClassHasAttribute(klass, commonClasses.serializePrivateVariables))
        return true;
    return commonClasses.serializeField != nullptr && ScriptingFieldHasAttribute(candidate.field, commonClasses.serializeField);
}

void BuildScriptFieldCommands(const CommandListBuildState& state, ScriptFieldCommandList& list, bool isBaseClass)
{
    const CommonScriptingClasses& classes = *state.commonClasses;
    // Callbacks belong to the most derived class alone; adding them in the recursion for base
    // classes would call them once per level.
    if (!isBaseClass)
        AddSerializationCallbackCommand(state, list, false);

    // Stops below the engine's own bases, so their fields never enter the list. For Boss deriving
    // from Enemy deriving from MonoBehaviour, the order is before callback, Enemy fields, Boss
    // fields, after callback.
    ScriptingClassPtr parent = GetScriptingClassParent(state.klass);
    if (parent != nullptr && parent != classes.monoBehaviour && parent != classes.scriptableObject && parent != classes.systemObject)
    {
        // Only the class changes. Depth stays the same, since inherited fields lie in the same
        // object and a long inheritance chain must not use up the nesting limit.
        CommandListBuildState parentState = state;
        parentState.klass = parent;
        BuildScriptFieldCommands(parentState, list, true);
    }

    std::vector<ScriptingFieldPtr> fields;
    CollectScriptingClassFields(state.klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        ScriptFieldCandidate candidate;
        candidate.field = field;
        candidate.fieldType = GetScriptingFieldType(field);
        candidate.fieldClass = GetScriptingClassFromType(candidate.fieldType);
        candidate.typeKind = GetScriptingTypeKind(candidate.fieldType);
        candidate.fieldFlags = GetScriptingFieldFlags(field);
        candidate.fieldName = GetScriptingFieldName(field);
        candidate.kindKey = state.kindKey;
        candidate.metaFlags = 0;
        candidate.depth = state.depth;
        candidate.commonClasses = &classes;
        // A rejected field leaves no trace in the list. The filter does not look at the kind, so
        // read and write lists take the same fields in the same order, apart from those their
        // tables have no handler for.
        if (IsSerializableScriptField(list, state.klass, state.depth, candidate, classes))
            AddScriptFieldCommand(state, candidate, list);
    }

    if (!isBaseClass)
        AddSerializationCallbackCommand(state, list, true);
}
