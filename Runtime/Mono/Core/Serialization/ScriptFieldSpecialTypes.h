#pragma once
#include <type_traits>
#include <vector>
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"
#include "Runtime/Core/Foundation/Color/Gradient.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/IMGUI/Core/GUIStyle.h"
#include "Runtime/IMGUI/Core/RectOffset.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptArrayAccessor.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldFamily.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

// The special managed types AnimationCurve, Gradient, RectOffset and GUIStyle are thin wrappers
// whose first field points to a native AnimationCurve, GradientNEW, RectOffset or GUIStyle. Their
// fields are transferred by copying through a local native value and running the native type's
// transfer. A wrapper made without its constructor has no native object: it reads as the default
// value and receives nothing.

// A native vector for one command (label TempAlloc, released on the thread that made it).
template<class T>
using ScriptTempVector = std::vector<T, StlAllocator<T, kMemTempAlloc, 16>>;

// The native object behind a wrapper; null for a null wrapper or one without native object.
template<class Native>
Native* GetSpecialTypeNativeObject(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    return *reinterpret_cast<Native**>(reinterpret_cast<char*>(wrapper) + kScriptingObjectHeaderSize);
}

// Managed to native: the wrapper's value, or for a null wrapper the value of a new instance of
// `klass` made with its constructor (which allocates its native object). The new instance is not
// stored anywhere.
template<class Native>
void CopyManagedToNative(ScriptingObjectPtr wrapper, ScriptingClassPtr klass, Native& value)
{
    if (wrapper == nullptr)
        wrapper = NewScriptingObjectWithConstructor(klass);
    if (const Native* native = GetSpecialTypeNativeObject<Native>(wrapper))
        value = *native;
}

// Native to managed: copies the value into the wrapper's native object, making the wrapper (with
// its constructor) when it is null. Returns the wrapper to store.
template<class Native>
ScriptingObjectPtr CopyNativeToManaged(ScriptingObjectPtr wrapper, ScriptingClassPtr klass, const Native& value)
{
    if (wrapper == nullptr)
        wrapper = NewScriptingObjectWithConstructor(klass);
    if (Native* native = GetSpecialTypeNativeObject<Native>(wrapper))
        *native = value;
    return wrapper;
}

// The elements of a managed array of wrappers as native values; null elements stay default.
template<class Native>
void CopyManagedArrayToNative(const ScriptArrayValue& value, ScriptTempVector<Native>& natives)
{
    natives.clear();
    natives.resize(value.count > 0 ? static_cast<size_t>(value.count) : 0);
    for (int32_t i = 0; i < value.count; ++i)
    {
        if (const Native* native = GetSpecialTypeNativeObject<Native>(*GetScriptingArrayObjectElementPtr(value.array, i)))
            natives[static_cast<size_t>(i)] = *native;
    }
}

// Calls the style's "InternalOnAfterDeserialize" (looked up on the managed GUIStyle class and its
// bases on every call) when there is one; a thrown exception is logged.
void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style);

// Copies the natives into the wrappers of the array (count elements, one per native), making a
// wrapper for every null element; styles then get their after-deserialise call.
template<class Native>
void CopyNativeToManagedArray(const ScriptTempVector<Native>& natives, const ScriptArrayValue& value, ScriptingClassPtr elementClass)
{
    for (int32_t i = 0; i < value.count && static_cast<size_t>(i) < natives.size(); ++i)
    {
        ScriptingObjectPtr* element = GetScriptingArrayObjectElementPtr(value.array, i);
        ScriptingObjectPtr wrapper = CopyNativeToManaged(*element, elementClass, natives[static_cast<size_t>(i)]);
        if (wrapper != *element)
            SetScriptingArrayObjectElement(value.array, i, wrapper);
        if constexpr (std::is_same_v<Native, GUIStyle>)
            CallGUIStyleAfterDeserialize(wrapper);
    }
}

// Visits the special families with their native types.
template<class Visit>
void ForEachScriptSpecialFamily(Visit&& visit)
{
    visit.template operator()<AnimationCurve>(kScriptFieldAnimationCurve);
    visit.template operator()<GradientNEW>(kScriptFieldGradient);
    visit.template operator()<RectOffset>(kScriptFieldRectOffset);
    visit.template operator()<GUIStyle>(kScriptFieldGUIStyle);
}
