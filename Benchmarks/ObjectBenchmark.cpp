// Object model look-ups: resolving an object reference (PPtr) against a bare sparsehash probe and a
// standard unordered_map, and the derived-from cast against dynamic_cast, on the same objects in
// the same run. PPtr resolution probes the lock-free instance-ID map, whose readers check a
// sequence counter; the bare-map figure shows what that check costs.
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include <bitset>
#include <cstdint>
#include <sparsehash/dense_hash_map>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kObjectCount = 20000;

using InstanceIDToObjectMap = google::dense_hash_map<int, Object*, InstanceIDHash>;
// Concrete classes of several branches: transforms, game objects, behaviours, renderers, assets.
constexpr int kMixedClassIDs[] = {kClassTransform,    kClassRectTransform,  kClassGameObject, kClassCamera,
                                  kClassMeshRenderer, kClassSpriteRenderer, kClassTexture2D,  kClassMaterial,
                                  kClassMonoBehaviour, kClassMeshFilter};

struct ObjectSet
{
    std::vector<Object*> objects;
    std::vector<int> lookupOrder; // instance IDs in a scattered order
    InstanceIDToObjectMap denseMap;
    std::unordered_map<int, Object*> unorderedMap;

    // The peer map is sized as the instance-ID map is (131072 buckets), so both probe tables of
    // the same footprint.
    ObjectSet() : denseMap(kInstanceIDMapInitialBuckets / 2 - 1)
    {
        EnsureObjectModelTestEnvironment();

        denseMap.set_empty_key(kInstanceIDMapEmptyKey);
        denseMap.set_deleted_key(kInstanceIDMapDeletedKey);
        for (int i = 0; i < kObjectCount; ++i)
        {
            Object* object = CreateObjectOfClass(kMixedClassIDs[i % std::size(kMixedClassIDs)], 0, kMemBaseObject, kCreateObjectDefault);
            objects.push_back(object);
            denseMap[object->GetInstanceID()] = object;
            unorderedMap[object->GetInstanceID()] = object;
        }
        uint32_t state = 0x2545F491u;
        for (int i = 0; i < kObjectCount; ++i)
        {
            state = state * 1664525u + 1013904223u;
            lookupOrder.push_back(objects[state % kObjectCount]->GetInstanceID());
        }
    }
};

ObjectSet& Objects()
{
    static ObjectSet set;
    return set;
}

// The loop every figure shares: one look-up per iteration, cycling through the items, with the
// result kept alive so the look-up cannot be dropped.
template <class Item, class LookUp>
void CycleThrough(benchmark::State& state, const std::vector<Item>& items, LookUp lookUp)
{
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(lookUp(items[next]));
        next = next + 1 == items.size() ? 0 : next + 1;
    }
}

template <class Map>
Object* FindInMap(const Map& map, int instanceID)
{
    auto found = map.find(instanceID);
    return found == map.end() ? nullptr : found->second;
}

void PPtrResolve(benchmark::State& state)
{
    CycleThrough(state, Objects().lookupOrder, [](int instanceID) { return PPtr<Object>(instanceID).Resolve(); });
}

void DenseHashMapFind(benchmark::State& state)
{
    ObjectSet& set = Objects();
    CycleThrough(state, set.lookupOrder, [&](int instanceID) { return FindInMap(set.denseMap, instanceID); });
}

// A typed reference resolves and tests the class; the fair peer finds the object, reads its class
// word and tests it against a set of the classes derived from Component made beforehand (one bit,
// the cheapest form of the type test a hand-written typed look-up needs), giving null on a miss.
void TypedPPtrResolve(benchmark::State& state)
{
    CycleThrough(state, Objects().lookupOrder, [](int instanceID) { return PPtr<Component>(instanceID).Resolve(); });
}

void DenseHashMapFindAndClassTest(benchmark::State& state)
{
    ObjectSet& set = Objects();
    std::bitset<kClassIDCount> componentClasses;
    for (int classID = 0; classID < kClassIDCount; ++classID)
        componentClasses[size_t(classID)] = IsDerivedFromClassID(classID, kClassComponent);
    CycleThrough(state, set.lookupOrder, [&](int instanceID) -> Object* {
        Object* object = FindInMap(set.denseMap, instanceID);
        if (object == nullptr)
            return nullptr;
        const unsigned classID = unsigned(object->GetClassID());
        return classID < kClassIDCount && componentClasses[classID] ? object : nullptr;
    });
}

void UnorderedMapFind(benchmark::State& state)
{
    ObjectSet& set = Objects();
    CycleThrough(state, set.lookupOrder, [&](int instanceID) { return FindInMap(set.unorderedMap, instanceID); });
}

void DerivedFromCast(benchmark::State& state)
{
    CycleThrough(state, Objects().objects, [](Object* object) { return ObjectCast<Component>(object); });
}

void DynamicCast(benchmark::State& state)
{
    CycleThrough(state, Objects().objects, [](Object* object) { return dynamic_cast<Component*>(object); });
}
} // namespace

BENCHMARK(PPtrResolve)->Name("PPtrResolveVsDenseHashMap/Orlen");
BENCHMARK(DenseHashMapFind)->Name("PPtrResolveVsDenseHashMap/Peer:dense_hash_map::find");
BENCHMARK(TypedPPtrResolve)->Name("TypedPPtrResolve/Orlen");
BENCHMARK(DenseHashMapFindAndClassTest)->Name("TypedPPtrResolve/Peer:dense_hash_map::find+class test");
BENCHMARK(PPtrResolve)->Name("PPtrResolveVsUnorderedMap/Orlen");
BENCHMARK(UnorderedMapFind)->Name("PPtrResolveVsUnorderedMap/Peer:std::unordered_map::find");
BENCHMARK(DerivedFromCast)->Name("DerivedFromCast/Orlen");
BENCHMARK(DynamicCast)->Name("DerivedFromCast/Peer:dynamic_cast");

ORLEN_BENCHMARK_MAIN();
