#include "Runtime/Mono/Core/Backend/Mono/MonoBackend.h"
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <sparsehash/dense_hash_map>
#include <sparsehash/dense_hash_set>
#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

using namespace MonoBackend;

// A vtable's static storage, exported by the runtime's library beside its public functions.
extern "C" void* mono_vtable_get_static_field_data(MonoVTable* vtable);

// --- Garbage collector ----------------------------------------------------------------------

ScriptingGCHandle NewScriptingGCHandle(ScriptingObjectPtr object) { return mono_gchandle_new(ToMono(object), /*pinned*/ 1); }
void FreeScriptingGCHandle(ScriptingGCHandle handle) { mono_gchandle_free(handle); }
ScriptingObjectPtr GetScriptingGCHandleTarget(ScriptingGCHandle handle) { return FromMono(mono_gchandle_get_target(handle)); }
void CollectScriptingGarbage() { mono_gc_collect(mono_gc_max_generation()); }

ScriptingHeapSize GetScriptingHeapSize()
{
    ScriptingHeapSize size;
    if (gState != RuntimeState::kRunning)
        return size;
    size.heapBytes = mono_gc_get_heap_size();
    size.usedBytes = mono_gc_get_used_size();
    return size;
}

namespace
{
std::atomic<uint64_t> gFinalizerThreadPasses{0};

// The runtime's finalizer thread runs finalizers too, woken by every collection: returns once it
// has finished the pass it may be in (or one more, when it was idle), so that no finalizer still
// runs on it when the caller goes on. Gives up after a second (a runtime without that thread).
void WaitForFinalizerThreadPass()
{
    const uint64_t passes = gFinalizerThreadPasses.load(std::memory_order_acquire);
    mono_gc_finalize_notify();
    for (int waited = 0; waited < 1000 && gFinalizerThreadPasses.load(std::memory_order_acquire) == passes; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

void MonoBackend::CountFinalizerThreadPass(MonoProfiler*)
{
    gFinalizerThreadPasses.fetch_add(1, std::memory_order_acq_rel);
}

void FinalizeUnreachableScriptingObjects()
{
    // A finalizer can let go of more objects; a few rounds settle what a shutdown leaves.
    for (int round = 0; round < 4; ++round)
    {
        mono_gc_collect(mono_gc_max_generation());
        const bool ranSome = mono_gc_invoke_finalizers() != 0;
        WaitForFinalizerThreadPass();
        if (!ranSome && mono_gc_pending_finalizers() == 0)
            break;
    }
}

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

// Where a static field's value is. mono_field_static_get_value leaves a handle on the calling
// thread's handle stack at every call, which nothing outside managed code pops: the sweep of the
// unused assets, reading every static at each scene change, grew the main thread's stack by half a
// kilobyte a pass. Fields of the class's static storage are read there; a thread-static (a special
// static, whose storage is the thread's) is copied out through the runtime.
const void* StaticFieldValue(MonoVTable* vtable, MonoClassField* field, size_t size, dynamic_array<char>& value)
{
    constexpr uint32_t kSpecialStatic = ~uint32_t(0);
    const uint32_t offset = static_cast<uint32_t>(mono_field_get_offset(field));
    if (offset != kSpecialStatic)
        if (const char* storage = static_cast<const char*>(mono_vtable_get_static_field_data(vtable)))
            return storage + offset;
    value.resize_uninitialized(size);
    mono_field_static_get_value(vtable, field, value.data());
    return value.data();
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
            std::memcpy(&reference, StaticFieldValue(vtable, field, sizeof(reference), value), sizeof(reference));
            FollowLivenessReference(pass, reference);
        }
        else if (mono_type_is_struct(type))
        {
            MonoClass* valueClass = mono_class_from_mono_type(type);
            const LivenessClassInfo info = DescribeLivenessClass(pass, valueClass);
            if (info.offsetCount == 0)
                continue;
            const size_t size = static_cast<size_t>(mono_class_value_size(valueClass, nullptr));
            FollowLivenessValue(pass, static_cast<const char*>(StaticFieldValue(vtable, field, size, value)), info.firstOffset,
                                info.offsetCount);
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
        MutexGuard guard(gVTableRecord->mutex);
        vtables.assign(gVTableRecord->vtables.begin(), gVTableRecord->vtables.end());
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
