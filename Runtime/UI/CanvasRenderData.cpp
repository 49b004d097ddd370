/*
 * Keeps a canvas's entries and the handles that point into them in step, and derives the
 * root-space bounds that the overlap test reads. AddEntry ties a handle to the new last place in
 * both lists. RemoveEntry empties that place without closing the gap, so the indices held by other
 * handles stay right until Clear drops everything. Mesh data is counted by hand through
 * SetMeshData.
 */
#include "Runtime/UI/CanvasRenderData.h"
#include <cmath>

namespace UI
{
CanvasOverlapVectors CanvasOverlapVectors::FromBounds(const MinMaxAABB& bounds)
{
    const Vector3f& min = bounds.GetMin();
    const Vector3f& max = bounds.GetMax();
    CanvasOverlapVectors vectors;
    // With P from 0 to 2 and Q from 1 to 3 on both axes, P.a is (0, 0, -2, -2) and Q.b is (3, 3,
    // -1, -1), so they overlap. If Q started at 2, -2 > -2 would fail: touching edges do not
    // count.
    vectors.a = Vector4f(min.x, min.y, -max.x, -max.y);
    vectors.b = Vector4f(max.x, max.y, -min.x, -min.y);
    return vectors;
}

void CanvasRenderEntry::UpdateRootBounds()
{
    TransformAABBByCorners(localBounds, matrix, rootBounds);
    overlap = CanvasOverlapVectors::FromBounds(rootBounds);
    flat = std::fabs(rootBounds.GetMin().z) <= 0.001f && std::fabs(rootBounds.GetMax().z) <= 0.001f;
}

void CanvasRenderEntry::SetMeshData(SharedMeshData* data)
{
    if (data == meshData)
        return;
    if (data != nullptr)
        data->Retain();
    if (meshData != nullptr)
        meshData->Release();
    meshData = data;
}

void CanvasRenderData::AddEntry(CanvasEntryHandle& handle)
{
    handle.owner = this;
    handle.entryIndex = static_cast<int32_t>(entries.size());
    handle.slot = static_cast<int32_t>(handles.size());
    entries.push_back(CanvasRenderEntry());
    handles.push_back(&handle);
    SetFlags(kCanvasRebuildAll);
}

void CanvasRenderData::RemoveEntry(CanvasEntryHandle& handle)
{
    if (handle.owner != nullptr)
    {
        CanvasRenderData& owner = *handle.owner;
        if (handle.entryIndex >= 0 && static_cast<size_t>(handle.entryIndex) < owner.entries.size())
            owner.entries[static_cast<size_t>(handle.entryIndex)].SetMeshData(nullptr);
        if (handle.slot >= 0 && static_cast<size_t>(handle.slot) < owner.handles.size())
            owner.handles[static_cast<size_t>(handle.slot)] = nullptr;
        owner.SetFlags(kCanvasRebuildAll);
        handle.Reset();
    }
    SetFlags(kCanvasRebuildAll);
}

void CanvasRenderData::Clear()
{
    for (CanvasEntryHandle* handle : handles)
    {
        if (handle != nullptr && handle->owner == this)
            handle->Reset();
    }
    // An entry has no destructor to drop its counted reference, so it is released here before the
    // array goes.
    for (CanvasRenderEntry& entry : entries)
        entry.SetMeshData(nullptr);
    handles.clear_dealloc();
    entries.clear_dealloc();
    totalVertexCount = 0;
    totalIndexCount = 0;
}
} // namespace UI
