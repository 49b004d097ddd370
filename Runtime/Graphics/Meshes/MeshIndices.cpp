/*
 * Edits the 16-bit index buffer that all submeshes of a mesh share, and swaps the byte order of
 * stored geometry. Submeshes lie one after another in that buffer, so resizing one moves those
 * behind it and their firstByte values must be rebuilt. SetTriangles goes through SetIndices,
 * which checks its whole input before it changes any index data. SetSubMeshCount relies on the
 * same ordering when it cuts or extends the list.
 */
#include "Runtime/Graphics/Meshes/Mesh.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

// The mesh's index buffer and sub-meshes, and the byte order of its stored geometry.

bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMesh, int32_t topology, int options)
{
    UnshareMeshData();
    const bool narrow = (options & kMeshIndices16Bit) != 0;
    // Reads the caller's array in either width; it is first called after the null check below.
    auto indexAt = [&](uint32_t i) -> uint32_t {
        return narrow ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
    };
    // Null with a count of 0 is accepted and empties the submesh.
    if (indices == nullptr && count != 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = GetVertexCount();
    // The full pass comes before any write, so a bad index near the end cannot leave the submesh
    // half replaced.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (indexAt(i) >= vertexCount)
        {
            ErrorStringObject(Format("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: %d, VertexCount: %d",
                                     static_cast<int>(count), static_cast<int>(vertexCount)),
                              GetInstanceID());
            return false;
        }
    }

    dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    SubMesh& target = subMeshes[subMesh];
    // Both ends are clamped to the buffer, so the tail size below cannot go negative.
    const size_t first = std::min<size_t>(target.firstByte, buffer.size());
    const size_t oldEnd = std::min<size_t>(first + 2 * static_cast<size_t>(target.indexCount), buffer.size());
    const size_t newEnd = first + 2 * static_cast<size_t>(count);
    if (newEnd > oldEnd)
    {
        const size_t grow = newEnd - oldEnd;
        // The tail must be measured before the resize. Example: submeshes of 6 and 3 indices fill
        // bytes 0-12 and 12-18; giving the first 9 indices makes newEnd 18 and grow 6, and the 6
        // tail bytes move from 12 to 18.
        const size_t tail = buffer.size() - oldEnd;
        buffer.resize_uninitialized(buffer.size() + grow);
        std::memmove(buffer.data() + newEnd, buffer.data() + oldEnd, tail);
    }
    else if (newEnd < oldEnd)
        buffer.erase(buffer.begin() + newEnd, buffer.begin() + oldEnd);
    uint32_t smallest = std::numeric_limits<uint32_t>::max();
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t value = static_cast<uint16_t>(indexAt(i));
        std::memcpy(buffer.data() + first + 2 * static_cast<size_t>(i), &value, 2);
        smallest = std::min<uint32_t>(smallest, value);
        largest = std::max<uint32_t>(largest, value);
    }
    target.firstByte = static_cast<uint32_t>(first);
    target.indexCount = count;
    target.topology = topology;
    // The vertex span runs from the smallest to the largest index used: 4, 5 and 9 give
    // firstVertex 4 and vertexCount 6.
    target.firstVertex = count != 0 ? smallest : 0;
    target.vertexCount = count != 0 ? largest - smallest + 1 : 0;
    // Each start derives from the entry before it, so the loop has to run upwards from the changed
    // submesh.
    for (size_t i = subMesh + 1; i < subMeshes.size(); ++i)
        subMeshes[i].firstByte = subMeshes[i - 1].firstByte + 2 * subMeshes[i - 1].indexCount;

    // Needs the new firstByte and indexCount, so it follows the updates above.
    RecalculateSubMeshBounds(subMesh);
    NotifyBoundsChanged();
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* indices, uint32_t count, uint32_t subMesh, int32_t topology)
{
    return SetIndices(indices, count, subMesh, topology, 0);
}

// Growing keeps existing submeshes and indices; notify is looked at only on that path.
void Mesh::SetSubMeshCount(uint32_t count, bool notify)
{
    const uint32_t current = GetSubMeshCount();
    if (count == current)
        return;
    UnshareMeshData();
    dynamic_array<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    dynamic_array<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    if (count == 0)
    {
        buffer.clear();
        subMeshes.clear();
        return;
    }
    if (count < current)
    {
        // Cut the buffer first, while the entry at count still exists to say where the dropped
        // indices begin.
        buffer.resize_uninitialized(std::min<size_t>(subMeshes[count].firstByte, buffer.size()));
        subMeshes.resize_uninitialized(count);
        return;
    }
    SubMesh appended;
    // All added entries start at the end of the buffer, so filling one later through SetIndices
    // appends there.
    appended.firstByte = static_cast<uint32_t>(buffer.size());
    subMeshes.resize_initialized(count, appended);
    if (notify)
    {
        RecalculateAllBounds();
        NotifyBoundsChanged();
    }
}

void Mesh::SwapIndexBytes()
{
    uint16_t* indices = m_SharedData->GetIndices();
    // 0x1234 becomes 0x3412, and a second run restores it. This writes in place, so the caller
    // unshares the data first.
    for (uint32_t i = 0, n = m_SharedData->GetIndexCount(); i < n; ++i)
        indices[i] = static_cast<uint16_t>((indices[i] >> 8) | (indices[i] << 8));
}

void Mesh::SwapGeometryByteOrder()
{
    UnshareMeshData();
    SwapIndexBytes();
    m_SharedData->m_VertexData.SwapEndianData();
}
