#pragma once
#include <cstdint>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Particles/ParticleSystemRecords.h"

// A surface found by a world ray, kept for the particles that start a step in the same cell
// heading mainly the same way.
struct CachedPlane
{
    CollisionPlane plane; // in the owning system's simulation space
    int32_t colliderID = 0;
    int32_t bodyID = 0;
};

// World-collision planes by voxel cell and main direction. Cells are voxelSize wide along x and z
// and four times that along y. Entries are never erased; the last writer for a key wins. Only the
// owning system's update job uses it.
class CollisionVoxelCache
{
public:
    CollisionVoxelCache();

    bool Insert(const Vector3f& start, const Vector3f& direction, const CollisionPlane& plane, int32_t colliderID, int32_t bodyID,
                float voxelSize);
    bool Lookup(const Vector3f& start, const Vector3f& direction, CollisionPlane& plane, int32_t& colliderID, int32_t& bodyID,
                float voxelSize) const;
    uint64_t GetEntryCount() const;

    // The key of a start and direction: the cell's hash with the direction code in its low bits.
    static uint64_t ComputeKey(const Vector3f& start, const Vector3f& direction, float voxelSize);
    // Each coordinate floor(start / size), y with four times the size, held to the int32 range.
    static void ComputeCell(const Vector3f& start, float voxelSize, int32_t cell[3]);
    static uint64_t HashCell(const int32_t cell[3]);
    // 0 +x, 1 −x, 2 +y, 3 −y, 4 +z, 5 −z along the largest component; zero and NaN count as negative.
    static uint32_t DirectionCode(const Vector3f& direction);

private:
    // The table masks the upper half of the key (sign-extended) with its bucket count.
    struct UpperHalfHash
    {
        size_t operator()(uint64_t key) const { return size_t(int64_t(key) >> 32); }
    };
    using Map = google::dense_hash_map<uint64_t, CachedPlane, UpperHalfHash, std::equal_to<uint64_t>,
                                       DenseHashAllocator<std::pair<const uint64_t, CachedPlane>, kMemParticles>>;

    CachedPlane* SlotForKey(uint64_t key);
    const CachedPlane* FindKey(uint64_t key) const;

    Map m_Map;
    // The table reserves its empty and deleted keys; real cells that hash to them live here.
    bool m_HasEmptyKeyEntry = false;
    bool m_HasDeletedKeyEntry = false;
    CachedPlane m_EmptyKeyEntry;
    CachedPlane m_DeletedKeyEntry;
    uint64_t m_EmptyKey;
    uint64_t m_DeletedKey;
};
