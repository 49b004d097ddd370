#pragma once
// Generic lists (List<T>) of the class library as internal calls see them: the backing array and
// the element count, read in place, and a fill that copies native records into a list the way the
// list's own methods would (the backing array grows only when too short, the version moves on so
// that running enumerators notice). Main thread only.
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

struct ScriptingListView
{
    ScriptingArrayPtr items = nullptr;
    // Never more than the backing array holds; 0 for a null list.
    uint32_t count = 0;
};

ScriptingListView ReadScriptingList(ScriptingObjectPtr list);

// The first element of the view as T, null when it is empty.
template<class T>
const T* ScriptingListElements(const ScriptingListView& view)
{
    return view.count != 0 ? reinterpret_cast<const T*>(reinterpret_cast<const char*>(view.items) + kScriptingArrayHeaderSize) : nullptr;
}

// Replaces the list's contents with `count` records of `elementSize` bytes from `data`; a backing
// array shorter than `count` is replaced by one of exactly `count` elements of `elementClass`.
// The list must not be null.
void FillScriptingList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, int elementSize, const void* data, uint32_t count);
