#pragma once
#include <cstdarg>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// Errors the calling script must see, raised as managed exceptions from an internal call. A raise
// never returns: the runtime unwinds the native frames without running their destructors, so an
// internal call raises before it owns anything (memory, a lock, a reference) or after releasing it.
// The message is formatted printf-style into a stack buffer and cut at 5119 characters; nothing
// is allocated on the engine's heap on the way.

inline constexpr int kScriptingExceptionMessageCapacity = 5120;

// An exception of the named class of the class library.
[[noreturn]] void RaiseManagedExceptionV(const char* nameSpace, const char* name, const char* format, va_list arguments);
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// OrlenEngine.OrlenException of the engine's scripting API (the first opened assembly).
[[noreturn]] void RaiseOrlenException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A NullReferenceException with the empty message: `this` of an internal call is missing or dead.
[[noreturn]] void RaiseNullReferenceExceptionForWrapper(ScriptingObjectPtr wrapper);

// A reference argument that must not be null: NullReferenceException "(null)" for null.
template<class T>
T* CheckNotNullOrRaise(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceException("(null)");
    return pointer;
}
