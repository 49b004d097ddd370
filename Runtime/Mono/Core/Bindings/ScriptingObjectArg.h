#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

// How an internal call receives a managed engine object: one word, the wrapper reference itself,
// so it stands in the native signature where the runtime passes the object.
template<class T>
struct ScriptingObjectArg
{
    ScriptingObjectPtr wrapper;

    // `this` of an instance call (and the instance of an INTERNAL_CALL_ form): a null or dead
    // wrapper raises NullReferenceException with the empty message; never returns null.
    T* GetNativeOrThrow() const
    {
        Object* native = GetCachedPtrFromScriptingWrapper(wrapper);
        if (native == nullptr)
            RaiseNullReferenceExceptionForWrapper(wrapper);
        return static_cast<T*>(native);
    }
    // Any other object argument: a null or dead wrapper is no object.
    T* GetNative() const { return static_cast<T*>(GetCachedPtrFromScriptingWrapper(wrapper)); }
};

// How an internal call receives a pointer-holding wrapper (a managed object over a native record
// in its first field).
template<class T>
struct ScriptingPointerArg
{
    ScriptingObjectPtr wrapper;

    // A null wrapper or a null record raises NullReferenceException "GetRef"; never returns null.
    T* GetRefOrThrow() const
    {
        void* native = GetNativePointerFromScriptingWrapper(wrapper);
        if (native == nullptr)
            RaiseNullReferenceException("GetRef");
        return static_cast<T*>(native);
    }
};
