/*
 * Keeps the planes that world rays hit in a hash table keyed by where a particle starts and which
 * way it mainly heads. Insert and Lookup both build the key through ComputeKey, so an entry is
 * found again only with the same voxelSize. SlotForKey and FindKey stand between them and the
 * table, diverting the two keys the table reserves to member entries.
 */
#include "Runtime/Particles/Modules/CollisionVoxelCache.h"
#include <cmath>
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"

namespace
{
constexpr uint64_t kCellHashSeed = 0xdeadbeef186726feull;

// floor(value) as an int32: NaN gives 0, values beyond the range its ends.
int32_t CellCoordinate(float value)
{
    // floor rather than a plain cast keeps cells apart around zero: -0.5 goes to cell -1, not 0. A
    // double holds the int32 limits exactly, so the comparisons below are exact.
    const double cell = std::floor(double(value));
    if (!(cell == cell))
        return 0;
    // The range checks must come before the cast, which is undefined for a value an int32 cannot
    // hold.
    if (cell >= 2147483647.0)
        return 2147483647;
    if (cell <= -2147483648.0)
        return int32_t(-2147483647 - 1);
    return int32_t(cell);
}

uint64_t HashOfCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    return CollisionVoxelCache::HashCell(cell);
}
} // namespace

CollisionVoxelCache::CollisionVoxelCache()
    : m_EmptyKey(HashOfCell(2147483647, 2147483647, 2147483647)), m_DeletedKey(HashOfCell(0, 0, 0))
{
    // dense_hash_map needs its empty key before the first insertion, and a deleted key that
    // differs from it.
    m_Map.set_empty_key(m_EmptyKey);
    m_Map.set_deleted_key(m_DeletedKey);
}

void CollisionVoxelCache::ComputeCell(const Vector3f& start, float voxelSize, int32_t cell[3])
{
    // With voxelSize 0.5 a start of (1.2, 3.0, -0.1) gives 2.4, 1.5 and -0.2, so cell (2, 1, -1).
    cell[0] = CellCoordinate(start.x / voxelSize);
    cell[1] = CellCoordinate(start.y / (4.0f * voxelSize));
    cell[2] = CellCoordinate(start.z / voxelSize);
}

uint64_t CollisionVoxelCache::HashCell(const int32_t cell[3])
{
    // Three little-endian int32s, as the bytes of the key always are.
    unsigned char bytes[12];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 4; ++b)
            bytes[a * 4 + b] = static_cast<unsigned char>(uint32_t(cell[a]) >> (8 * b));
    return MurmurHash64A(bytes, 12, kCellHashSeed);
}

uint32_t CollisionVoxelCache::DirectionCode(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // Ties go to x first, then to y: (1, -1, 0) gives 0 and (0, -2, 2) gives 3.
    if (ay <= ax && az <= ax)
        return d.x > 0.0f ? 0u : 1u;
    if (ay >= az)
        return d.y > 0.0f ? 2u : 3u;
    return d.z > 0.0f ? 4u : 5u;
}

uint64_t CollisionVoxelCache::ComputeKey(const Vector3f& start, const Vector3f& direction, float voxelSize)
{
    int32_t cell[3];
    ComputeCell(start, voxelSize, cell);
    // The code is at most 5, so it changes only the low three bits. UpperHalfHash ignores those,
    // and the comparison of whole keys tells the directions of one cell apart.
    return HashCell(cell) ^ DirectionCode(direction);
}

CachedPlane* CollisionVoxelCache::SlotForKey(uint64_t key)
{
    // Ordinary particles reach these branches: direction code 0 leaves the hash as it is, so a
    // start in cell (0, 0, 0) heading +x has exactly m_DeletedKey.
    if (key == m_EmptyKey)
    {
        m_HasEmptyKeyEntry = true;
        return &m_EmptyKeyEntry;
    }
    if (key == m_DeletedKey)
    {
        m_HasDeletedKeyEntry = true;
        return &m_DeletedKeyEntry;
    }
    // Creates the entry if the key is new. A later insertion can move the table's entries, so the
    // pointer is for immediate use only.
    return &m_Map[key];
}

const CachedPlane* CollisionVoxelCache::FindKey(uint64_t key) const
{
    // The flag separates a stored plane from the default entry, which would otherwise pass for a
    // hit.
    if (key == m_EmptyKey)
        return m_HasEmptyKeyEntry ? &m_EmptyKeyEntry : nullptr;
    if (key == m_DeletedKey)
        return m_HasDeletedKeyEntry ? &m_DeletedKeyEntry : nullptr;
    const auto found = m_Map.find(key);
    return found != m_Map.end() ? &found->second : nullptr;
}

bool CollisionVoxelCache::Insert(const Vector3f& start, const Vector3f& direction, const CollisionPlane& plane, int32_t colliderID,
                                 int32_t bodyID, float voxelSize)
{
    CachedPlane& slot = *SlotForKey(ComputeKey(start, direction, voxelSize));
    slot.plane = plane;
    slot.colliderID = colliderID;
    slot.bodyID = bodyID;
    return true;
}

bool CollisionVoxelCache::Lookup(const Vector3f& start, const Vector3f& direction, CollisionPlane& plane, int32_t& colliderID,
                                 int32_t& bodyID, float voxelSize) const
{
    const CachedPlane* entry = FindKey(ComputeKey(start, direction, voxelSize));
    // On a miss the output arguments keep the caller's values.
    if (entry == nullptr)
        return false;
    plane = entry->plane;
    colliderID = entry->colliderID;
    bodyID = entry->bodyID;
    return true;
}

uint64_t CollisionVoxelCache::GetEntryCount() const
{
    return m_Map.size() + (m_HasEmptyKeyEntry ? 1 : 0) + (m_HasDeletedKeyEntry ? 1 : 0);
}
