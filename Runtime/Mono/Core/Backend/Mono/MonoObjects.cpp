/*
 * Wraps Mono's embedding calls for objects, strings, arrays, method invocation and exceptions
 * behind the engine's scripting pointer types, with ToMono and FromMono translating at each
 * boundary. Creating an object and running its constructor are separate steps, so a caller can act
 * between them. New objects, strings and arrays are placed in the domain CurrentDomain() picks.
 * Managed exceptions thrown during an invocation are caught by Mono and handed back as values,
 * which callers must look at before they use a result.
 */
#include "Runtime/Mono/Core/Backend/Mono/MonoBackend.h"
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringConversion.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"

using namespace MonoBackend;

// --- Objects ----------------------------------------------------------------------------------

ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass)
{
    // The fields are zeroed and no constructor has run yet; RunScriptingObjectInit does that part.
    return FromMono(mono_object_new(CurrentDomain(), ToMono(klass)));
}

ScriptingObjectPtr NewScriptingObjectOrNull(ScriptingClassPtr klass)
{
    // Interfaces and abstract classes have no instances, so they are turned away before Mono is
    // asked to allocate one.
    if (klass == nullptr || (GetScriptingClassFlags(klass) & (kScriptingClassInterface | kScriptingClassAbstract)) != 0)
        return nullptr;
    // Mono answers a class that fails to load with null rather than an exception.
    return NewScriptingObject(klass);
}

ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object) { return FromMono(mono_object_get_class(ToMono(object))); }

void RunScriptingObjectInit(ScriptingObjectPtr object, ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    MonoClass* klass = mono_object_get_class(ToMono(object));
    // The search stays in the object's own class: a base class's constructor would leave the
    // derived part uninitialised. A class without a parameterless constructor is no error; the
    // object keeps its zeroed fields and the exception stays null.
    ScriptingMethod constructor = FindScriptingMethodWithFlags(FromMono(klass), ".ctor", 0,
                                                               kScriptingMethodThisClassOnly | kScriptingMethodRefuseStatic);
    if (constructor.IsNull())
        return;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(ToMono(constructor.method), ToMono(object), nullptr, &exception);
    *exceptionOut = FromMono(exception);
}

void RunScriptingDefaultConstructor(ScriptingObjectPtr object)
{
    // For callers with nowhere to pass an exception: a throwing constructor is logged, and the
    // object stays allocated with whatever the constructor had set by then.
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    RunScriptingObjectInit(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

// The result points into the boxed object itself, not to a copy, so it is valid no longer than the
// object. The object must be a boxed value type.
void* GetScriptingObjectUnboxedData(ScriptingObjectPtr boxed) { return mono_object_unbox(ToMono(boxed)); }

ScriptingObjectPtr BoxScriptingValue(ScriptingClassPtr valueClass, const void* value)
{
    // Mono copies the value into the new box and does not write through the pointer; the cast
    // merely satisfies its signature.
    return FromMono(mono_value_box(CurrentDomain(), ToMono(valueClass), const_cast<void*>(value)));
}

// --- Strings ----------------------------------------------------------------------------------

ScriptingStringPtr NewScriptingString(const char* utf8)
{
    return NewScriptingStringFromBytes(utf8, utf8 != nullptr ? static_cast<int>(std::strlen(utf8)) : 0);
}

ScriptingStringPtr NewScriptingStringFromBytes(const char* utf8, int byteCount)
{
    // Null and empty input both give a real, empty managed string, never a null reference.
    if (utf8 == nullptr || byteCount <= 0)
        return NewScriptingStringFromUTF16(nullptr, 0);
    // A UTF-8 sequence never yields more UTF-16 units than it has bytes.
    constexpr int kStackUnits = 256;
    uint16_t stackUnits[kStackUnits];
    // One unit per byte is therefore enough room: "é" takes two bytes and gives one unit, an emoji
    // takes four and gives two. 256 bytes still fit the stack buffer, 257 go to the heap.
    uint16_t* units = byteCount <= kStackUnits ? stackUnits
                                               : static_cast<uint16_t*>(ORLEN_MALLOC(kMemString, sizeof(uint16_t) * byteCount));
    int unitCount = 0;
    if (!UTF8ToUTF16(utf8, byteCount, units, &unitCount))
        unitCount = 0; // ill-formed text becomes the empty string, as in the other direction
    // Mono copies the units, so the buffer can be freed once the string exists, but not before.
    ScriptingStringPtr string = NewScriptingStringFromUTF16(units, unitCount);
    if (units != stackUnits)
        ORLEN_FREE(kMemString, units);
    return string;
}

ScriptingStringPtr NewScriptingStringFromUTF16(const uint16_t* units, int unitCount)
{
    // Gives Mono a valid address to read from when the caller passes null, which goes with a count
    // of zero.
    static const mono_unichar2 kNoUnits[1] = {0};
    return FromMono(mono_string_new_utf16(CurrentDomain(), units != nullptr ? units : kNoUnits, unitCount));
}

// The characters are the string's own storage, so the pointer must not outlive the string.
const uint16_t* GetScriptingStringChars(ScriptingStringPtr string) { return mono_string_chars(ToMono(string)); }
// Counts UTF-16 units, not characters: one emoji outside the basic plane counts as two.
int GetScriptingStringLength(ScriptingStringPtr string) { return mono_string_length(ToMono(string)); }

std::string ScriptingStringToUtf8(ScriptingStringPtr string)
{
    if (string == nullptr)
        return std::string();
    return ConvertScriptingUTF16ToUtf8(GetScriptingStringChars(string), GetScriptingStringLength(string));
}

// --- Arrays -----------------------------------------------------------------------------------

ScriptingArrayPtr NewScriptingArray(ScriptingClassPtr elementClass, int length)
{
    // The length must not be negative: the cast to an unsigned type would turn -1 into an enormous
    // count.
    return FromMono(mono_array_new(CurrentDomain(), ToMono(elementClass), static_cast<uintptr_t>(length)));
}

ScriptingArrayPtr NewScriptingArray(ScriptingClassPtr elementClass, int elementSize, int length)
{
    // The size serves this check alone; Mono derives the real element size from the class.
    DebugAssert(elementSize == GetScriptingClassArrayElementSize(elementClass));
    return NewScriptingArray(elementClass, length);
}

ScriptingClassPtr GetScriptingArrayClass(ScriptingClassPtr elementClass, int rank)
{
    return FromMono(mono_array_class_get(ToMono(elementClass), static_cast<uint32_t>(rank)));
}

int GetScriptingArrayLength(ScriptingArrayPtr array)
{
    // A null array counts as empty here, while GetScriptingArrayLengthRaw needs a real array.
    return array != nullptr ? GetScriptingArrayLengthRaw(array) : 0;
}

int GetScriptingArrayLengthRaw(ScriptingArrayPtr array) { return static_cast<int>(mono_array_length(ToMono(array))); }

void SetScriptingArrayObjectElement(ScriptingArrayPtr array, int index, ScriptingObjectPtr value)
{
    // The reference is stored through the collector's write barrier, since a plain assignment
    // could hide it from a collector that tracks such writes.
    mono_gc_wbarrier_set_arrayref(ToMono(array), GetScriptingArrayObjectElementPtr(array, index), ToMono(value));
}

void SetScriptingArrayStringElement(ScriptingArrayPtr array, int index, ScriptingStringPtr value)
{
    SetScriptingArrayObjectElement(array, index, value);
}

int GetScriptingArrayHeaderSizeFromRuntime(ScriptingArrayPtr array)
{
    // Element 0 lies at the header's end whatever the element size, so the size of 1 passed here
    // does not matter. If that element starts 32 bytes after the array's address, the answer is
    // 32.
    char* first = mono_array_addr_with_size(ToMono(array), 1, 0);
    return static_cast<int>(first - reinterpret_cast<char*>(array));
}

// --- Invocation and exceptions --------------------------------------------------------------

namespace
{
MonoObject* NewArgumentException(const std::string& message)
{
    return reinterpret_cast<MonoObject*>(
        mono_exception_from_name_msg(mono_get_corlib(), "System", "ArgumentException", message.c_str()));
}

// An ArgumentException for the first argument that cannot become its parameter: a count that does
// not match, a value-type parameter given null or another type, a reference of an unrelated class.
MonoObject* FindUnconvertibleArgument(MonoMethod* method, const ScriptingArguments& arguments)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    const int parameterCount = static_cast<int>(mono_signature_get_param_count(signature));
    // This comes first because the loop below indexes the arguments by parameter number: two
    // arguments for three parameters would read past the end.
    if (parameterCount != arguments.argumentCount)
        return NewArgumentException(Format("Parameter count mismatch: %d arguments for %d parameters", arguments.argumentCount,
                                           parameterCount));
    // Mono keeps its place in the parameter list here; it must start as null and advance once per
    // turn to stay in step with i.
    void* iterator = nullptr;
    for (int i = 0; i < parameterCount; ++i)
    {
        MonoType* parameterType = mono_signature_get_params(signature, &iterator);
        MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
        MonoObject* argument = static_cast<MonoObject*>(arguments.argumentPointers[i]);
        // A by-reference value parameter does not count as one, so null is accepted for it.
        const bool valueParameter = mono_class_is_valuetype(parameterClass) && !mono_type_is_byref(parameterType);
        // Null passes for a string parameter but not for an int. Otherwise the argument must be an
        // instance of the parameter's class: a derived object passes, while a boxed Int32 for a
        // long is refused, as no numeric widening is tried.
        if (argument == nullptr ? !valueParameter : mono_object_isinst(argument, parameterClass) != nullptr)
            continue;
        char* wanted = mono_type_get_name(parameterType);
        const std::string message =
            Format("Object of type '%s' cannot be converted to type '%s'.",
                   argument != nullptr ? mono_class_get_name(mono_object_get_class(argument)) : "null", wanted);
        // Mono allocated this name for the caller; it is released after the message has copied it.
        mono_free(wanted);
        return NewArgumentException(message);
    }
    return nullptr;
}
} // namespace

ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethod method, ScriptingObjectPtr target, ScriptingArguments& arguments,
                                         ScriptingExceptionPtr* exceptionOut, int options)
{
    // Bit 0 says that the argument pointers are managed objects. Without it they go to Mono as
    // they are.
    if ((options & 1) == 0)
        return InvokeScriptingMethodNoConvert(method, target, arguments, exceptionOut);

    // Each argument is a managed object; the runtime unboxes or converts it to the parameter type.
    // Mono aborts the process on an argument it cannot convert, so mismatches are refused here
    // with the exception reflection would throw.
    if (MonoObject* mismatch = FindUnconvertibleArgument(ToMono(method.method), arguments))
    {
        *exceptionOut = FromMono(mismatch);
        return nullptr;
    }
    MonoArray* boxedArguments = mono_array_new(CurrentDomain(), mono_get_object_class(), arguments.argumentCount);
    for (int i = 0; i < arguments.argumentCount; ++i)
        SetScriptingArrayObjectElement(FromMono(boxedArguments), i, static_cast<ScriptingObjectPtr>(arguments.argumentPointers[i]));
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke_array(ToMono(method.method), ToMono(target), boxedArguments, &exception);
    *exceptionOut = FromMono(exception);
    // A null return alone does not mean failure, as void methods and null results give it too; the
    // exception tells them apart.
    return exception != nullptr ? nullptr : FromMono(result);
}

ScriptingObjectPtr InvokeScriptingMethodNoConvert(ScriptingMethod method, ScriptingObjectPtr target,
                                                  ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut)
{
    MonoObject* exception = nullptr;
    // Mono expects a pointer to the raw data for a value-type parameter and the object itself for
    // a reference type. Nothing here checks the arguments against the signature. A value-type
    // result comes back boxed.
    MonoObject* result = mono_runtime_invoke(ToMono(method.method), ToMono(target), arguments.argumentPointers, &exception);
    *exceptionOut = FromMono(exception);
    return exception != nullptr ? nullptr : FromMono(result);
}

ScriptingExceptionPtr CreateScriptingException(ScriptingImagePtr image, const char* nameSpace, const char* name,
                                               const char* message)
{
    // The exception is only created here; RaiseScriptingException throws it.
    return FromMono(reinterpret_cast<MonoObject*>(mono_exception_from_name_msg(ToMono(image), nameSpace, name, message)));
}

void RaiseScriptingException(ScriptingExceptionPtr exception)
{
    // Control leaves for the managed handler and does not come back. C++ destructors in the frames
    // it passes are not run, so callers must release what they hold first.
    mono_raise_exception(reinterpret_cast<MonoException*>(ToMono(exception)));
    __builtin_unreachable();
}

std::string GetScriptingExceptionMessage(ScriptingExceptionPtr exception)
{
    MonoClass* exceptionClass = CorlibClass("System", "Exception");
    MonoProperty* property = mono_class_get_property_from_name(exceptionClass, "Message");
    MonoMethod* getter = property != nullptr ? mono_property_get_get_method(property) : nullptr;
    if (getter == nullptr || exception == nullptr)
        return std::string();
    MonoObject* nested = nullptr;
    // The getter found on System.Exception is resolved against the object's actual class, so an
    // overridden Message is the one that runs. That override may itself throw, which gives an
    // empty string below.
    MonoObject* message = mono_runtime_invoke(mono_object_get_virtual_method(ToMono(exception), getter), ToMono(exception),
                                              nullptr, &nested);
    return nested == nullptr ? ScriptingStringToUtf8(FromMono(reinterpret_cast<MonoString*>(message))) : std::string();
}
