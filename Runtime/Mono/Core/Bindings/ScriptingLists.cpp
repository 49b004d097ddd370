/*
 * Reads and fills managed lists directly in their memory, without running managed code. Both entry
 * points first get the field offsets for the list's class, which are found once and kept in a
 * static table, and then go through the two raw memory helpers. A class whose layout could not be
 * determined reads as an empty list and is left alone by a fill.
 */
#include "Runtime/Mono/Core/Bindings/ScriptingLists.h"
#include <cstring>
#include <unordered_map>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

namespace
{
// Where a list class keeps its backing array, count and version: the Int32 count is the field
// declared right after the array and the version the one after that.
struct ListLayout
{
    // -1 means not found. The array and count offsets are set together, so testing this one covers
    // both; the version can be missing on its own.
    int32_t itemsOffset = -1;
    int32_t countOffset = -1;
    int32_t versionOffset = -1;
};

const ListLayout& GetListLayout(ScriptingClassPtr listClass)
{
    // Lists of a handful of element types pass through the bindings; each layout is read once.
    static std::unordered_map<ScriptingClassPtr, ListLayout> layouts;
    // The entry goes in before the fields are scanned, so a class that does not match is
    // remembered with its -1 offsets and not scanned again.
    auto [entry, inserted] = layouts.try_emplace(listClass);
    if (!inserted)
        return entry->second;
    std::vector<ScriptingFieldPtr> fields;
    CollectScriptingClassFields(listClass, fields);
    ScriptingFieldPtr itemsField = GetScriptingListItemsField(listClass);
    // The bound leaves room for the count field: an array field declared last has nothing after it
    // and is not accepted.
    for (size_t i = 0; i + 1 < fields.size(); ++i)
    {
        if (fields[i] != itemsField)
            continue;
        entry->second.itemsOffset = GetScriptingFieldOffset(itemsField);
        entry->second.countOffset = GetScriptingFieldOffset(fields[i + 1]);
        if (i + 2 < fields.size())
            entry->second.versionOffset = GetScriptingFieldOffset(fields[i + 2]);
        break;
    }
    return entry->second;
}

template<class T>
T ReadAt(ScriptingObjectPtr object, int32_t offset)
{
    // A byte copy avoids forming a typed pointer into the managed object, so aliasing and
    // alignment rules are kept.
    T value{};
    std::memcpy(&value, reinterpret_cast<const char*>(object) + offset, sizeof(T));
    return value;
}

template<class T>
void WriteAt(ScriptingObjectPtr object, int32_t offset, const T& value)
{
    std::memcpy(reinterpret_cast<char*>(object) + offset, &value, sizeof(T));
}
} // namespace

ScriptingListView ReadScriptingList(ScriptingObjectPtr list)
{
    ScriptingListView view;
    if (list == nullptr)
        return view;
    const ListLayout& layout = GetListLayout(GetScriptingObjectClass(list));
    if (layout.itemsOffset < 0)
        return view;
    view.items = ReadAt<ScriptingArrayPtr>(list, layout.itemsOffset);
    const int32_t count = ReadAt<int32_t>(list, layout.countOffset);
    const int32_t capacity = GetScriptingArrayLength(view.items);
    // With a capacity of 4, a stored count of 5 reads as 4 and one of -1 as 0, so loops over the
    // view stay inside the array.
    view.count = static_cast<uint32_t>(count < 0 ? 0 : (count > capacity ? capacity : count));
    return view;
}

void FillScriptingList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, int elementSize, const void* data, uint32_t count)
{
    const ListLayout& layout = GetListLayout(GetScriptingObjectClass(list));
    if (layout.itemsOffset < 0)
        return;
    ScriptingArrayPtr items = ReadAt<ScriptingArrayPtr>(list, layout.itemsOffset);
    // A capacity of 8 is kept for 5 records, while a capacity of 4 is replaced by an array of
    // exactly 5.
    if (items == nullptr || static_cast<uint32_t>(GetScriptingArrayLength(items)) < count)
    {
        items = NewScriptingArray(elementClass, elementSize, static_cast<int>(count));
        // The collector is conservative and non-moving: a reference is stored as plain memory.
        WriteAt(list, layout.itemsOffset, items);
    }
    // With no records, data may be null, which memcpy does not allow even for zero bytes.
    if (count != 0)
        std::memcpy(GetScriptingArrayElementPtr(items, 0, elementSize), data, static_cast<size_t>(count) * static_cast<size_t>(elementSize));
    WriteAt(list, layout.countOffset, static_cast<int32_t>(count));
    if (layout.versionOffset >= 0)
        WriteAt(list, layout.versionOffset, ReadAt<int32_t>(list, layout.versionOffset) + 1);
}
