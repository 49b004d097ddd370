/*
 * Keeps the list of wheeled vehicles in the physics scene and advances them once per call of
 * UpdateVehicles. That call first writes each changed vehicle's index into the filter words of its
 * shapes and wheel rays, then grows the ray buffer if needed, casts the suspension rays and
 * updates the vehicles from the hits. The ray filter compares those indices so that a wheel does
 * not stand on its own car. All state is in one process-wide set of lists, which
 * CreateVehicleState must tie to a scene before any update can cast rays.
 */
#include "Runtime/Physics/Vehicles/VehicleManager.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/ProcessLifetime.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr uint32_t kInitialRaycastCapacity = 128;
// Added on each regrowth so that a few more wheels do not force another: 144 wheels give a
// capacity of 176.
constexpr uint32_t kSpareRaycasts = 32;
constexpr uint32_t kReservedVehicles = 256;
constexpr uint32_t kShapeBatch = 8;

// One block: the results, then the hits of the same count.
struct RaycastBuffer
{
    // Owns the memory; results and hits point into it and are not freed themselves.
    void* block = nullptr;
    physx::PxRaycastQueryResult* results = nullptr;
    physx::PxRaycastHit* hits = nullptr;
    uint32_t capacity = 0;
};

// A vehicle's index is its position in both vehicles and wheelResults, so the two must grow and
// empty together. dirty queues the indices whose filter words need writing, and dirtyBits has one
// bit per index to keep an index from being queued twice.
struct VehicleLists
{
    physx::PxScene* scene = nullptr;
    dynamic_array<physx::PxVehicleWheels*> vehicles{kMemPhysics};
    dynamic_array<physx::PxVehicleWheelQueryResult> wheelResults{kMemPhysics};
    dynamic_array<uint32_t> dirty{kMemPhysics};
    dynamic_array<uint32_t> dirtyBits{kMemPhysics};
    uint32_t totalWheels = 0;
    RaycastBuffer buffer;
    physx::PxBatchQuery* batch = nullptr;
    physx::PxVehicleDrivableSurfaceToTireFrictionPairs* friction = nullptr;
};

// Released with the scene, which may go among the exit handlers: the lists live as long as the
// process.
VehicleLists& gVehicleLists = ProcessLifetimeInstance<VehicleLists>();

// Overwrites the buffer and batch without releasing them, so FreeRaycastBuffer has to run first if
// either exists. The scene must be set before the call, as without one no batch query is made.
void AllocateRaycastBuffer(uint32_t capacity)
{
    const size_t resultBytes = sizeof(physx::PxRaycastQueryResult) * capacity;
    const size_t bytes = resultBytes + sizeof(physx::PxRaycastHit) * capacity;
    RaycastBuffer& buffer = gVehicleLists.buffer;
    buffer.block = ORLEN_MALLOC_ALIGNED(kMemPhysics, std::max<size_t>(bytes, 16), 16);
    buffer.results = static_cast<physx::PxRaycastQueryResult*>(buffer.block);
    buffer.hits = reinterpret_cast<physx::PxRaycastHit*>(static_cast<uint8_t*>(buffer.block) + resultBytes);
    std::uninitialized_default_construct_n(buffer.results, capacity);
    std::uninitialized_default_construct_n(buffer.hits, capacity);
    buffer.capacity = capacity;
    // Rays only: the two zeros leave no room for sweeps or overlaps.
    physx::PxBatchQueryDesc desc(capacity, 0, 0);
    desc.queryMemory.userRaycastResultBuffer = buffer.results;
    desc.queryMemory.userRaycastTouchBuffer = buffer.hits;
    // One touch per ray on average, as many as the block has hits.
    desc.queryMemory.raycastTouchBufferSize = capacity;
    desc.preFilterShader = &VehicleRaycastPreFilter;
    gVehicleLists.batch = gVehicleLists.scene != nullptr ? gVehicleLists.scene->createBatchQuery(desc) : nullptr;
}

void FreeRaycastBuffer()
{
    // The batch goes first because it holds pointers into the block freed below.
    if (gVehicleLists.batch != nullptr)
        gVehicleLists.batch->release();
    gVehicleLists.batch = nullptr;
    if (gVehicleLists.buffer.block != nullptr)
        ORLEN_FREE(kMemPhysics, gVehicleLists.buffer.block);
    gVehicleLists.buffer = RaycastBuffer();
}

void EnsureDirtyBits(uint32_t index)
{
    // Index 31 still fits in one word, while 32 needs two.
    const size_t words = index / 32 + 1;
    if (gVehicleLists.dirtyBits.size() < words)
        gVehicleLists.dirtyBits.resize_initialized(words, 0u);
}

// Puts the index plus one in the high half, so that zero there means no vehicle, and keeps the low
// half. Index 2 with a word of 0x0005 gives 0x00030005.
uint32_t WithVehicleIndex(uint32_t word2, uint32_t index) { return ((index + 1) << 16) | (word2 & 0xFFFFu); }

void RefreshVehicleWords(uint32_t index)
{
    physx::PxVehicleWheels* vehicle = gVehicleLists.vehicles[index];
    // A vehicle may have been removed after it was queued, or not be set up with an actor yet.
    if (vehicle == nullptr || vehicle->getRigidDynamicActor() == nullptr)
        return;
    physx::PxRigidDynamic& actor = *vehicle->getRigidDynamicActor();
    physx::PxShape* shapes[kShapeBatch];
    // Reads the shapes in batches to avoid an allocation: ten shapes come as eight from 0 and two
    // from 8.
    for (uint32_t start = 0; start < actor.getNbShapes(); start += kShapeBatch)
    {
        const uint32_t count = actor.getShapes(shapes, kShapeBatch, start);
        for (uint32_t i = 0; i < count; ++i)
        {
            physx::PxFilterData words = shapes[i]->getQueryFilterData();
            words.word2 = WithVehicleIndex(words.word2, index);
            shapes[i]->setQueryFilterData(words);
        }
    }
    // The wheels' rays get the same index as the shapes; the filter can recognise the car's own
    // shapes only when both sides carry it.
    physx::PxVehicleWheelsSimData& wheels = vehicle->mWheelsSimData;
    for (uint32_t w = 0; w < wheels.getNbWheels(); ++w)
    {
        physx::PxFilterData words = wheels.getSceneQueryFilterData(w);
        words.word2 = WithVehicleIndex(words.word2, index);
        wheels.setSceneQueryFilterData(w, words);
    }
}
} // namespace

void CreateVehicleState(physx::PxScene& scene)
{
    // Makes a repeated call start afresh, with the ray buffer back at its initial capacity.
    ReleaseVehicleState();
    gVehicleLists.scene = &scene;
    AllocateRaycastBuffer(kInitialRaycastCapacity);
    // One surface type and one tire type, so a single friction pair serves every wheel.
    gVehicleLists.friction = physx::PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
    physx::PxMaterial* material = nullptr;
    if (physx::PxPhysics* sdk = GetPhysicsSDK())
        sdk->getMaterials(&material, 1);
    const physx::PxMaterial* surfaces[1] = {material};
    const physx::PxVehicleDrivableSurfaceType types[1] = {{0}};
    gVehicleLists.friction->setup(1, 1, surfaces, types);
    gVehicleLists.vehicles.reserve(kReservedVehicles);
    gVehicleLists.wheelResults.reserve(kReservedVehicles);
    gVehicleLists.dirty.reserve(kReservedVehicles);
    // Index 255 is the last one reserved for, which takes eight words.
    EnsureDirtyBits(kReservedVehicles - 1);
    gVehicleLists.totalWheels = 0;
}

void ReleaseVehicleState()
{
    FreeRaycastBuffer();
    if (gVehicleLists.friction != nullptr)
        gVehicleLists.friction->release();
    gVehicleLists.friction = nullptr;
    // Vehicles still listed are released here, so an owner that releases its own must call
    // RemoveVehicle first, or it would be released twice.
    for (physx::PxVehicleWheels* vehicle : gVehicleLists.vehicles)
        if (vehicle != nullptr)
            vehicle->release();
    gVehicleLists.vehicles.clear();
    gVehicleLists.wheelResults.clear();
    gVehicleLists.dirty.clear();
    // A bit left set would make MarkVehicleDirty ignore the next vehicle that gets this index.
    std::fill(gVehicleLists.dirtyBits.begin(), gVehicleLists.dirtyBits.end(), 0u);
    gVehicleLists.totalWheels = 0;
    gVehicleLists.scene = nullptr;
}

// The new index is the end of the list, as emptied slots are not reused. The results pointer is
// kept, not the contents: the array needs room for wheelCount entries and must outlive the
// listing. The vehicle itself is not released on removal.
int32_t AddVehicle(physx::PxVehicleWheels& vehicle, physx::PxWheelQueryResult* results, uint32_t wheelCount)
{
    const uint32_t index = uint32_t(gVehicleLists.vehicles.size());
    gVehicleLists.vehicles.push_back(&vehicle);
    gVehicleLists.wheelResults.push_back(physx::PxVehicleWheelQueryResult{results, wheelCount});
    gVehicleLists.totalWheels += wheelCount;
    MarkVehicleDirty(int32_t(index));
    return int32_t(index);
}

void RemoveVehicle(int32_t index)
{
    // Negative, unknown and already emptied indices are ignored, so removing twice does not
    // subtract the wheels twice.
    if (index < 0 || size_t(index) >= gVehicleLists.vehicles.size() || gVehicleLists.vehicles[size_t(index)] == nullptr)
        return;
    // The slot stays empty so that the other vehicles keep their indices (and their words).
    gVehicleLists.totalWheels -= gVehicleLists.wheelResults[size_t(index)].nbWheelQueryResults;
    gVehicleLists.vehicles[size_t(index)] = nullptr;
    gVehicleLists.wheelResults[size_t(index)] = physx::PxVehicleWheelQueryResult();
}

void MarkVehicleDirty(int32_t index)
{
    // A negative index stands for a body with no listed vehicle, which lets callers pass theirs
    // unchecked.
    if (index < 0)
        return;
    const uint32_t i = uint32_t(index);
    EnsureDirtyBits(i);
    uint32_t& word = gVehicleLists.dirtyBits[i / 32];
    if (word & (1u << (i % 32)))
        return;
    gVehicleLists.dirty.push_back(i);
    word |= 1u << (i % 32);
}

// Has to be called while the collider still has its shape, since the pointer is what identifies
// the contacts. Without it the results would go on naming a destroyed shape until the next
// update's rays replaced them.
void ClearWheelContactsWithCollider(const Collider& collider)
{
    const physx::PxShape* shape = collider.GetShape();
    if (shape == nullptr)
        return;
    for (const physx::PxVehicleWheelQueryResult& wheels : gVehicleLists.wheelResults)
        for (uint32_t w = 0; w < wheels.nbWheelQueryResults; ++w)
        {
            physx::PxWheelQueryResult& result = wheels.wheelQueryResults[w];
            if (result.tireContactShape != shape)
                continue;
            result.tireContactShape = nullptr;
            result.tireContactActor = nullptr;
            result.isInAir = true;
        }
}

// The order matters: the filter words must be current before any ray is cast, and the buffer must
// be large enough before the batch is used.
void UpdateVehicles(float dt)
{
    for (uint32_t index : gVehicleLists.dirty)
    {
        uint32_t& word = gVehicleLists.dirtyBits[index / 32];
        if (!(word & (1u << (index % 32))))
            continue;
        // Clearing the bit lets the vehicle be queued again for a later step.
        word &= ~(1u << (index % 32));
        if (index < gVehicleLists.vehicles.size())
            RefreshVehicleWords(index);
    }
    gVehicleLists.dirty.clear();
    std::fill(gVehicleLists.dirtyBits.begin(), gVehicleLists.dirtyBits.end(), 0u);

    // Growth waits until here, so adding several vehicles between steps costs one new buffer. It
    // does not shrink when vehicles leave.
    if (gVehicleLists.buffer.capacity < gVehicleLists.totalWheels)
    {
        FreeRaycastBuffer();
        AllocateRaycastBuffer(gVehicleLists.totalWheels + kSpareRaycasts);
    }
    // The kit takes the listed vehicles without the emptied slots.
    dynamic_array<physx::PxVehicleWheels*> vehicles(kMemTempAlloc);
    // Filled in step with vehicles, since the kit matches the two arrays by position.
    dynamic_array<physx::PxVehicleWheelQueryResult> results(kMemTempAlloc);
    for (size_t i = 0; i < gVehicleLists.vehicles.size(); ++i)
        if (gVehicleLists.vehicles[i] != nullptr)
        {
            vehicles.push_back(gVehicleLists.vehicles[i]);
            results.push_back(gVehicleLists.wheelResults[i]);
        }
    if (vehicles.empty() || gVehicleLists.scene == nullptr || gVehicleLists.friction == nullptr)
        return;
    // The rays come first because the update below takes its ground contacts from their hits. It
    // then writes each wheel's outcome into the array its owner gave to AddVehicle.
    physx::PxVehicleSuspensionRaycasts(gVehicleLists.batch, uint32_t(vehicles.size()), vehicles.data(), gVehicleLists.buffer.capacity, gVehicleLists.buffer.results);
    physx::PxVehicleUpdates(dt, gVehicleLists.scene->getGravity(), *gVehicleLists.friction, uint32_t(vehicles.size()), vehicles.data(), results.data());
}

physx::PxQueryHitType::Enum VehicleRaycastPreFilter(physx::PxFilterData query, physx::PxFilterData object, const void*, uint32_t, physx::PxHitFlags&)
{
    const uint32_t vehicle = query.word2 >> 16;
    // Two unmarked sides both hold zero and must not count as the same vehicle, hence the first
    // test. A ray whose words 1 and 3 are both zero hits nothing at all.
    if ((vehicle != 0 && vehicle == (object.word2 >> 16)) || (query.word1 == 0 && query.word3 == 0))
        return physx::PxQueryHitType::eNONE;
    const Collider* candidate = ColliderOfFilterData(object);
    // A wheel must not rest on a trigger. Shapes that lead to no collider go on to the remaining
    // checks.
    if (candidate != nullptr && candidate->GetIsTrigger())
        return physx::PxQueryHitType::eNONE;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager there is no layer matrix, and no layers count as separated.
    const bool separated = manager != nullptr &&
                           manager->GetIgnoreLayerCollision(int(query.word0 & kFilterLayerMask), int(object.word0 & kFilterLayerMask));
    // Collisions switched off on either side are enough to let the ray pass.
    if (separated || IsCollisionIgnoredBetween(query, object) || ((query.word2 | object.word2) & kFilterCollisionsOff))
        return physx::PxQueryHitType::eNONE;
    // A blocking hit ends the ray at the nearest surface, which is the one the wheel stands on.
    return physx::PxQueryHitType::eBLOCK;
}

uint32_t GetVehicleRaycastCapacity() { return gVehicleLists.buffer.capacity; }
uint32_t GetTotalWheelCount() { return gVehicleLists.totalWheels; }
// Counts queued indices, so a vehicle removed before the next update is still included.
uint32_t GetDirtyVehicleCount() { return uint32_t(gVehicleLists.dirty.size()); }
