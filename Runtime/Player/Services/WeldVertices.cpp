/*
 * Merges vertices of equal position in one pass over a chained hash table. WeldBucketKey picks the
 * bucket, a float comparison decides equality, and first occurrences are packed to the front of
 * the array as they are found. The indices are rewritten last, through the finished remap.
 */
#include "Runtime/Player/Services/WeldVertices.h"
#include <bit>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
uint32_t WeldBucketKey(const Vector3f& position)
{
    uint32_t x;
    uint32_t y;
    uint32_t z;
    std::memcpy(&x, &position.x, 4);
    std::memcpy(&y, &position.y, 4);
    std::memcpy(&z, &position.z, 4);
    // Equal positions must share a bucket. 0.0f and -0.0f compare equal but differ in bit 31, and
    // in this sum modulo 2^32 that difference can reach only bit 31, which the mask drops.
    const uint32_t key = (x + 11u * y - 17u * z) & 0x7FFFFFFFu;
    // The caller uses only the low bits, which are zero in floats such as 1.0f (0x3F800000), so
    // higher bits are folded down. Position (1, 0, 0) gives 0x3F83F8FE, bucket 6 of 8 instead of
    // 0.
    return key ^ (key >> 12) ^ (key >> 22);
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    const size_t count = vertices.size();
    // The indices are rewritten through remap, which has one entry per vertex.
    for (uint16_t index : indices)
    {
        if (index < count)
            continue;
        ErrorString(Format("Failed welding vertices. Some indices are referencing out of bounds vertices. IndexCount: %d, VertexCount: %d",
                           int(indices.size()), int(count)));
        return false;
    }
    // A power of two lets the mask replace a modulo: 5 vertices get 8 buckets and mask 7.
    const size_t tableSize = count <= 1 ? 1 : std::bit_ceil(count);
    const uint32_t mask = static_cast<uint32_t>(tableSize - 1);
    dynamic_array<int32_t> bucketHeads(kMemTempAlloc);
    bucketHeads.resize_initialized(tableSize, -1);
    dynamic_array<int32_t> chainLinks(kMemTempAlloc);
    chainLinks.resize_initialized(count, -1);
    remap.resize_uninitialized(count);

    size_t kept = 0;
    for (size_t j = 0; j < count; ++j)
    {
        const Vector3f position = vertices[j];
        const uint32_t bucket = WeldBucketKey(position) & mask;
        int32_t found = -1;
        for (int32_t candidate = bucketHeads[bucket]; candidate != -1; candidate = chainLinks[static_cast<size_t>(candidate)])
        {
            const Vector3f& other = vertices[static_cast<size_t>(candidate)];
            if (other.x == position.x && other.y == position.y && other.z == position.z)
            {
                found = candidate;
                break;
            }
        }
        if (found != -1)
        {
            remap[j] = static_cast<uint16_t>(found);
            continue;
        }
        // kept never exceeds j, so this write cannot overwrite a vertex that is still to be read.
        vertices[kept] = position;
        chainLinks[kept] = bucketHeads[bucket];
        bucketHeads[bucket] = static_cast<int32_t>(kept);
        remap[j] = static_cast<uint16_t>(kept);
        ++kept;
    }

    // Without duplicates, every write above put a vertex back in its own slot and remap is the
    // identity, so both arrays are still as they were passed in.
    if (kept == count)
        return false;
    vertices.resize_uninitialized(kept);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
