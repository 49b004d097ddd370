#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"

// Opaque handles of the managed runtime. They are never dereferenced outside the backend; each
// stands for the runtime's own structure behind the pointer.
//
// Handles of classes, types, fields, methods, images and domains live as long as the runtime.
// Object handles (objects, strings, arrays) point into the collected heap and stay valid only while
// something keeps the object alive: a garbage-collector handle, a managed field, or the native
// stack of an attached thread during a call. Engine heap memory is not scanned by the collector.

// Every managed reference. Strings and arrays are objects, so their handles convert to this one.
struct ScriptingObject
{
    ScriptingObject() = delete;
};
struct ScriptingString : ScriptingObject
{
    ScriptingString() = delete;
};
struct ScriptingArray : ScriptingObject
{
    ScriptingArray() = delete;
};

struct ScriptingClass;
struct ScriptingType;
struct ScriptingField;
struct ScriptingImage;
struct ScriptingDomain;
struct ScriptingThread;
struct ScriptingMethodInfo;

using ScriptingStringPtr = ScriptingString*;
using ScriptingArrayPtr = ScriptingArray*;
using ScriptingClassPtr = ScriptingClass*;
using ScriptingTypePtr = ScriptingType*;
using ScriptingFieldPtr = ScriptingField*;
using ScriptingImagePtr = ScriptingImage*;
using ScriptingDomainPtr = ScriptingDomain*;
using ScriptingThreadPtr = ScriptingThread*;
using ScriptingMethodHandle = ScriptingMethodInfo*;
// A thrown managed exception is an ordinary managed object.
using ScriptingExceptionPtr = ScriptingObjectPtr;

// A method as the look-ups resolve it: the runtime's method handle and an auxiliary word. The
// engine always makes it with the word 0 (MakeScriptingMethod) and carries the word along
// unchanged; a method is absent when its handle is null.
struct ScriptingMethod
{
    ScriptingMethodHandle method = nullptr;
    uintptr_t auxiliary = 0;

    bool IsNull() const { return method == nullptr; }
    bool operator==(const ScriptingMethod& other) const = default;
};

inline ScriptingMethod MakeScriptingMethod(ScriptingMethodHandle method)
{
    return ScriptingMethod{method, 0};
}

// ECMA-335 element-type codes, as GetScriptingTypeKind returns them.
enum ScriptingTypeKind : int
{
    kScriptingTypeEnd = 0x00,
    kScriptingTypeVoid = 0x01,
    kScriptingTypeBoolean = 0x02,
    kScriptingTypeChar = 0x03,
    kScriptingTypeI1 = 0x04,
    kScriptingTypeU1 = 0x05,
    kScriptingTypeI2 = 0x06,
    kScriptingTypeU2 = 0x07,
    kScriptingTypeI4 = 0x08,
    kScriptingTypeU4 = 0x09,
    kScriptingTypeI8 = 0x0a,
    kScriptingTypeU8 = 0x0b,
    kScriptingTypeR4 = 0x0c,
    kScriptingTypeR8 = 0x0d,
    kScriptingTypeString = 0x0e,
    kScriptingTypePtr = 0x0f,
    kScriptingTypeByRef = 0x10,
    kScriptingTypeValueType = 0x11,
    kScriptingTypeClass = 0x12,
    kScriptingTypeVar = 0x13,
    kScriptingTypeArray = 0x14,
    kScriptingTypeGenericInst = 0x15,
    kScriptingTypeTypedByRef = 0x16,
    kScriptingTypeI = 0x18,
    kScriptingTypeU = 0x19,
    kScriptingTypeFnPtr = 0x1b,
    kScriptingTypeObject = 0x1c,
    kScriptingTypeSzArray = 0x1d,
    kScriptingTypeMVar = 0x1e,
};

// ECMA-335 TypeAttributes bits, as GetScriptingClassFlags returns them.
enum ScriptingClassFlags : uint32_t
{
    kScriptingClassVisibilityMask = 0x00000007,
    kScriptingClassNotPublic = 0x00000000,
    kScriptingClassPublic = 0x00000001,
    kScriptingClassNestedPublic = 0x00000002,
    kScriptingClassNestedPrivate = 0x00000003,
    kScriptingClassSequentialLayout = 0x00000008,
    kScriptingClassInterface = 0x00000020,
    kScriptingClassAbstract = 0x00000080,
    kScriptingClassSealed = 0x00000100,
    kScriptingClassSerializable = 0x00002000,
};

// ECMA-335 FieldAttributes bits, as GetScriptingFieldFlags returns them.
enum ScriptingFieldFlags : uint32_t
{
    kScriptingFieldAccessMask = 0x0007,
    kScriptingFieldPrivate = 0x0001,
    kScriptingFieldFamily = 0x0004,
    kScriptingFieldPublic = 0x0006,
    kScriptingFieldStatic = 0x0010,
    kScriptingFieldInitOnly = 0x0020,
    kScriptingFieldLiteral = 0x0040,
    kScriptingFieldNotSerialized = 0x0080,
};

// Flag bits of FindScriptingMethodWithFlags.
enum ScriptingMethodSearchFlags : int
{
    kScriptingMethodRefuseStatic = 1 << 0,
    kScriptingMethodRefuseInstance = 1 << 1,
    kScriptingMethodRefuseParameters = 1 << 2,
    kScriptingMethodThisClassOnly = 1 << 3,
};

// Managed arrays start with a 32-byte header (object header, bounds pointer, length); element i
// lies at the array's address + 32 + i * element size. Generated code relies on the same layout.
inline constexpr int kScriptingArrayHeaderSize = 32;
// Bytes one reference takes as an array element.
inline constexpr int kScriptingReferenceSize = 8;
// Every managed object starts with this header (class pointer and lock word); an object's first
// field lies right after it. Generated code and the wrapper binding rely on the same layout.
inline constexpr int kScriptingObjectHeaderSize = 16;
