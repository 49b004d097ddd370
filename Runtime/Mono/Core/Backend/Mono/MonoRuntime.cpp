#include "Runtime/Mono/Core/Backend/Mono/MonoBackend.h"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/InternalCallTable.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Mono/Core/Backend/AssemblyFileCheck.h"
#include "Runtime/Mono/Core/Bindings/AssetBundleBindings.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ManagedLogCallback.h"
#include "Runtime/Mono/Core/MonoBehaviour/BehaviourScriptingServices.h"
#include "Runtime/Mono/Core/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/Core/ScriptObjects/PreloadThreadScripting.h"
#include "Runtime/Mono/Core/Unloading/ManagedUnloadScripting.h"

using namespace MonoBackend;

namespace MonoBackend
{
RuntimeState gState = RuntimeState::kNotStarted;
MonoDomain* gRootDomain = nullptr;
std::string gDataDirectory;
MonoProfiler* gVTableRecord = nullptr;

MonoDomain* CurrentDomain()
{
    MonoDomain* domain = mono_domain_get();
    return domain != nullptr ? domain : gRootDomain;
}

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

bool HasAttribute(MonoCustomAttrInfo* attributes, ScriptingClassPtr attributeClass)
{
    if (attributes == nullptr)
        return false;
    const bool found = mono_custom_attrs_has_attr(attributes, ToMono(attributeClass)) != 0;
    mono_custom_attrs_free(attributes);
    return found;
}
} // namespace MonoBackend

namespace
{
constexpr const char* kRootDomainName = "VEXCODE Root Domain";
// The class-library profile the Debian packages install (mono/4.5/mscorlib.dll).
constexpr const char* kRuntimeVersion = "v4.0.30319";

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

// What the code check found of each image (empty: its code holds). Images live as long as the
// runtime.
std::map<MonoImage*, std::string> s_CodeChecks;

// Generated code addresses array elements at a fixed offset; a runtime with another layout would
// corrupt every array it touches, so it is checked once at start.
void VerifyArrayLayout()
{
    MonoArray* probe = mono_array_new(gRootDomain, mono_get_byte_class(), 1);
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
    gVTableRecord = ORLEN_NEW(MonoProfiler, kMemMono)();
    MonoProfilerHandle handle = mono_profiler_create(gVTableRecord);
    mono_profiler_set_vtable_loaded_callback(handle, &RecordLoadedVTable);
    mono_profiler_set_gc_finalized_callback(handle, &CountFinalizerThreadPass);
    if (s_CountAllocations && mono_profiler_enable_allocations())
        mono_profiler_set_gc_allocation_callback(handle, &CountAllocation);
}
} // namespace

// --- Runtime start and stop ------------------------------------------------------------------

bool InitializeScriptingRuntime(const char* configDirectory, const char* dataDirectory, int argumentCount,
                                const char* const* argumentVector)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (gState != RuntimeState::kNotStarted)
    {
        ErrorString("InitializeScriptingRuntime: the managed runtime can be started only once per process");
        return true;
    }

    RegisterInternalCallList();
    // Unhandled-exception policy 0 means the runtime's default, which Mono already has.
    gDataDirectory = dataDirectory != nullptr ? dataDirectory : "";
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
#if defined(ORLEN_THREAD_SANITIZER)
    FindCollectorLock();
#endif
    gRootDomain = mono_jit_init_version(kRootDomainName, kRuntimeVersion);
    if (gRootDomain == nullptr)
        return true;
    gState = RuntimeState::kRunning;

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
    if (gState != RuntimeState::kRunning)
        return;
    // Finalizers free what script objects own natively (keyboard records, gradients); the runtime's
    // own clean-up below never runs them. What reachable objects own (the styles statics hold, the
    // handles of running coroutines) goes with the runtime.
#if defined(__SANITIZE_THREAD__)
    // Not under ThreadSanitizer: there the collector's stop-the-world signal can wait for ever on the
    // finalizer thread, whose delivery the sanitizer defers, and no leak check runs to free for.
#else
    FinalizeUnreachableScriptingObjects();
#endif
    ReleaseRecordsOfFinalisedHandles();
    ReleaseRemainingNativePeers();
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
    gRootDomain = nullptr;
    gState = RuntimeState::kShutDown;
}

bool EnableScriptingAllocationCounting()
{
    if (gState != RuntimeState::kNotStarted)
        return false;
    s_CountAllocations = true;
    return true;
}

uint64_t GetScriptingAllocationCount()
{
    return s_AllocationCount.load(std::memory_order_relaxed);
}

#if !defined(ORLEN_THREAD_SANITIZER) // that build starts threads its own way (ThreadSanitizerCollector.cpp)
const plat::ThreadFunctions* GetScriptingThreadFunctions()
{
    static const plat::ThreadFunctions functions{&GC_pthread_create, &GC_pthread_join};
    return &functions;
}
#endif

bool IsScriptingRuntimeRunning()
{
    return gState == RuntimeState::kRunning;
}

void RegisterScriptingInternalCall(const char* name, const void* function)
{
    RegisterInternalCall(name, function);
    if (gState == RuntimeState::kRunning)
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
    if (fileName[0] != '/' && !gDataDirectory.empty())
        path = gDataDirectory + "/" + fileName;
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

const char* GetScriptingImageFileName(ScriptingImagePtr image)
{
    return mono_image_get_filename(ToMono(image));
}

std::vector<std::string> GetScriptingImageReferences(ScriptingImagePtr image)
{
    std::vector<std::string> names;
    const MonoTableInfo* table = mono_image_get_table_info(ToMono(image), MONO_TABLE_ASSEMBLYREF);
    const int rows = table != nullptr ? mono_table_info_get_rows(table) : 0;
    for (int row = 0; row < rows; ++row)
        names.emplace_back(mono_metadata_string_heap(ToMono(image), mono_metadata_decode_row_col(table, row, MONO_ASSEMBLYREF_NAME)));
    return names;
}

std::string CheckScriptingImageCode(ScriptingImagePtr image)
{
    MonoImage* monoImage = ToMono(image);
    auto checked = s_CodeChecks.find(monoImage);
    if (checked == s_CodeChecks.end())
        checked = s_CodeChecks.emplace(monoImage, CheckAssemblyCode(monoImage)).first;
    return checked->second;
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

// --- Threads ----------------------------------------------------------------------------------

ScriptingThreadPtr GetCurrentScriptingThread()
{
    // A thread that is not attached has no current domain; Mono's own query would assert there.
    if (gState != RuntimeState::kRunning || mono_domain_get() == nullptr)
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
