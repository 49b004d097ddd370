#pragma once
// What the sources of the Mono backend share. Only this folder includes Mono headers, and only its
// sources are compiled with Mono's include path; every handle type of ScriptingTypes.h is a Mono
// structure behind the pointer.
#include <string>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/row-indexes.h>
#include <mono/metadata/threads.h>
#include <mono/metadata/tokentype.h>
#include <pthread.h>
#include <mono/utils/mono-publib.h>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

// The collector's wrappers over pthread's, exported by the runtime's library: threads that run
// managed code start through them so that the collector knows their stacks.
extern "C" int GC_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument);
extern "C" int GC_pthread_join(pthread_t thread, void** result);

// Mono's profiler interface leaves this structure to the embedder. Ours records every vtable the
// runtime creates: a class has static storage from the moment its vtable exists, so these are the
// classes whose static fields can hold references (vtables of the root domain live as long as the
// runtime). Vtables are made on whichever thread first needs one.
struct _MonoProfiler
{
    Mutex mutex;
    dynamic_array<MonoVTable*> vtables{kMemMono};
};

namespace MonoBackend
{
enum class RuntimeState
{
    kNotStarted,
    kRunning,
    kShutDown,
};

extern RuntimeState gState;
extern MonoDomain* gRootDomain;
// The folder relative assembly names are opened from.
extern std::string gDataDirectory;
// Every vtable the runtime made (never destroyed: the runtime's threads may still make vtables
// while static objects are destroyed at exit).
extern MonoProfiler* gVTableRecord;

// Handle conversions: the engine's opaque handles are Mono's structures.
inline MonoClass* ToMono(ScriptingClassPtr klass) { return reinterpret_cast<MonoClass*>(klass); }
inline MonoType* ToMono(ScriptingTypePtr type) { return reinterpret_cast<MonoType*>(type); }
inline MonoClassField* ToMono(ScriptingFieldPtr field) { return reinterpret_cast<MonoClassField*>(field); }
inline MonoImage* ToMono(ScriptingImagePtr image) { return reinterpret_cast<MonoImage*>(image); }
inline MonoDomain* ToMono(ScriptingDomainPtr domain) { return reinterpret_cast<MonoDomain*>(domain); }
inline MonoThread* ToMono(ScriptingThreadPtr thread) { return reinterpret_cast<MonoThread*>(thread); }
inline MonoMethod* ToMono(ScriptingMethodHandle method) { return reinterpret_cast<MonoMethod*>(method); }
inline MonoObject* ToMono(ScriptingObjectPtr object) { return reinterpret_cast<MonoObject*>(object); }
inline MonoString* ToMono(ScriptingStringPtr string) { return reinterpret_cast<MonoString*>(string); }
inline MonoArray* ToMono(ScriptingArrayPtr array) { return reinterpret_cast<MonoArray*>(array); }

inline ScriptingClassPtr FromMono(MonoClass* klass) { return reinterpret_cast<ScriptingClassPtr>(klass); }
inline ScriptingTypePtr FromMono(MonoType* type) { return reinterpret_cast<ScriptingTypePtr>(type); }
inline ScriptingFieldPtr FromMono(MonoClassField* field) { return reinterpret_cast<ScriptingFieldPtr>(field); }
inline ScriptingImagePtr FromMono(MonoImage* image) { return reinterpret_cast<ScriptingImagePtr>(image); }
inline ScriptingMethodHandle FromMono(MonoMethod* method) { return reinterpret_cast<ScriptingMethodHandle>(method); }
inline ScriptingObjectPtr FromMono(MonoObject* object) { return reinterpret_cast<ScriptingObjectPtr>(object); }
inline ScriptingStringPtr FromMono(MonoString* string) { return reinterpret_cast<ScriptingStringPtr>(string); }
inline ScriptingArrayPtr FromMono(MonoArray* array) { return reinterpret_cast<ScriptingArrayPtr>(array); }

// The profiler's note that the runtime's finalizer thread finished a pass over the queue.
void CountFinalizerThreadPass(MonoProfiler*);
#if defined(ORLEN_THREAD_SANITIZER)
// Finds the collector's lock, so that waits for it are made where the sanitizer delivers signals
// (ThreadSanitizerCollector.cpp). Before the runtime starts.
void FindCollectorLock();
#endif

// The calling thread's domain, the root domain on a thread that has none.
MonoDomain* CurrentDomain();
// Reads a Boolean property of a managed object through its getter, resolved virtually. Used for
// the reflection questions Mono's embedding interface does not answer directly.
bool ReadBooleanProperty(MonoObject* object, MonoClass* declaringClass, const char* propertyName);
MonoClass* CorlibClass(const char* nameSpace, const char* name);
// Whether the attribute list (freed here) holds the attribute class.
bool HasAttribute(MonoCustomAttrInfo* attributes, ScriptingClassPtr attributeClass);
// The runtime's verifier over every method body of a loaded image: the compiled code of an
// ill-typed body writes wherever its wrong types point. Empty when all hold; otherwise the first
// method found and what is wrong with it.
std::string CheckAssemblyCode(MonoImage* image);
} // namespace MonoBackend
