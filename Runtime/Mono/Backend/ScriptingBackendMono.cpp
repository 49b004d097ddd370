// The scripting backend over embedded Mono (the Boehm build: conservative and non-moving, so a
// pinned handle costs nothing and stored references need no write barrier). This is the only
// source that includes Mono headers; every handle type of ScriptingTypes.h is a Mono structure
// behind the pointer.
#include "Runtime/Mono/ManagedLogCallback.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"

#include <sys/stat.h>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <string>

#include <sparsehash/dense_hash_map>
#include <sparsehash/dense_hash_set>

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
#include <mono/utils/mono-publib.h>

#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/InternalCallTable.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Mono/Backend/AssemblyFileCheck.h"
#include "Runtime/Mono/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Backend/ScriptingStringConversion.h"
#include "Runtime/Mono/Bindings/AssetBundleBindings.h"
#include "Runtime/Mono/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/MonoBehaviour/BehaviourScriptingServices.h"
#include "Runtime/Mono/ScriptObjects/PreloadThreadScripting.h"
#include "Runtime/Mono/Unloading/ManagedUnloadScripting.h"

// Mono's profiler interface leaves this structure to the embedder. Ours records every vtable the
// runtime creates: a class has static storage from the moment its vtable exists, so these are the
// classes whose static fields can hold references (vtables of the root domain live as long as the
// runtime). Vtables are made on whichever thread first needs one.
struct _MonoProfiler
{
    Mutex mutex;
    dynamic_array<MonoVTable*> vtables{kMemMono};
};

namespace
{
constexpr const char* kRootDomainName = "VEXCODE Root Domain";
// The class-library profile the Debian packages install (mono/4.5/mscorlib.dll).
constexpr const char* kRuntimeVersion = "v4.0.30319";

enum class RuntimeState
{
    kNotStarted,
    kRunning,
    kShutDown,
};

RuntimeState s_State = RuntimeState::kNotStarted;
MonoDomain* s_RootDomain = nullptr;
std::string s_DataDirectory;

// Handle conversions: the engine's opaque handles are Mono's structures.
MonoClass* ToMono(ScriptingClassPtr klass) { return reinterpret_cast<MonoClass*>(klass); }
MonoType* ToMono(ScriptingTypePtr type) { return reinterpret_cast<MonoType*>(type); }
MonoClassField* ToMono(ScriptingFieldPtr field) { return reinterpret_cast<MonoClassField*>(field); }
MonoImage* ToMono(ScriptingImagePtr image) { return reinterpret_cast<MonoImage*>(image); }
MonoDomain* ToMono(ScriptingDomainPtr domain) { return reinterpret_cast<MonoDomain*>(domain); }
MonoThread* ToMono(ScriptingThreadPtr thread) { return reinterpret_cast<MonoThread*>(thread); }
MonoMethod* ToMono(ScriptingMethodHandle method) { return reinterpret_cast<MonoMethod*>(method); }
MonoObject* ToMono(ScriptingObjectPtr object) { return reinterpret_cast<MonoObject*>(object); }
MonoString* ToMono(ScriptingStringPtr string) { return reinterpret_cast<MonoString*>(string); }
MonoArray* ToMono(ScriptingArrayPtr array) { return reinterpret_cast<MonoArray*>(array); }

ScriptingClassPtr FromMono(MonoClass* klass) { return reinterpret_cast<ScriptingClassPtr>(klass); }
ScriptingTypePtr FromMono(MonoType* type) { return reinterpret_cast<ScriptingTypePtr>(type); }
ScriptingFieldPtr FromMono(MonoClassField* field) { return reinterpret_cast<ScriptingFieldPtr>(field); }
ScriptingImagePtr FromMono(MonoImage* image) { return reinterpret_cast<ScriptingImagePtr>(image); }
ScriptingMethodHandle FromMono(MonoMethod* method) { return reinterpret_cast<ScriptingMethodHandle>(method); }
ScriptingObjectPtr FromMono(MonoObject* object) { return reinterpret_cast<ScriptingObjectPtr>(object); }
ScriptingStringPtr FromMono(MonoString* string) { return reinterpret_cast<ScriptingStringPtr>(string); }
ScriptingArrayPtr FromMono(MonoArray* array) { return reinterpret_cast<ScriptingArrayPtr>(array); }

MonoDomain* CurrentDomain()
{
    MonoDomain* domain = mono_domain_get();
    return domain != nullptr ? domain : s_RootDomain;
}

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The runtime's own open of an image, its status checked: empty when it opens.
std::string CheckImageOpens(const std::string& path)
{
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = mono_image_open_full(path.c_str(), &status, 0);
    std::string problem;
    if (image == nullptr || status != MONO_IMAGE_OK)
        problem = Format("the runtime refused it (%s)", mono_image_strerror(status));
    if (image != nullptr)
        mono_image_close(image);
    return problem;
}

// Reads a Boolean property of a managed object through its getter, resolved virtually. Used for
// the reflection questions Mono's embedding interface does not answer directly.
bool ReadBooleanProperty(MonoObject* object, MonoClass* declaringClass, const char* propertyName)
{
    if (object == nullptr || declaringClass == nullptr)
        return false;
    MonoProperty* property = mono_class_get_property_from_name(declaringClass, propertyName);
    MonoMethod* getter = property != nullptr ? mono_property_get_get_method(property) : nullptr;
    if (getter == nullptr)
        return false;
    MonoMethod* implementation = mono_object_get_virtual_method(object, getter);
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(implementation != nullptr ? implementation : getter, object, nullptr, &exception);
    // A boxed Boolean holds one byte; the bytes after it are padding.
    return exception == nullptr && result != nullptr && *static_cast<const uint8_t*>(mono_object_unbox(result)) != 0;
}

MonoClass* CorlibClass(const char* nameSpace, const char* name)
{
    return mono_class_from_name(mono_get_corlib(), nameSpace, name);
}

// Whether the method's definition declares type parameters of its own (ECMA-335 GenericParam rows
// owned by its MethodDef). Cheap, and true for every generic method: definitions and instances.
bool MethodDefinitionHasGenericParameters(MonoMethod* method)
{
    const uint32_t token = mono_method_get_token(method);
    if (mono_metadata_token_table(token) != MONO_TABLE_METHOD)
        return false;
    MonoImage* image = mono_class_get_image(mono_method_get_class(method));
    const MonoTableInfo* table = mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM);
    if (table == nullptr)
        return false;
    // TypeOrMethodDef coded index: one tag bit, 1 for MethodDef.
    const uint32_t owner = (mono_metadata_token_index(token) << 1) | 1;
    const int rows = mono_table_info_get_rows(table);
    for (int row = 0; row < rows; ++row)
        if (mono_metadata_decode_row_col(table, row, MONO_GENERICPARAM_OWNER) == owner)
            return true;
    return false;
}

bool IsOpenGenericMethod(MonoMethod* method)
{
    return MethodDefinitionHasGenericParameters(method) && !IsScriptingMethodInflated(FromMono(method));
}

bool PassesSearchFlags(MonoMethod* method, int parameterCount, int flags)
{
    const bool isStatic = !IsScriptingMethodInstance(FromMono(method));
    if ((flags & kScriptingMethodRefuseStatic) && isStatic)
        return false;
    if ((flags & kScriptingMethodRefuseInstance) && !isStatic)
        return false;
    if ((flags & kScriptingMethodRefuseParameters) && parameterCount > 0)
        return false;
    return true;
}

bool HasAttribute(MonoCustomAttrInfo* attributes, ScriptingClassPtr attributeClass)
{
    if (attributes == nullptr)
        return false;
    const bool found = mono_custom_attrs_has_attr(attributes, ToMono(attributeClass)) != 0;
    mono_custom_attrs_free(attributes);
    return found;
}

// Generated code addresses array elements at a fixed offset; a runtime with another layout would
// corrupt every array it touches, so it is checked once at start.
void VerifyArrayLayout()
{
    MonoArray* probe = mono_array_new(s_RootDomain, mono_get_byte_class(), 1);
    const int headerSize = GetScriptingArrayHeaderSizeFromRuntime(FromMono(probe));
    if (headerSize != kScriptingArrayHeaderSize)
        ErrorString(Format("The managed runtime's array header is %d bytes; the engine needs %d", headerSize,
                           kScriptingArrayHeaderSize));
    // Fields of objects are reached at fixed offsets after the header, by generated code as by
    // the wrapper binding.
    if (static_cast<int>(sizeof(MonoObject)) != kScriptingObjectHeaderSize)
        ErrorString(Format("The managed runtime's object header is %d bytes; the engine needs %d",
                           static_cast<int>(sizeof(MonoObject)), kScriptingObjectHeaderSize));
}

// Mono's own assemblies and configuration come from the system installation: the directories the
// Debian build was configured with (MONO_PATH and MONO_CFG_DIR still apply).
void LocateSystemRuntime(const char* configDirectory)
{
    mono_set_dirs(nullptr, nullptr);
    const std::string corlib = std::string(mono_assembly_getrootdir()) + "/mono/4.5/mscorlib.dll";
    if (!FileExists(corlib))
        ErrorString(Format("The managed class library is missing: '%s' does not exist", corlib.c_str()));

    // Only the system configuration file: the per-user one would make the engine depend on $HOME.
    const std::string systemConfig = std::string(mono_get_config_dir()) + "/mono/config";
    if (FileExists(systemConfig))
        mono_config_parse(systemConfig.c_str());
    // The app may ship its own library mappings next to its assemblies.
    if (configDirectory != nullptr && configDirectory[0] != '\0')
    {
        const std::string appConfig = std::string(configDirectory) + "/config";
        if (FileExists(appConfig))
            mono_config_parse(appConfig.c_str());
    }
}

// Never destroyed: the runtime's threads may still make vtables while static objects are
// destroyed at exit.
MonoProfiler* s_VTableRecord = nullptr;

void RecordLoadedVTable(MonoProfiler* record, MonoVTable* vtable)
{
    MutexGuard guard(record->mutex);
    record->vtables.push_back(vtable);
}

bool s_CountAllocations = false;
std::atomic<uint64_t> s_AllocationCount{0};

void CountAllocation(MonoProfiler*, MonoObject*)
{
    s_AllocationCount.fetch_add(1, std::memory_order_relaxed);
}

void InstallVTableRecord()
{
    s_VTableRecord = ORLEN_NEW(MonoProfiler, kMemMono)();
    MonoProfilerHandle handle = mono_profiler_create(s_VTableRecord);
    mono_profiler_set_vtable_loaded_callback(handle, &RecordLoadedVTable);
    if (s_CountAllocations && mono_profiler_enable_allocations())
        mono_profiler_set_gc_allocation_callback(handle, &CountAllocation);
}
} // namespace

// --- Runtime start and stop ------------------------------------------------------------------

bool InitializeScriptingRuntime(const char* configDirectory, const char* dataDirectory, int argumentCount,
                                const char* const* argumentVector)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (s_State != RuntimeState::kNotStarted)
    {
        ErrorString("InitializeScriptingRuntime: the managed runtime can be started only once per process");
        return true;
    }

    RegisterInternalCallList();
    // Unhandled-exception policy 0 means the runtime's default, which Mono already has.
    s_DataDirectory = dataDirectory != nullptr ? dataDirectory : "";
    LocateSystemRuntime(configDirectory);

    // Before the runtime exists, so that the class library's vtables are seen too.
    InstallVTableRecord();

    // Threads are stopped for collection by signals, the way the Boehm collector was built for.
    // The cooperative transitions of the hybrid mode expect every embedding call to announce
    // itself, which the collection entry point does not, so a native-side collection would abort.
    setenv("MONO_THREADS_SUSPEND", "preemptive", /*overwrite*/ 0);
    // Scripts' heaps are small: one marking thread instead of one per core (the collector's default
    // of seven here), which start-up would otherwise create and park.
    setenv("GC_MARKERS", "1", /*overwrite*/ 0);
    s_RootDomain = mono_jit_init_version(kRootDomainName, kRuntimeVersion);
    if (s_RootDomain == nullptr)
        return true;
    s_State = RuntimeState::kRunning;

    mono_runtime_set_main_args(argumentCount, const_cast<char**>(argumentVector));
    for (size_t i = 0; i < GetInternalCallCount(); ++i)
        mono_add_internal_call(GetInternalCallName(i), GetInternalCallFunction(i));
    VerifyArrayLayout();
    // The services the lower layers reach the managed side through are installed by whoever
    // started the runtime (the player's composition), once it runs.
    return true;
}

void ShutdownScriptingRuntime()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (s_State != RuntimeState::kRunning)
        return;
    // Neither the log hook that appends managed stack traces nor any service over the managed side
    // may run once the runtime is gone, whoever installed it.
    SetLogPreprocessHook(nullptr);
    RemoveManagedLogCallback();
    RemoveAssetBundleScripting();
    RemovePreloadThreadScripting();
    RemoveBehaviourScriptingServices();
    RemoveManagedUnloadScripting();
    RemoveScriptingWrapperHooks();
    // No managed code runs from here on: every entry above checks the state. The runtime's own
    // clean-up (mono_jit_cleanup) is left out: the Boehm build counts its finalizer thread into the
    // threads it waits for at clean-up and never out again, so it would stall every exit by its
    // two-second time-out. The process's exit reclaims what the runtime holds; its threads stay
    // parked until then.
    s_RootDomain = nullptr;
    s_State = RuntimeState::kShutDown;
}

bool EnableScriptingAllocationCounting()
{
    if (s_State != RuntimeState::kNotStarted)
        return false;
    s_CountAllocations = true;
    return true;
}

uint64_t GetScriptingAllocationCount()
{
    return s_AllocationCount.load(std::memory_order_relaxed);
}

bool IsScriptingRuntimeRunning()
{
    return s_State == RuntimeState::kRunning;
}

void RegisterScriptingInternalCall(const char* name, const void* function)
{
    RegisterInternalCall(name, function);
    if (s_State == RuntimeState::kRunning)
        mono_add_internal_call(name, function);
}

const void* ResolveScriptingInternalCall(const char* resolutionName)
{
    if (const void* function = FindInternalCall(resolutionName))
        return function;
    const char* parameters = std::strchr(resolutionName, '(');
    if (parameters == nullptr)
        return nullptr;
    const std::string registrationName(resolutionName, static_cast<size_t>(parameters - resolutionName));
    return FindInternalCall(registrationName.c_str());
}

// --- Domains, assemblies and images -------------------------------------------------------------

ScriptingDomainPtr GetScriptingDomain()
{
    return reinterpret_cast<ScriptingDomainPtr>(CurrentDomain());
}

const char* GetScriptingDomainName(ScriptingDomainPtr domain)
{
    return mono_domain_get_friendly_name(ToMono(domain));
}

ScriptingImagePtr GetScriptingCorlibImage()
{
    return FromMono(mono_get_corlib());
}

ScriptingImagePtr OpenScriptingAssemblyImage(ScriptingDomainPtr domain, const char* fileName)
{
    if (fileName == nullptr || fileName[0] == '\0')
        return nullptr;
    std::string path = fileName;
    if (fileName[0] != '/' && !s_DataDirectory.empty())
        path = s_DataDirectory + "/" + fileName;
    // Mono prints its own complaint for a missing file; the caller decides whether one is an error.
    if (!FileExists(path))
        return nullptr;
    // The runtime stops the process on many damaged files: the layout is checked first, then the
    // runtime's own image open must succeed, for the assembly and for what it needs beside it.
    const AssemblyFileProblem found = CheckAssemblyFileWithReferences(path, &CheckImageOpens);
    if (!found.problem.empty())
    {
        if (found.path == path)
            ErrorString(Format("The assembly '%s' is damaged and is not loaded: %s.", path.c_str(), found.problem.c_str()));
        else
            ErrorString(Format("The assembly '%s' is not loaded: the assembly it needs, '%s', is damaged: %s.", path.c_str(),
                               found.path.c_str(), found.problem.c_str()));
        return nullptr;
    }
    MonoAssembly* assembly = mono_domain_assembly_open(ToMono(domain), path.c_str());
    return assembly != nullptr ? FromMono(mono_assembly_get_image(assembly)) : nullptr;
}

const char* GetScriptingImageName(ScriptingImagePtr image)
{
    return mono_image_get_name(ToMono(image));
}

void CollectScriptingImageClasses(ScriptingImagePtr image, std::vector<ScriptingClassPtr>& classes)
{
    const MonoTableInfo* table = mono_image_get_table_info(ToMono(image), MONO_TABLE_TYPEDEF);
    const int rows = table != nullptr ? mono_table_info_get_rows(table) : 0;
    // Row 1 is the module's pseudo class "<Module>".
    for (int row = 2; row <= rows; ++row)
        if (MonoClass* klass = mono_class_get(ToMono(image), MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row)))
            classes.push_back(FromMono(klass));
}

// --- Classes ----------------------------------------------------------------------------------

ScriptingClassPtr GetScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    return FromMono(mono_class_from_name(ToMono(image), nameSpace, name));
}

const char* GetScriptingClassName(ScriptingClassPtr klass) { return mono_class_get_name(ToMono(klass)); }
const char* GetScriptingClassNamespace(ScriptingClassPtr klass) { return mono_class_get_namespace(ToMono(klass)); }

const char* GetScriptingClassAssemblyName(ScriptingClassPtr klass)
{
    return mono_image_get_name(mono_class_get_image(ToMono(klass)));
}

ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass) { return FromMono(mono_class_get_parent(ToMono(klass))); }
ScriptingClassPtr GetScriptingClassDeclaringType(ScriptingClassPtr klass) { return FromMono(mono_class_get_nesting_type(ToMono(klass))); }
ScriptingImagePtr GetScriptingClassImage(ScriptingClassPtr klass) { return FromMono(mono_class_get_image(ToMono(klass))); }

bool IsScriptingClassSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return mono_class_is_subclass_of(ToMono(klass), ToMono(base), /*check_interfaces*/ 1) != 0;
}

bool IsScriptingClassEnum(ScriptingClassPtr klass) { return mono_class_is_enum(ToMono(klass)) != 0; }
bool IsScriptingClassValueType(ScriptingClassPtr klass) { return mono_class_is_valuetype(ToMono(klass)) != 0; }
bool IsScriptingClassAbstract(ScriptingClassPtr klass) { return (GetScriptingClassFlags(klass) & kScriptingClassAbstract) != 0; }
bool IsScriptingClassInterface(ScriptingClassPtr klass) { return (GetScriptingClassFlags(klass) & kScriptingClassInterface) != 0; }

bool IsScriptingClassGeneric(ScriptingClassPtr klass)
{
    MonoObject* type = ToMono(GetScriptingSystemTypeObject(klass));
    return ReadBooleanProperty(type, CorlibClass("System", "Type"), "IsGenericType");
}

int GetScriptingClassFlags(ScriptingClassPtr klass) { return static_cast<int>(mono_class_get_flags(ToMono(klass))); }
int GetScriptingClassInstanceSize(ScriptingClassPtr klass) { return mono_class_instance_size(ToMono(klass)); }
int GetScriptingClassArrayElementSize(ScriptingClassPtr klass) { return mono_class_array_element_size(ToMono(klass)); }
int GetScriptingArrayClassElementSize(ScriptingClassPtr arrayClass) { return mono_array_element_size(ToMono(arrayClass)); }
ScriptingTypePtr GetScriptingClassType(ScriptingClassPtr klass) { return FromMono(mono_class_get_type(ToMono(klass))); }
ScriptingTypePtr GetScriptingEnumBaseType(ScriptingClassPtr enumClass) { return FromMono(mono_class_enum_basetype(ToMono(enumClass))); }

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return HasAttribute(mono_custom_attrs_from_class(ToMono(klass)), attributeClass);
}

bool IsGenericListClass(ScriptingClassPtr klass)
{
    return std::strcmp(GetScriptingClassName(klass), "List`1") == 0 &&
           mono_class_get_image(ToMono(klass)) == mono_get_corlib();
}

ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass)
{
    if (!IsGenericListClass(klass))
        return nullptr;
    void* iterator = nullptr;
    mono_class_get_fields(ToMono(klass), &iterator);
    return FromMono(mono_class_get_fields(ToMono(klass), &iterator));
}

// --- Types ------------------------------------------------------------------------------------

ScriptingClassPtr GetScriptingClassFromType(ScriptingTypePtr type) { return FromMono(mono_class_from_mono_type(ToMono(type))); }

ScriptingClassPtr GetScriptingTypeClassOrElementClass(ScriptingTypePtr type)
{
    MonoClass* klass = mono_class_from_mono_type(ToMono(type));
    const int kind = mono_type_get_type(ToMono(type));
    if (kind == MONO_TYPE_SZARRAY || kind == MONO_TYPE_ARRAY)
        return FromMono(mono_class_get_element_class(klass));
    return FromMono(klass);
}

int GetScriptingTypeKind(ScriptingTypePtr type) { return mono_type_get_type(ToMono(type)); }
char* GetScriptingTypeName(ScriptingTypePtr type) { return mono_type_get_name(ToMono(type)); }
void FreeScriptingTypeName(char* name) { mono_free(name); }

ScriptingObjectPtr GetScriptingSystemTypeObject(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return FromMono(reinterpret_cast<MonoObject*>(mono_type_get_object(CurrentDomain(), mono_class_get_type(ToMono(klass)))));
}

ScriptingClassPtr GetScriptingClassFromSystemType(ScriptingObjectPtr systemType)
{
    if (systemType == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(ToMono(systemType)));
    return type != nullptr ? FromMono(mono_class_from_mono_type(type)) : nullptr;
}

// --- Methods ----------------------------------------------------------------------------------

ScriptingMethod FindScriptingMethod(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    return FindScriptingMethodWithFlags(klass, name, parameterCount, 0);
}

ScriptingMethod FindScriptingMethodWithFlags(ScriptingClassPtr klass, const char* name, int parameterCount, int flags)
{
    for (MonoClass* current = ToMono(klass); current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            if (std::strcmp(mono_method_get_name(method), name) != 0)
                continue;
            MonoMethodSignature* signature = mono_method_signature(method);
            if (signature == nullptr)
                continue; // a signature naming a type that does not load: never callable
            const int count = static_cast<int>(mono_signature_get_param_count(signature));
            if (parameterCount != -1 && parameterCount != count)
                continue;
            if (IsOpenGenericMethod(method))
                continue;
            if (!PassesSearchFlags(method, count, flags))
                continue;
            return MakeScriptingMethod(FromMono(method));
        }
        if (flags & kScriptingMethodThisClassOnly)
            break;
    }
    return ScriptingMethod{};
}

ScriptingMethod FindScriptingMethodInHierarchy(ScriptingClassPtr klass, const char* name, int flags)
{
    return FindScriptingMethodWithFlags(klass, name, -1, flags);
}

void CollectScriptingClassMethods(ScriptingClassPtr klass, std::vector<ScriptingMethod>& methods)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(ToMono(klass), &iterator))
        methods.push_back(MakeScriptingMethod(FromMono(method)));
}

const char* GetScriptingMethodName(ScriptingMethodHandle method) { return mono_method_get_name(ToMono(method)); }

int GetScriptingMethodParamCount(ScriptingMethodHandle method)
{
    return static_cast<int>(mono_signature_get_param_count(mono_method_signature(ToMono(method))));
}

ScriptingTypePtr GetScriptingMethodParamType(ScriptingMethodHandle method, int index)
{
    MonoMethodSignature* signature = mono_method_signature(ToMono(method));
    void* iterator = nullptr;
    MonoType* type = nullptr;
    for (int i = 0; i <= index; ++i)
        if ((type = mono_signature_get_params(signature, &iterator)) == nullptr)
            return nullptr;
    return FromMono(type);
}

ScriptingTypePtr GetScriptingMethodReturnType(ScriptingMethodHandle method)
{
    return FromMono(mono_signature_get_return_type(mono_method_signature(ToMono(method))));
}

ScriptingClassPtr GetScriptingMethodClass(ScriptingMethodHandle method) { return FromMono(mono_method_get_class(ToMono(method))); }

bool IsScriptingMethodInstance(ScriptingMethodHandle method)
{
    uint32_t implementationFlags = 0;
    return (mono_method_get_flags(ToMono(method), &implementationFlags) & MONO_METHOD_ATTR_STATIC) == 0;
}

bool IsScriptingMethodGeneric(ScriptingMethodHandle method)
{
    if (!MethodDefinitionHasGenericParameters(ToMono(method)))
        return false;
    MonoObject* info = reinterpret_cast<MonoObject*>(mono_method_get_object(CurrentDomain(), ToMono(method), nullptr));
    return ReadBooleanProperty(info, CorlibClass("System.Reflection", "MethodBase"), "IsGenericMethod");
}

bool IsScriptingMethodInflated(ScriptingMethodHandle method)
{
    if (!MethodDefinitionHasGenericParameters(ToMono(method)))
        return false;
    MonoObject* info = reinterpret_cast<MonoObject*>(mono_method_get_object(CurrentDomain(), ToMono(method), nullptr));
    MonoClass* methodBase = CorlibClass("System.Reflection", "MethodBase");
    return ReadBooleanProperty(info, methodBase, "IsGenericMethod") &&
           !ReadBooleanProperty(info, methodBase, "IsGenericMethodDefinition");
}

bool ScriptingMethodHasAttribute(ScriptingMethodHandle method, ScriptingClassPtr attributeClass)
{
    return HasAttribute(mono_custom_attrs_from_method(ToMono(method)), attributeClass);
}

bool IsScriptingMethodInternalCall(ScriptingMethodHandle method)
{
    uint32_t implementationFlags = 0;
    mono_method_get_flags(ToMono(method), &implementationFlags);
    return (implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0;
}

std::string GetScriptingMethodResolutionName(ScriptingMethodHandle method)
{
    MonoClass* klass = mono_method_get_class(ToMono(method));
    std::string className = mono_class_get_name(klass);
    MonoClass* outermost = klass;
    for (MonoClass* outer = mono_class_get_nesting_type(klass); outer != nullptr; outer = mono_class_get_nesting_type(outer))
    {
        className = std::string(mono_class_get_name(outer)) + "/" + className;
        outermost = outer;
    }
    std::string name = mono_class_get_namespace(outermost);
    if (!name.empty())
        name += ".";
    name += className;
    name += "::";
    name += mono_method_get_name(ToMono(method));
    name += "(";
    MonoMethodSignature* signature = mono_method_signature(ToMono(method));
    void* iterator = nullptr;
    bool first = true;
    while (MonoType* type = signature != nullptr ? mono_signature_get_params(signature, &iterator) : nullptr)
    {
        if (!first)
            name += ",";
        first = false;
        // The reflection form: "System.Int32&" for a by-reference parameter, "System.Int32[]" for an array.
        char* typeName = mono_type_get_name(type);
        name += typeName;
        mono_free(typeName);
    }
    name += ")";
    return name;
}

ScriptingMethod GetScriptingVirtualMethod(ScriptingObjectPtr object, ScriptingMethodHandle method)
{
    return MakeScriptingMethod(FromMono(mono_object_get_virtual_method(ToMono(object), ToMono(method))));
}

// --- Fields -----------------------------------------------------------------------------------

void CollectScriptingClassFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields)
{
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(ToMono(klass), &iterator))
        fields.push_back(FromMono(field));
}

ScriptingFieldPtr GetScriptingFieldFromName(ScriptingClassPtr klass, const char* name)
{
    for (MonoClass* current = ToMono(klass); current != nullptr; current = mono_class_get_parent(current))
        if (MonoClassField* field = mono_class_get_field_from_name(current, name))
            return FromMono(field);
    return nullptr;
}

const char* GetScriptingFieldName(ScriptingFieldPtr field) { return mono_field_get_name(ToMono(field)); }
ScriptingTypePtr GetScriptingFieldType(ScriptingFieldPtr field) { return FromMono(mono_field_get_type(ToMono(field))); }
int GetScriptingFieldFlags(ScriptingFieldPtr field) { return static_cast<int>(mono_field_get_flags(ToMono(field))); }
ScriptingClassPtr GetScriptingFieldParent(ScriptingFieldPtr field) { return FromMono(mono_field_get_parent(ToMono(field))); }
int GetScriptingFieldOffset(ScriptingFieldPtr field) { return static_cast<int>(mono_field_get_offset(ToMono(field))); }

bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    return HasAttribute(mono_custom_attrs_from_field(mono_field_get_parent(ToMono(field)), ToMono(field)), attributeClass);
}

std::string FormatUnsupportedEnumFieldMessage(ScriptingFieldPtr field)
{
    char* typeName = GetScriptingTypeName(GetScriptingFieldType(field));
    std::string message = Format("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName,
                                 GetScriptingFieldName(field), GetScriptingClassName(GetScriptingFieldParent(field)));
    FreeScriptingTypeName(typeName);
    return message;
}

// --- Objects ----------------------------------------------------------------------------------

ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass)
{
    return FromMono(mono_object_new(CurrentDomain(), ToMono(klass)));
}

ScriptingObjectPtr NewScriptingObjectOrNull(ScriptingClassPtr klass)
{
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
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    RunScriptingObjectInit(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

void* GetScriptingObjectUnboxedData(ScriptingObjectPtr boxed) { return mono_object_unbox(ToMono(boxed)); }

ScriptingObjectPtr BoxScriptingValue(ScriptingClassPtr valueClass, const void* value)
{
    return FromMono(mono_value_box(CurrentDomain(), ToMono(valueClass), const_cast<void*>(value)));
}

// --- Strings ----------------------------------------------------------------------------------

ScriptingStringPtr NewScriptingString(const char* utf8)
{
    return NewScriptingStringFromBytes(utf8, utf8 != nullptr ? static_cast<int>(std::strlen(utf8)) : 0);
}

ScriptingStringPtr NewScriptingStringFromBytes(const char* utf8, int byteCount)
{
    if (utf8 == nullptr || byteCount <= 0)
        return NewScriptingStringFromUTF16(nullptr, 0);
    // A UTF-8 sequence never yields more UTF-16 units than it has bytes.
    constexpr int kStackUnits = 256;
    uint16_t stackUnits[kStackUnits];
    uint16_t* units = byteCount <= kStackUnits ? stackUnits
                                               : static_cast<uint16_t*>(ORLEN_MALLOC(kMemString, sizeof(uint16_t) * byteCount));
    int unitCount = 0;
    if (!UTF8ToUTF16(utf8, byteCount, units, &unitCount))
        unitCount = 0; // ill-formed text becomes the empty string, as in the other direction
    ScriptingStringPtr string = NewScriptingStringFromUTF16(units, unitCount);
    if (units != stackUnits)
        ORLEN_FREE(kMemString, units);
    return string;
}

ScriptingStringPtr NewScriptingStringFromUTF16(const uint16_t* units, int unitCount)
{
    static const mono_unichar2 kNoUnits[1] = {0};
    return FromMono(mono_string_new_utf16(CurrentDomain(), units != nullptr ? units : kNoUnits, unitCount));
}

const uint16_t* GetScriptingStringChars(ScriptingStringPtr string) { return mono_string_chars(ToMono(string)); }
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
    return FromMono(mono_array_new(CurrentDomain(), ToMono(elementClass), static_cast<uintptr_t>(length)));
}

ScriptingArrayPtr NewScriptingArray(ScriptingClassPtr elementClass, int elementSize, int length)
{
    DebugAssert(elementSize == GetScriptingClassArrayElementSize(elementClass));
    return NewScriptingArray(elementClass, length);
}

ScriptingClassPtr GetScriptingArrayClass(ScriptingClassPtr elementClass, int rank)
{
    return FromMono(mono_array_class_get(ToMono(elementClass), static_cast<uint32_t>(rank)));
}

int GetScriptingArrayLength(ScriptingArrayPtr array)
{
    return array != nullptr ? GetScriptingArrayLengthRaw(array) : 0;
}

int GetScriptingArrayLengthRaw(ScriptingArrayPtr array) { return static_cast<int>(mono_array_length(ToMono(array))); }

void SetScriptingArrayObjectElement(ScriptingArrayPtr array, int index, ScriptingObjectPtr value)
{
    mono_gc_wbarrier_set_arrayref(ToMono(array), GetScriptingArrayObjectElementPtr(array, index), ToMono(value));
}

void SetScriptingArrayStringElement(ScriptingArrayPtr array, int index, ScriptingStringPtr value)
{
    SetScriptingArrayObjectElement(array, index, value);
}

int GetScriptingArrayHeaderSizeFromRuntime(ScriptingArrayPtr array)
{
    char* first = mono_array_addr_with_size(ToMono(array), 1, 0);
    return static_cast<int>(first - reinterpret_cast<char*>(array));
}

// --- Garbage collector ----------------------------------------------------------------------

ScriptingGCHandle NewScriptingGCHandle(ScriptingObjectPtr object) { return mono_gchandle_new(ToMono(object), /*pinned*/ 1); }
void FreeScriptingGCHandle(ScriptingGCHandle handle) { mono_gchandle_free(handle); }
ScriptingObjectPtr GetScriptingGCHandleTarget(ScriptingGCHandle handle) { return FromMono(mono_gchandle_get_target(handle)); }
void CollectScriptingGarbage() { mono_gc_collect(mono_gc_max_generation()); }

// --- Reachability pass ------------------------------------------------------------------------

namespace
{
// Field offsets count from the start of a boxed instance; a value stored inline (in a field, an
// array element or a copied static) starts this much later.
constexpr uint32_t kLivenessObjectHeaderSize = sizeof(MonoObject);

enum class LivenessClassKind : uint8_t
{
    kNoReferences,
    kFields,         // references at the offsets of the class's range
    kReferenceArray, // every element is a reference
    kValueArray,     // every element is a value with references at the range's offsets
};

// How an instance of one class is followed, worked out once per pass.
struct LivenessClassInfo
{
    LivenessClassKind kind = LivenessClassKind::kNoReferences;
    // The filter class or one derived from it.
    bool reported = false;
    // Offsets of the references of an instance (of the element class for value arrays), counted
    // from the start of a boxed instance, as a range of the pass's offset pool.
    uint32_t firstOffset = 0;
    uint32_t offsetCount = 0;
    int elementSize = 0;
};

template<class Key, class Value>
using LivenessMap = google::dense_hash_map<Key, Value, std::hash<Key>, std::equal_to<Key>,
                                           DenseHashAllocator<std::pair<const Key, Value>, kMemGarbageCollector>>;
using LivenessSet = google::dense_hash_set<MonoObject*, std::hash<MonoObject*>, std::equal_to<MonoObject*>,
                                           DenseHashAllocator<MonoObject*, kMemGarbageCollector>>;
} // namespace

struct ScriptingLivenessCalculation
{
    MonoClass* filter = nullptr;
    ScriptingLivenessBatchCallback callback = nullptr;
    void* userData = nullptr;
    ScriptingLivenessHook onEnd = nullptr;
    size_t capacity = 1;
    dynamic_array<ScriptingObjectPtr> batch{kMemGarbageCollector};
    // Everything reached in this pass; reported objects are reached but never followed.
    LivenessSet reached;
    // Reached objects whose references are still to be followed (an explicit stack: managed
    // graphs such as long linked lists are deeper than the native stack).
    dynamic_array<MonoObject*> pending{kMemGarbageCollector};
    LivenessMap<MonoClass*, LivenessClassInfo> classes;
    dynamic_array<uint32_t> offsetPool{kMemGarbageCollector};
};

namespace
{
LivenessClassInfo DescribeLivenessClass(ScriptingLivenessCalculation& pass, MonoClass* klass);

// Appends the offsets of every reference an instance of the class holds, its base classes' fields
// and the fields of values it embeds included, each shifted by `base`.
void CollectLivenessReferenceOffsets(ScriptingLivenessCalculation& pass, MonoClass* klass, uint32_t base,
                                     dynamic_array<uint32_t>& offsets)
{
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
                continue;
            MonoType* type = mono_field_get_type(field);
            const uint32_t at = base + static_cast<uint32_t>(mono_field_get_offset(field));
            if (mono_type_is_reference(type))
            {
                offsets.push_back(at);
            }
            else if (mono_type_is_struct(type))
            {
                const LivenessClassInfo value = DescribeLivenessClass(pass, mono_class_from_mono_type(type));
                for (uint32_t i = 0; i < value.offsetCount; ++i)
                    offsets.push_back(at + pass.offsetPool[value.firstOffset + i] - kLivenessObjectHeaderSize);
            }
        }
    }
}

// By value: describing one class describes the value types it embeds first, which may move the
// table's entries.
LivenessClassInfo DescribeLivenessClass(ScriptingLivenessCalculation& pass, MonoClass* klass)
{
    auto found = pass.classes.find(klass);
    if (found != pass.classes.end())
        return found->second;

    LivenessClassInfo info;
    info.reported = pass.filter != nullptr && mono_class_is_subclass_of(klass, pass.filter, /*check_interfaces*/ 1) != 0;
    if (mono_class_get_rank(klass) > 0)
    {
        MonoClass* element = mono_class_get_element_class(klass);
        MonoType* elementType = mono_class_get_type(element);
        if (mono_type_is_reference(elementType))
        {
            info.kind = LivenessClassKind::kReferenceArray;
        }
        else if (mono_type_is_struct(elementType))
        {
            const LivenessClassInfo value = DescribeLivenessClass(pass, element);
            if (value.offsetCount != 0)
            {
                info.kind = LivenessClassKind::kValueArray;
                info.firstOffset = value.firstOffset;
                info.offsetCount = value.offsetCount;
                info.elementSize = mono_array_element_size(klass);
            }
        }
    }
    else if (klass != mono_get_string_class())
    {
        dynamic_array<uint32_t> offsets(kMemTempAlloc);
        CollectLivenessReferenceOffsets(pass, klass, 0, offsets);
        if (!offsets.empty())
        {
            info.kind = LivenessClassKind::kFields;
            info.firstOffset = static_cast<uint32_t>(pass.offsetPool.size());
            info.offsetCount = static_cast<uint32_t>(offsets.size());
            for (uint32_t offset : offsets)
                pass.offsetPool.push_back(offset);
        }
    }
    pass.classes[klass] = info;
    return info;
}

void FlushLivenessBatch(ScriptingLivenessCalculation& pass)
{
    if (pass.batch.empty())
        return;
    pass.callback(pass.batch.data(), static_cast<int>(pass.batch.size()), pass.userData);
    pass.batch.clear();
}

void FollowLivenessReference(ScriptingLivenessCalculation& pass, MonoObject* object)
{
    if (object == nullptr || !pass.reached.insert(object).second)
        return;
    const LivenessClassInfo info = DescribeLivenessClass(pass, mono_object_get_class(object));
    if (info.reported)
    {
        pass.batch.push_back(FromMono(object));
        if (pass.batch.size() >= pass.capacity)
            FlushLivenessBatch(pass);
    }
    else if (info.kind != LivenessClassKind::kNoReferences)
    {
        pass.pending.push_back(object);
    }
}

// The references of a value stored inline at `value`, laid out as the class's boxed instances.
void FollowLivenessValue(ScriptingLivenessCalculation& pass, const char* value, uint32_t firstOffset, uint32_t offsetCount)
{
    for (uint32_t i = 0; i < offsetCount; ++i)
    {
        MonoObject* reference = nullptr;
        std::memcpy(&reference, value + pass.offsetPool[firstOffset + i] - kLivenessObjectHeaderSize, sizeof(reference));
        FollowLivenessReference(pass, reference);
    }
}

void FollowLivenessReferencesOf(ScriptingLivenessCalculation& pass, MonoObject* object)
{
    const LivenessClassInfo info = DescribeLivenessClass(pass, mono_object_get_class(object));
    switch (info.kind)
    {
    case LivenessClassKind::kNoReferences:
        break;
    case LivenessClassKind::kFields:
        FollowLivenessValue(pass, reinterpret_cast<const char*>(object) + kLivenessObjectHeaderSize, info.firstOffset,
                            info.offsetCount);
        break;
    case LivenessClassKind::kReferenceArray:
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(object);
        const uintptr_t length = mono_array_length(array);
        for (uintptr_t i = 0; i < length; ++i)
            FollowLivenessReference(pass, *reinterpret_cast<MonoObject**>(mono_array_addr_with_size(array, sizeof(MonoObject*), i)));
        break;
    }
    case LivenessClassKind::kValueArray:
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(object);
        const uintptr_t length = mono_array_length(array);
        const char* elements = mono_array_addr_with_size(array, info.elementSize, 0);
        for (uintptr_t i = 0; i < length; ++i)
            FollowLivenessValue(pass, elements + i * static_cast<uintptr_t>(info.elementSize), info.firstOffset, info.offsetCount);
        break;
    }
    }
}

void DrainLivenessPending(ScriptingLivenessCalculation& pass)
{
    while (!pass.pending.empty())
    {
        MonoObject* object = pass.pending.back();
        pass.pending.pop_back();
        FollowLivenessReferencesOf(pass, object);
    }
    FlushLivenessBatch(pass);
}

// The static fields of one loaded class. Constants have no storage, and reading one would make a
// managed string.
void FollowLivenessStatics(ScriptingLivenessCalculation& pass, MonoVTable* vtable, dynamic_array<char>& value)
{
    MonoClass* klass = mono_vtable_class(vtable);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        const uint32_t flags = mono_field_get_flags(field);
        if ((flags & MONO_FIELD_ATTR_STATIC) == 0 || (flags & MONO_FIELD_ATTR_LITERAL) != 0)
            continue;
        MonoType* type = mono_field_get_type(field);
        if (mono_type_is_reference(type))
        {
            MonoObject* reference = nullptr;
            mono_field_static_get_value(vtable, field, &reference);
            FollowLivenessReference(pass, reference);
        }
        else if (mono_type_is_struct(type))
        {
            MonoClass* valueClass = mono_class_from_mono_type(type);
            const LivenessClassInfo info = DescribeLivenessClass(pass, valueClass);
            if (info.offsetCount == 0)
                continue;
            value.resize_uninitialized(static_cast<size_t>(mono_class_value_size(valueClass, nullptr)));
            mono_field_static_get_value(vtable, field, value.data());
            FollowLivenessValue(pass, value.data(), info.firstOffset, info.offsetCount);
        }
    }
}
} // namespace

ScriptingLivenessCalculation* BeginScriptingLivenessCalculation(ScriptingClassPtr filterClass, int capacity,
                                                                ScriptingLivenessBatchCallback callback, void* userData,
                                                                ScriptingLivenessHook onBegin, ScriptingLivenessHook onEnd)
{
    ScriptingLivenessCalculation* pass = ORLEN_NEW(ScriptingLivenessCalculation, kMemGarbageCollector)();
    pass->filter = ToMono(filterClass);
    pass->callback = callback;
    pass->userData = userData;
    pass->onEnd = onEnd;
    pass->capacity = capacity > 1 ? static_cast<size_t>(capacity) : 1;
    pass->reached.set_empty_key(nullptr);
    pass->classes.set_empty_key(nullptr);
    if (onBegin != nullptr)
        onBegin(userData);
    return pass;
}

void CalculateScriptingLivenessFromStatics(ScriptingLivenessCalculation* pass)
{
    if (pass->filter == nullptr)
        return;
    // A copy: following references takes no lock, and another thread may make vtables meanwhile.
    dynamic_array<MonoVTable*> vtables(kMemTempAlloc);
    {
        MutexGuard guard(s_VTableRecord->mutex);
        vtables.assign(s_VTableRecord->vtables.begin(), s_VTableRecord->vtables.end());
    }
    dynamic_array<char> value(kMemTempAlloc);
    for (MonoVTable* vtable : vtables)
        FollowLivenessStatics(*pass, vtable, value);
    DrainLivenessPending(*pass);
}

void CalculateScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessCalculation* pass)
{
    if (pass->filter == nullptr || root == nullptr)
        return;
    pass->reached.insert(ToMono(root));
    FollowLivenessReferencesOf(*pass, ToMono(root));
    DrainLivenessPending(*pass);
}

void EndScriptingLivenessCalculation(ScriptingLivenessCalculation* pass)
{
    FlushLivenessBatch(*pass);
    if (pass->onEnd != nullptr)
        pass->onEnd(pass->userData);
    ORLEN_DELETE(pass, kMemGarbageCollector);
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
    if (parameterCount != arguments.argumentCount)
        return NewArgumentException(Format("Parameter count mismatch: %d arguments for %d parameters", arguments.argumentCount,
                                           parameterCount));
    void* iterator = nullptr;
    for (int i = 0; i < parameterCount; ++i)
    {
        MonoType* parameterType = mono_signature_get_params(signature, &iterator);
        MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
        MonoObject* argument = static_cast<MonoObject*>(arguments.argumentPointers[i]);
        const bool valueParameter = mono_class_is_valuetype(parameterClass) && !mono_type_is_byref(parameterType);
        if (argument == nullptr ? !valueParameter : mono_object_isinst(argument, parameterClass) != nullptr)
            continue;
        char* wanted = mono_type_get_name(parameterType);
        const std::string message =
            Format("Object of type '%s' cannot be converted to type '%s'.",
                   argument != nullptr ? mono_class_get_name(mono_object_get_class(argument)) : "null", wanted);
        mono_free(wanted);
        return NewArgumentException(message);
    }
    return nullptr;
}
} // namespace

ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethod method, ScriptingObjectPtr target, ScriptingArguments& arguments,
                                         ScriptingExceptionPtr* exceptionOut, int options)
{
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
    return exception != nullptr ? nullptr : FromMono(result);
}

ScriptingObjectPtr InvokeScriptingMethodNoConvert(ScriptingMethod method, ScriptingObjectPtr target,
                                                  ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut)
{
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(ToMono(method.method), ToMono(target), arguments.argumentPointers, &exception);
    *exceptionOut = FromMono(exception);
    return exception != nullptr ? nullptr : FromMono(result);
}

ScriptingExceptionPtr CreateScriptingException(ScriptingImagePtr image, const char* nameSpace, const char* name,
                                               const char* message)
{
    return FromMono(reinterpret_cast<MonoObject*>(mono_exception_from_name_msg(ToMono(image), nameSpace, name, message)));
}

void RaiseScriptingException(ScriptingExceptionPtr exception)
{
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
    MonoObject* message = mono_runtime_invoke(mono_object_get_virtual_method(ToMono(exception), getter), ToMono(exception),
                                              nullptr, &nested);
    return nested == nullptr ? ScriptingStringToUtf8(FromMono(reinterpret_cast<MonoString*>(message))) : std::string();
}

// --- Threads ----------------------------------------------------------------------------------

ScriptingThreadPtr GetCurrentScriptingThread()
{
    // A thread that is not attached has no current domain; Mono's own query would assert there.
    if (s_State != RuntimeState::kRunning || mono_domain_get() == nullptr)
        return nullptr;
    return reinterpret_cast<ScriptingThreadPtr>(mono_thread_current());
}

ScriptingThreadPtr AttachScriptingThread(ScriptingDomainPtr domain)
{
    return reinterpret_cast<ScriptingThreadPtr>(mono_thread_attach(ToMono(domain)));
}

void DetachScriptingThread(ScriptingThreadPtr thread)
{
    mono_thread_detach(ToMono(thread));
}
