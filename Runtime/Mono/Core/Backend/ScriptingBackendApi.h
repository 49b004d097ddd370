#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/Threads/PlatformThread.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

struct ScriptingArguments;

// The scripting backend: the engine's only way to reach the managed runtime. Each wrapper is one
// call into the runtime and does only what its comment says. None validates its arguments except
// the ones marked null-safe; look-ups return null (or an absent ScriptingMethod) when nothing is
// found and leave reporting to the caller. Every function except the start-up ones must be called
// on a thread attached to the runtime (the main thread, or one attached with
// AttachScriptingThread), and none may be called after ShutdownScriptingRuntime.

// --- Runtime start and stop ------------------------------------------------------------------

// Registers every internal call of the engine, then starts the runtime with the root domain
// "VEXCODE Root Domain". `dataDirectory` is where assemblies opened by a relative file name are
// found (the app passes its "Managed" folder as both directories). The class library comes from
// the system's Mono installation. Once per process, on the main thread. Always reports success:
// the engine has no way to go on without scripting, and a runtime that failed to start says why
// in its own log.
bool InitializeScriptingRuntime(const char* configDirectory, const char* dataDirectory, int argumentCount,
                                const char* const* argumentVector);
// Releases the runtime; no managed code runs afterwards and the runtime cannot start again.
void ShutdownScriptingRuntime();
bool IsScriptingRuntimeRunning();
// The runtime collector's own thread start and join: threads that may attach to the runtime start
// through them (plat::SetThreadFunctions, installed once the runtime runs), so that the collector
// forgets each when it ends.
const plat::ThreadFunctions* GetScriptingThreadFunctions();
// Counting of managed allocations, for the benchmarks that show a call allocates nothing. It slows
// every allocation, so it is asked for explicitly, before the runtime starts; false when too late.
bool EnableScriptingAllocationCounting();
// The managed objects allocated since the runtime started; 0 without counting. Any thread.
uint64_t GetScriptingAllocationCount();

// Registration name "Namespace.Class::Method" (no parameter list). Before the runtime starts the
// pair is kept and installed when it starts; afterwards it goes to the runtime at once. A second
// registration of a name replaces the first. The name must outlive the process (a literal).
void RegisterScriptingInternalCall(const char* name, const void* function);
// Resolution name with parameter list ("OrlenEngine.Transform::get_parentInternal()"): the
// function registered under the full name, else under the part before "(", else null.
const void* ResolveScriptingInternalCall(const char* resolutionName);

// --- Domains, assemblies and images -------------------------------------------------------------

ScriptingDomainPtr GetScriptingDomain();
// The root domain's name, as the runtime reports it.
const char* GetScriptingDomainName(ScriptingDomainPtr domain);
ScriptingImagePtr GetScriptingCorlibImage();
// Opens the assembly of that file name (relative names below the data directory) in the domain and
// returns its image; null when it does not exist or is not an assembly.
ScriptingImagePtr OpenScriptingAssemblyImage(ScriptingDomainPtr domain, const char* fileName);
// The assembly name of the image ("mscorlib", "OrlenEngine").
const char* GetScriptingImageName(ScriptingImagePtr image);
// The file the image was opened from.
const char* GetScriptingImageFileName(ScriptingImagePtr image);
// The assembly names the image's code refers to.
std::vector<std::string> GetScriptingImageReferences(ScriptingImagePtr image);
// What the runtime's verifier finds wrong with the types of the image's code (the compiled code of
// an ill-typed body writes wherever its wrong types point): empty when they hold, otherwise the
// first method found and what is wrong. Checked once an image, and only once every assembly the
// code needs is open: the check resolves what the code names, and a name the runtime cannot
// resolve stays unresolved for good.
std::string CheckScriptingImageCode(ScriptingImagePtr image);
// Appends every class the image defines (nested ones too), in definition order.
void CollectScriptingImageClasses(ScriptingImagePtr image, std::vector<ScriptingClassPtr>& classes);

// --- Classes ----------------------------------------------------------------------------------

ScriptingClassPtr GetScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name);
// C strings owned by the runtime.
const char* GetScriptingClassName(ScriptingClassPtr klass);
const char* GetScriptingClassNamespace(ScriptingClassPtr klass);
const char* GetScriptingClassAssemblyName(ScriptingClassPtr klass);
// Null at the root of the hierarchy.
ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass);
// The enclosing class of a nested class, else null.
ScriptingClassPtr GetScriptingClassDeclaringType(ScriptingClassPtr klass);
ScriptingImagePtr GetScriptingClassImage(ScriptingClassPtr klass);
// True for the class itself, a class derived from `base`, and a class implementing interface `base`.
bool IsScriptingClassSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
bool IsScriptingClassEnum(ScriptingClassPtr klass);
bool IsScriptingClassValueType(ScriptingClassPtr klass);
bool IsScriptingClassAbstract(ScriptingClassPtr klass);
bool IsScriptingClassInterface(ScriptingClassPtr klass);
// True for a generic class definition and for its instances (List`1 as well as List<int>).
bool IsScriptingClassGeneric(ScriptingClassPtr klass);
// ECMA-335 TypeAttributes.
int GetScriptingClassFlags(ScriptingClassPtr klass);
// Bytes of an instance including the object header (a boxed value for value types).
int GetScriptingClassInstanceSize(ScriptingClassPtr klass);
// Bytes one element of this class takes in an array (8 for references).
int GetScriptingClassArrayElementSize(ScriptingClassPtr klass);
// Element size of an array class.
int GetScriptingArrayClassElementSize(ScriptingClassPtr arrayClass);
ScriptingTypePtr GetScriptingClassType(ScriptingClassPtr klass);
ScriptingTypePtr GetScriptingEnumBaseType(ScriptingClassPtr enumClass);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);

// True when the class is "List`1" of the class library (the definition or any instance).
bool IsGenericListClass(ScriptingClassPtr klass);
// The backing-array field of a generic list class (its second declared field; the list's Int32
// count is the field after it); null for other classes.
ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass);
inline ScriptingFieldPtr GetScriptingListItemsField(ScriptingClassPtr klass)
{
    return GetGenericListItemsField(klass);
}

// --- Types ------------------------------------------------------------------------------------

ScriptingClassPtr GetScriptingClassFromType(ScriptingTypePtr type);
// The element class for an array type, else the type's class.
ScriptingClassPtr GetScriptingTypeClassOrElementClass(ScriptingTypePtr type);
// ECMA-335 element-type code (ScriptingTypeKind).
int GetScriptingTypeKind(ScriptingTypePtr type);
// Full type name ("System.Int32", "Outer/Inner") on the runtime's heap: release it with
// FreeScriptingTypeName.
char* GetScriptingTypeName(ScriptingTypePtr type);
void FreeScriptingTypeName(char* name);
// The reflection Type object of a class and back; both null-safe.
ScriptingObjectPtr GetScriptingSystemTypeObject(ScriptingClassPtr klass);
ScriptingClassPtr GetScriptingClassFromSystemType(ScriptingObjectPtr systemType);

// --- Methods ----------------------------------------------------------------------------------

// Flags 0: any parameter count with -1; the search continues in the parent classes.
ScriptingMethod FindScriptingMethod(ScriptingClassPtr klass, const char* name, int parameterCount);
// First method declared with that name and count (-1 any) that is not an open generic method,
// filtered by ScriptingMethodSearchFlags; parents are searched unless kScriptingMethodThisClassOnly.
ScriptingMethod FindScriptingMethodWithFlags(ScriptingClassPtr klass, const char* name, int parameterCount, int flags);
// Any parameter count, the given flags.
ScriptingMethod FindScriptingMethodInHierarchy(ScriptingClassPtr klass, const char* name, int flags);
// Appends every method the class itself declares, in declaration order, as {method, 0}.
void CollectScriptingClassMethods(ScriptingClassPtr klass, std::vector<ScriptingMethod>& methods);
const char* GetScriptingMethodName(ScriptingMethodHandle method);
int GetScriptingMethodParamCount(ScriptingMethodHandle method);
// Null past the last parameter.
ScriptingTypePtr GetScriptingMethodParamType(ScriptingMethodHandle method, int index);
ScriptingTypePtr GetScriptingMethodReturnType(ScriptingMethodHandle method);
ScriptingClassPtr GetScriptingMethodClass(ScriptingMethodHandle method);
bool IsScriptingMethodInstance(ScriptingMethodHandle method);
// A generic method: a definition with its own type parameters, or an instance of one.
bool IsScriptingMethodGeneric(ScriptingMethodHandle method);
// An instance of a generic method with its type arguments filled in.
bool IsScriptingMethodInflated(ScriptingMethodHandle method);
bool ScriptingMethodHasAttribute(ScriptingMethodHandle method, ScriptingClassPtr attributeClass);
// A method the runtime implements by an internal call (an extern with MethodImplOptions.InternalCall).
bool IsScriptingMethodInternalCall(ScriptingMethodHandle method);
// The name an internal call is resolved by: "Namespace.Class::Method(ParamType,ParamType&)", each
// parameter as its full type name ("System.Int32[]", "OrlenEngine.Vector3&"); "()" when none.
std::string GetScriptingMethodResolutionName(ScriptingMethodHandle method);
// The override of `method` that the object's class uses (also an interface method's implementation).
ScriptingMethod GetScriptingVirtualMethod(ScriptingObjectPtr object, ScriptingMethodHandle method);

// --- Fields -----------------------------------------------------------------------------------

// Appends every field the class itself declares (static ones too), in declaration order.
void CollectScriptingClassFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields);
// The field of that name in the class or, failing that, in its parents; null when none has it.
ScriptingFieldPtr GetScriptingFieldFromName(ScriptingClassPtr klass, const char* name);
const char* GetScriptingFieldName(ScriptingFieldPtr field);
ScriptingTypePtr GetScriptingFieldType(ScriptingFieldPtr field);
// ECMA-335 FieldAttributes.
int GetScriptingFieldFlags(ScriptingFieldPtr field);
// The declaring class.
ScriptingClassPtr GetScriptingFieldParent(ScriptingFieldPtr field);
// Byte offset from the start of the (boxed) object; values are read and written there as memory.
int GetScriptingFieldOffset(ScriptingFieldPtr field);
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
// The first constructor argument of every `attributeClass` the field carries, where that argument
// is a non-null string, in declaration order. Read from the attribute data, so nothing managed is
// created and any attached thread may ask.
void GetScriptingFieldAttributeStrings(ScriptingFieldPtr field, ScriptingClassPtr attributeClass, std::vector<std::string>& strings);

// True when the low four bits of the field attributes hold the public access value 6.
inline bool IsScriptingFieldPublic(int fieldFlags)
{
    return (fieldFlags & 0xF) == kScriptingFieldPublic;
}
// "Unsupported enum type '<field type>' used for field '<field>' in class '<declaring class>'".
std::string FormatUnsupportedEnumFieldMessage(ScriptingFieldPtr field);
// An instance field's value through the runtime (write barriers included): `value` points at the
// field's value, a reference field's object pointer or a value type's bytes.
void SetScriptingFieldValue(ScriptingObjectPtr object, ScriptingFieldPtr field, const void* value);
// The same for the field of that name in the object's class; false when there is none.
bool SetScriptingFieldValueByName(ScriptingObjectPtr object, const char* name, const void* value);
// Copies an instance field's value into `value` (an object pointer for a reference field).
void GetScriptingFieldValue(ScriptingObjectPtr object, ScriptingFieldPtr field, void* value);

// --- Objects ----------------------------------------------------------------------------------

// A new instance with zeroed fields; no constructor runs.
ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass);
// As NewScriptingObject, but null where the runtime cannot make an instance (an interface, an
// abstract class, a class that fails to load) instead of a runtime error.
ScriptingObjectPtr NewScriptingObjectOrNull(ScriptingClassPtr klass);
ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object);
// Runs the parameterless constructor the object's class declares; a thrown exception comes back in
// `exceptionOut` (null when none). A class without one leaves the object as it is.
void RunScriptingObjectInit(ScriptingObjectPtr object, ScriptingExceptionPtr* exceptionOut);
// Null-safe; a thrown exception is logged as a managed exception (context instance ID 0).
void RunScriptingDefaultConstructor(ScriptingObjectPtr object);
// Address of a boxed value's data (the boxed object + header).
void* GetScriptingObjectUnboxedData(ScriptingObjectPtr boxed);
// A boxed copy of a value of that value-type class.
ScriptingObjectPtr BoxScriptingValue(ScriptingClassPtr valueClass, const void* value);

// --- Strings ----------------------------------------------------------------------------------

// From UTF-8 (ill-formed UTF-8 gives an empty managed string, never null).
ScriptingStringPtr NewScriptingString(const char* utf8);
ScriptingStringPtr NewScriptingStringFromBytes(const char* utf8, int byteCount);
// From UTF-16 code units, as they stand (lone surrogates included).
ScriptingStringPtr NewScriptingStringFromUTF16(const uint16_t* units, int unitCount);
// The UTF-16 units and their count; valid while the string is alive.
const uint16_t* GetScriptingStringChars(ScriptingStringPtr string);
int GetScriptingStringLength(ScriptingStringPtr string);
// Null-safe: null and ill-formed UTF-16 (an unpaired surrogate) convert to "".
std::string ScriptingStringToUtf8(ScriptingStringPtr string);

// --- Arrays -----------------------------------------------------------------------------------

// A zeroed array of `length` elements of the class.
ScriptingArrayPtr NewScriptingArray(ScriptingClassPtr elementClass, int length);
// Field serialisation names the element size it expects; it must be the runtime's.
ScriptingArrayPtr NewScriptingArray(ScriptingClassPtr elementClass, int elementSize, int length);
ScriptingClassPtr GetScriptingArrayClass(ScriptingClassPtr elementClass, int rank);
// 0 for null.
int GetScriptingArrayLength(ScriptingArrayPtr array);
// Not null-safe.
int GetScriptingArrayLengthRaw(ScriptingArrayPtr array);

// Element addresses: array + 32 + index * size. No bounds check.
inline void* GetScriptingArrayElementPtr(ScriptingArrayPtr array, int index, int elementSize)
{
    return reinterpret_cast<char*>(array) + kScriptingArrayHeaderSize + static_cast<intptr_t>(index) * elementSize;
}
inline ScriptingObjectPtr* GetScriptingArrayObjectElementPtr(ScriptingArrayPtr array, int index)
{
    return static_cast<ScriptingObjectPtr*>(GetScriptingArrayElementPtr(array, index, kScriptingReferenceSize));
}
inline ScriptingStringPtr* GetScriptingArrayStringElementPtr(ScriptingArrayPtr array, int index)
{
    return static_cast<ScriptingStringPtr*>(GetScriptingArrayElementPtr(array, index, kScriptingReferenceSize));
}
inline ScriptingStringPtr GetScriptingArrayStringElement(ScriptingArrayPtr array, int index)
{
    return *GetScriptingArrayStringElementPtr(array, index);
}
// Element of an array of reflection Type objects.
inline ScriptingObjectPtr GetScriptingArrayTypeElement(ScriptingArrayPtr array, int index)
{
    return *GetScriptingArrayObjectElementPtr(array, index);
}
void SetScriptingArrayObjectElement(ScriptingArrayPtr array, int index, ScriptingObjectPtr value);
void SetScriptingArrayStringElement(ScriptingArrayPtr array, int index, ScriptingStringPtr value);
// The distance from an array to its first element as the runtime itself computes it; the start-up
// check compares it with kScriptingArrayHeaderSize.
int GetScriptingArrayHeaderSizeFromRuntime(ScriptingArrayPtr array);

// --- Garbage collector ----------------------------------------------------------------------

// A strong, pinned handle: the object stays alive and in place until FreeScriptingGCHandle.
ScriptingGCHandle NewScriptingGCHandle(ScriptingObjectPtr object);
void FreeScriptingGCHandle(ScriptingGCHandle handle);
ScriptingObjectPtr GetScriptingGCHandleTarget(ScriptingGCHandle handle);
// The same with 0 standing for "no object", for holders whose object is optional.
inline ScriptingGCHandle TakeScriptingGCHandle(ScriptingObjectPtr object) { return object != nullptr ? NewScriptingGCHandle(object) : 0; }
inline void ReleaseScriptingGCHandle(ScriptingGCHandle& handle)
{
    if (handle != 0)
        FreeScriptingGCHandle(handle);
    handle = 0;
}
inline ScriptingObjectPtr GetScriptingGCHandleTargetOrNull(ScriptingGCHandle handle)
{
    return handle != 0 ? GetScriptingGCHandleTarget(handle) : nullptr;
}
// A full collection.
void CollectScriptingGarbage();
// The managed heap's size, as the collector has it from the system, and the part of it in use (live
// objects and garbage not yet collected: after a full collection, what is reachable); both 0 while
// the runtime is not running.
struct ScriptingHeapSize
{
    int64_t heapBytes = 0;
    int64_t usedBytes = 0;
};
ScriptingHeapSize GetScriptingHeapSize();
// A full collection whose finalizers run now, on the calling thread, and the runtime's finalizer
// thread done with those it took: the native records that unreachable objects own are freed before
// the runtime stops.
void FinalizeUnreachableScriptingObjects();

// --- Reachability pass ------------------------------------------------------------------------

// Which managed objects of one class (engine object wrappers) the managed heap keeps alive. A pass
// follows managed references from the static fields of every loaded class and from given root
// objects, and reports each reached object of the filter class (or a class derived from it) once
// per pass, in batches of at most `capacity` objects; every batch is reported before the call that
// reached it returns. Reported objects are not followed further: their own references count only
// when they are themselves given as a root. Garbage-collector handles are not roots here.
// The pass reads the heap as it stands: no managed code may run while it is open, and its handle is
// used on the thread that began it.
struct ScriptingLivenessCalculation;
using ScriptingLivenessBatchCallback = void (*)(ScriptingObjectPtr* objects, int count, void* userData);
using ScriptingLivenessHook = void (*)(void* userData);

// `onBegin` runs with the user data before anything is followed, `onEnd` when the pass ends (after
// its last batch), so a caller can keep other threads off the managed heap in between; either may
// be null. A null filter class reports nothing.
ScriptingLivenessCalculation* BeginScriptingLivenessCalculation(ScriptingClassPtr filterClass, int capacity,
                                                                ScriptingLivenessBatchCallback callback, void* userData,
                                                                ScriptingLivenessHook onBegin, ScriptingLivenessHook onEnd);
// Everything the static fields of the loaded classes reach (the values the calling thread sees
// for thread-static ones).
void CalculateScriptingLivenessFromStatics(ScriptingLivenessCalculation* pass);
// Everything `root` reaches. The root counts as reached but is not reported, in this call or later.
void CalculateScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessCalculation* pass);
// Ends the pass and releases it.
void EndScriptingLivenessCalculation(ScriptingLivenessCalculation* pass);

// --- Invocation and exceptions --------------------------------------------------------------

// Calls `method` on `target` (null for a static method) with the list's argument pointers. A
// managed exception never leaves as a native one: it is returned in `exceptionOut` (null when the
// call returned) and the result is then null. The result is the boxed return value, or null for
// a method without one. Options bit 0 asks for argument conversion: each argument pointer is then
// a managed object (a boxed value or a reference) that the runtime converts to the parameter type;
// a wrong count, or an argument that is not an instance of its parameter's class (null for a value
// parameter), comes back as an ArgumentException without calling the method.
ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethod method, ScriptingObjectPtr target, ScriptingArguments& arguments,
                                         ScriptingExceptionPtr* exceptionOut, int options);
ScriptingObjectPtr InvokeScriptingMethodNoConvert(ScriptingMethod method, ScriptingObjectPtr target,
                                                  ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut);
// An exception object of the named class of the image, with the message.
ScriptingExceptionPtr CreateScriptingException(ScriptingImagePtr image, const char* nameSpace, const char* name,
                                               const char* message);
// Transfers control to managed exception handling; only from an internal call, never returns.
[[noreturn]] void RaiseScriptingException(ScriptingExceptionPtr exception);
// The exception's Message, or "" when it has none.
std::string GetScriptingExceptionMessage(ScriptingExceptionPtr exception);

// --- Threads ----------------------------------------------------------------------------------

// The managed thread of the calling thread; null when it is not attached.
ScriptingThreadPtr GetCurrentScriptingThread();
ScriptingThreadPtr AttachScriptingThread(ScriptingDomainPtr domain);
void DetachScriptingThread(ScriptingThreadPtr thread);
