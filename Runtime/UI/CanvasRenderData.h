#pragma once
// What a canvas draws: one entry per registered renderer (and per renderer's pop pass, and per
// nested canvas as a placeholder), in hierarchy order, with the handles through which each renderer
// finds its entries again. Entries carry everything the batch jobs read, so the jobs never touch a
// renderer.
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"

namespace UI
{
inline constexpr int kMaxCanvasSubmeshes = 5;

// Render-data flags.
enum CanvasRenderDataFlags : uint16_t
{
    kCanvasRebuildBatches = 2,
    kCanvasRebuildEntries = 4,
    kCanvasRebuildAll = kCanvasRebuildBatches | kCanvasRebuildEntries,
};

struct CanvasRenderData;

// Where a renderer's entry lives: the owning render data, the entry's index, the slot in the
// handle list and the draw order over the whole canvas tree.
struct CanvasEntryHandle
{
    CanvasRenderData* owner = nullptr;
    int32_t entryIndex = -1;
    int32_t slot = -1;
    int32_t absoluteDepth = -1;

    void Reset() { *this = CanvasEntryHandle(); }
};

// The root-space rectangle as two lane vectors: P and Q overlap exactly when every lane of Q.b is
// greater than the same lane of P.a.
struct CanvasOverlapVectors
{
    Vector4f a{0.0f, 0.0f, 0.0f, 0.0f}; // (min.x, min.y, -max.x, -max.y)
    Vector4f b{0.0f, 0.0f, 0.0f, 0.0f}; // (max.x, max.y, -min.x, -min.y)

    static CanvasOverlapVectors FromBounds(const MinMaxAABB& bounds);
    // Whether `other`'s rectangle overlaps the one these vectors describe.
    bool OverlappedBy(const CanvasOverlapVectors& other) const
    {
        return other.b.x > a.x && other.b.y > a.y && other.b.z > a.z && other.b.w > a.w;
    }
};

struct alignas(16) CanvasRenderEntry
{
    int32_t materials[kMaxCanvasSubmeshes] = {};
    SubMesh submeshes[kMaxCanvasSubmeshes] = {};
    int32_t submeshCount = 0;
    int32_t texture = 0; // TextureID
    SharedMeshData* meshData = nullptr; // counted
    int32_t entryIndex = 0;
    Matrix4x4f matrix = Matrix4x4f::identity;
    MinMaxAABB localBounds;
    MinMaxAABB rootBounds;
    CanvasOverlapVectors overlap;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    float groupAlpha = 1.0f;
    Rectf clipRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool alphaTexture = false;
    bool clipping = false;
    bool nestedCanvas = false;
    bool flat = true;
    bool cull = false;

    // Root-space bounds of the local bounds under the entry matrix, with the overlap vectors and
    // the flat flag (within 0.001 of z = 0).
    void UpdateRootBounds();
    // Replaces the counted mesh-data reference.
    void SetMeshData(SharedMeshData* data);
};

struct CanvasRenderData
{
    Matrix4x4f worldToRoot = Matrix4x4f::identity;
    dynamic_array<CanvasEntryHandle*> handles{kMemDynamicArray};
    dynamic_array<CanvasRenderEntry> entries{kMemDynamicArray};
    int32_t totalVertexCount = 0;
    int32_t totalIndexCount = 0;
    uint16_t flags = 0;

    CanvasRenderData() = default;
    CanvasRenderData(const CanvasRenderData&) = delete;
    CanvasRenderData& operator=(const CanvasRenderData&) = delete;
    ~CanvasRenderData() { Clear(); }

    // Appends a default entry for the handle, which then points at it; flags get 6.
    void AddEntry(CanvasEntryHandle& handle);
    // Releases the entry's mesh data, empties its slot and resets the handle; flags get 6 anyway.
    void RemoveEntry(CanvasEntryHandle& handle);
    // Resets every handle that points here, releases the entries' mesh data, empties both lists.
    void Clear();
    void SetFlags(uint16_t bits) { flags = static_cast<uint16_t>(flags | bits); }
    bool HasFlags(uint16_t bits) const { return (flags & bits) != 0; }
};
} // namespace UI
