#include "Runtime/Physics/Vehicles/VehicleManager.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr uint32_t kInitialRaycastCapacity = 128;
constexpr uint32_t kSpareRaycasts = 32;
constexpr uint32_t kReservedVehicles = 256;
constexpr uint32_t kShapeBatch = 8;

// One block: the results, then the hits of the same count.
struct RaycastBuffer
{
    void* block = nullptr;
    physx::PxRaycastQueryResult* results = nullptr;
    physx::PxRaycastHit* hits = nullptr;
    uint32_t capacity = 0;
};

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

VehicleLists gVehicles;

void AllocateRaycastBuffer(uint32_t capacity)
{
    const size_t resultBytes = sizeof(physx::PxRaycastQueryResult) * capacity;
    const size_t bytes = resultBytes + sizeof(physx::PxRaycastHit) * capacity;
    RaycastBuffer& buffer = gVehicles.buffer;
    buffer.block = ORLEN_MALLOC_ALIGNED(kMemPhysics, std::max<size_t>(bytes, 16), 16);
    buffer.results = static_cast<physx::PxRaycastQueryResult*>(buffer.block);
    buffer.hits = reinterpret_cast<physx::PxRaycastHit*>(static_cast<uint8_t*>(buffer.block) + resultBytes);
    std::uninitialized_default_construct_n(buffer.results, capacity);
    std::uninitialized_default_construct_n(buffer.hits, capacity);
    buffer.capacity = capacity;
    physx::PxBatchQueryDesc desc(capacity, 0, 0);
    desc.queryMemory.userRaycastResultBuffer = buffer.results;
    desc.queryMemory.userRaycastTouchBuffer = buffer.hits;
    desc.queryMemory.raycastTouchBufferSize = capacity;
    desc.preFilterShader = &VehicleRaycastPreFilter;
    gVehicles.batch = gVehicles.scene != nullptr ? gVehicles.scene->createBatchQuery(desc) : nullptr;
}

void FreeRaycastBuffer()
{
    if (gVehicles.batch != nullptr)
        gVehicles.batch->release();
    gVehicles.batch = nullptr;
    if (gVehicles.buffer.block != nullptr)
        ORLEN_FREE(kMemPhysics, gVehicles.buffer.block);
    gVehicles.buffer = RaycastBuffer();
}

void EnsureDirtyBits(uint32_t index)
{
    const size_t words = index / 32 + 1;
    if (gVehicles.dirtyBits.size() < words)
        gVehicles.dirtyBits.resize_initialized(words, 0u);
}

uint32_t WithVehicleIndex(uint32_t word2, uint32_t index) { return ((index + 1) << 16) | (word2 & 0xFFFFu); }

void RefreshVehicleWords(uint32_t index)
{
    physx::PxVehicleWheels* vehicle = gVehicles.vehicles[index];
    if (vehicle == nullptr || vehicle->getRigidDynamicActor() == nullptr)
        return;
    physx::PxRigidDynamic& actor = *vehicle->getRigidDynamicActor();
    physx::PxShape* shapes[kShapeBatch];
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
    ReleaseVehicleState();
    gVehicles.scene = &scene;
    AllocateRaycastBuffer(kInitialRaycastCapacity);
    gVehicles.friction = physx::PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
    physx::PxMaterial* material = nullptr;
    if (physx::PxPhysics* sdk = GetPhysicsSDK())
        sdk->getMaterials(&material, 1);
    const physx::PxMaterial* surfaces[1] = {material};
    const physx::PxVehicleDrivableSurfaceType types[1] = {{0}};
    gVehicles.friction->setup(1, 1, surfaces, types);
    gVehicles.vehicles.reserve(kReservedVehicles);
    gVehicles.wheelResults.reserve(kReservedVehicles);
    gVehicles.dirty.reserve(kReservedVehicles);
    EnsureDirtyBits(kReservedVehicles - 1);
    gVehicles.totalWheels = 0;
}

void ReleaseVehicleState()
{
    FreeRaycastBuffer();
    if (gVehicles.friction != nullptr)
        gVehicles.friction->release();
    gVehicles.friction = nullptr;
    for (physx::PxVehicleWheels* vehicle : gVehicles.vehicles)
        if (vehicle != nullptr)
            vehicle->release();
    gVehicles.vehicles.clear();
    gVehicles.wheelResults.clear();
    gVehicles.dirty.clear();
    std::fill(gVehicles.dirtyBits.begin(), gVehicles.dirtyBits.end(), 0u);
    gVehicles.totalWheels = 0;
    gVehicles.scene = nullptr;
}

int32_t AddVehicle(physx::PxVehicleWheels& vehicle, physx::PxWheelQueryResult* results, uint32_t wheelCount)
{
    const uint32_t index = uint32_t(gVehicles.vehicles.size());
    gVehicles.vehicles.push_back(&vehicle);
    gVehicles.wheelResults.push_back(physx::PxVehicleWheelQueryResult{results, wheelCount});
    gVehicles.totalWheels += wheelCount;
    MarkVehicleDirty(int32_t(index));
    return int32_t(index);
}

void RemoveVehicle(int32_t index)
{
    if (index < 0 || size_t(index) >= gVehicles.vehicles.size() || gVehicles.vehicles[size_t(index)] == nullptr)
        return;
    // The slot stays empty so that the other vehicles keep their indices (and their words).
    gVehicles.totalWheels -= gVehicles.wheelResults[size_t(index)].nbWheelQueryResults;
    gVehicles.vehicles[size_t(index)] = nullptr;
    gVehicles.wheelResults[size_t(index)] = physx::PxVehicleWheelQueryResult();
}

physx::PxVehicleWheels* GetVehicle(int32_t index)
{
    return index >= 0 && size_t(index) < gVehicles.vehicles.size() ? gVehicles.vehicles[size_t(index)] : nullptr;
}

void MarkVehicleDirty(int32_t index)
{
    if (index < 0)
        return;
    const uint32_t i = uint32_t(index);
    EnsureDirtyBits(i);
    uint32_t& word = gVehicles.dirtyBits[i / 32];
    if (word & (1u << (i % 32)))
        return;
    gVehicles.dirty.push_back(i);
    word |= 1u << (i % 32);
}

void ClearWheelContactsWithCollider(const Collider& collider)
{
    const physx::PxShape* shape = collider.GetShape();
    if (shape == nullptr)
        return;
    for (const physx::PxVehicleWheelQueryResult& wheels : gVehicles.wheelResults)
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

void UpdateVehicles(float dt)
{
    for (uint32_t index : gVehicles.dirty)
    {
        uint32_t& word = gVehicles.dirtyBits[index / 32];
        if (!(word & (1u << (index % 32))))
            continue;
        word &= ~(1u << (index % 32));
        if (index < gVehicles.vehicles.size())
            RefreshVehicleWords(index);
    }
    gVehicles.dirty.clear();
    std::fill(gVehicles.dirtyBits.begin(), gVehicles.dirtyBits.end(), 0u);

    if (gVehicles.buffer.capacity < gVehicles.totalWheels)
    {
        FreeRaycastBuffer();
        AllocateRaycastBuffer(gVehicles.totalWheels + kSpareRaycasts);
    }
    // The kit takes the listed vehicles without the emptied slots.
    dynamic_array<physx::PxVehicleWheels*> vehicles(kMemTempAlloc);
    dynamic_array<physx::PxVehicleWheelQueryResult> results(kMemTempAlloc);
    for (size_t i = 0; i < gVehicles.vehicles.size(); ++i)
        if (gVehicles.vehicles[i] != nullptr)
        {
            vehicles.push_back(gVehicles.vehicles[i]);
            results.push_back(gVehicles.wheelResults[i]);
        }
    if (vehicles.empty() || gVehicles.scene == nullptr || gVehicles.friction == nullptr)
        return;
    physx::PxVehicleSuspensionRaycasts(gVehicles.batch, uint32_t(vehicles.size()), vehicles.data(), gVehicles.buffer.capacity, gVehicles.buffer.results);
    physx::PxVehicleUpdates(dt, gVehicles.scene->getGravity(), *gVehicles.friction, uint32_t(vehicles.size()), vehicles.data(), results.data());
}

physx::PxQueryHitType::Enum VehicleRaycastPreFilter(physx::PxFilterData query, physx::PxFilterData object, const void*, uint32_t, physx::PxHitFlags&)
{
    const uint32_t vehicle = query.word2 >> 16;
    if ((vehicle != 0 && vehicle == (object.word2 >> 16)) || (query.word1 == 0 && query.word3 == 0))
        return physx::PxQueryHitType::eNONE;
    const Collider* candidate = ColliderOfFilterData(object);
    if (candidate != nullptr && candidate->GetIsTrigger())
        return physx::PxQueryHitType::eNONE;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool separated = manager != nullptr &&
                           manager->GetIgnoreLayerCollision(int(query.word0 & kFilterLayerMask), int(object.word0 & kFilterLayerMask));
    if (separated || IsCollisionIgnoredBetween(query, object) || ((query.word2 | object.word2) & kFilterCollisionsOff))
        return physx::PxQueryHitType::eNONE;
    return physx::PxQueryHitType::eBLOCK;
}

uint32_t GetVehicleRaycastCapacity() { return gVehicles.buffer.capacity; }
uint32_t GetTotalWheelCount() { return gVehicles.totalWheels; }
uint32_t GetDirtyVehicleCount() { return uint32_t(gVehicles.dirty.size()); }
