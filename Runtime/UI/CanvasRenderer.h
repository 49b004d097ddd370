#pragma once
// The drawable state of one UI graphic: a mesh, materials (and pop materials for a second pass
// drawn after the graphic's children), a texture, a colour, a clip rectangle and a cull flag. The
// managed UI library sets it; the renderer never draws itself. It owns up to two entries in its
// canvas's render data (the main one and, with a pop instruction, one after its children's). Every
// change raises dirty bits and records the renderer with the registry; once a frame, before the
// batches are built, the registry syncs it into its entries. Main thread only.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/UI/CanvasRenderData.h"

class Mesh;
class Texture;
namespace Orlen { class Material; }

namespace UI
{
class Canvas;
class GroupAlphaPass;

// One bit per kind of change; the sync step each drives is in CanvasRenderer.cpp.
enum CanvasRendererDirtyFlags : uint16_t
{
    kDirtyCanvasBounds = 0x0001,
    kDirtyMatrix = 0x0002,
    kDirtyLocalBounds = 0x0004,
    kDirtyMaterials = 0x0008,
    kDirtyClip = 0x0010,
    kDirtyMesh = 0x0020,
    kDirtyColor = 0x0040,
    kDirtyGroupAlpha = 0x0080,
    kDirtyEntryIndex = 0x0100,
    kDirtyCull = 0x0200,
    kDirtySyncWhenInactive = 0x0400,
    kDirtyRebatch = 0x0800,
    // Everything a registration refreshes (all but SyncWhenInactive).
    kDirtyRegistration = 0x0BFF,
};

class CanvasRenderer : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(CanvasRenderer, Component, false)
public:
    CanvasRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasRenderer() override;

    static void InitializeClass();
    static void CleanupClass() {}
    // A canvas component came or went: the canvases renderers found as their nearest are forgotten.
    // Canvases are freed on the deletion thread too.
    static void NoteCanvasesChanged() { s_NearestCanvasGeneration.fetch_add(1, std::memory_order_relaxed); }

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void CleanupBeforeDestroy() override;

    // Only the component's fields, under the class's own name.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // --- Setters; each that changes something raises its bits and records the renderer.
    void SetMesh(Mesh* mesh);
    static constexpr int kMaxMaterialCount = 1024;
    void SetMaterialCount(int count);
    void SetPopMaterialCount(int count);
    void SetMaterial(Orlen::Material* material, int index);
    void SetPopMaterial(Orlen::Material* material, int index);
    void SetTexture(Texture* texture);
    // Always marks the colour dirty, even when it is unchanged.
    void SetColor(const ColorRGBAf& color);
    void SetCull(bool cull);
    void EnableRectClipping(const Rectf& rect);
    void DisableRectClipping();
    void SetHasPopInstruction(bool hasPop);
    // Back to no mesh, white, no materials and no texture, synced even while inactive.
    void Clear();

    // --- Queries.
    const ColorRGBAf& GetColor() const { return m_Color; }
    int GetMaterialCount() const { return static_cast<int>(m_Materials.size()); }
    int GetPopMaterialCount() const { return static_cast<int>(m_PopMaterials.size()); }
    int GetMaterialID(int index) const { return m_Materials[static_cast<size_t>(index)]; }
    bool GetCull() const { return m_Cull; }
    bool GetClipping() const { return m_Clipping; }
    const Rectf& GetClipRect() const { return m_ClipRect; }
    bool GetHasPopInstruction() const { return m_HasPopInstruction; }
    int32_t GetTexture() const { return static_cast<int32_t>(m_Texture); }
    bool GetAlphaTexture() const { return m_AlphaTexture; }
    // The main entry's draw order, -1 while it is not registered.
    int GetAbsoluteDepth() const { return m_MainHandle.owner != nullptr ? m_MainHandle.absoluteDepth : -1; }
    // A change of bounds or place is pending (SyncWhenInactive, LocalBounds, Matrix, CanvasBounds).
    bool HasMoved() const { return (m_Dirty & 0x407) != 0; }
    uint16_t GetDirtyFlags() const { return m_Dirty; }
    // The nearest canvas up the hierarchy as last found; null once that canvas is gone.
    Canvas* GetCanvas() const;
    // The nearest canvas up the hierarchy from the renderer's own game object. Each renderer keeps
    // the one it last found until a canvas comes or goes or it moves (it is told of a move before
    // anything below it is), and a renderer asking stops at the first renderer above it that knows
    // its canvas and tells the ones it passed: a whole chain of renderers finds its canvas in time
    // linear in the chain.
    Canvas* FindNearestCanvas();
    int32_t GetVertexContribution() const { return m_VertexContribution; }
    int32_t GetIndexContribution() const { return m_IndexContribution; }
    const MinMaxAABB& GetLocalBounds() const { return m_LocalBounds; }
    const CanvasEntryHandle& GetMainHandle() const { return m_MainHandle; }
    const CanvasEntryHandle& GetPopHandle() const { return m_PopHandle; }
    void SetPixelCheckPending() { m_PixelCheckPending = true; }

    // --- Calls from the canvas.
    void RegisterWithCanvas(Canvas& canvas, bool pop);
    // Copies what changed into the renderer's entries; see CanvasRenderer.cpp.
    void SyncToCanvas();
    // The same within a sync of many renderers, whose group alphas the pass shares.
    void SyncToCanvas(GroupAlphaPass* groupAlphas);
    void UpdateGeometryTotals();

    // Message handlers.
    void OnTransformChanged(uint32_t mask);
    void OnCanvasGroupChanged();

private:
    void MarkDirty(uint16_t bits);
    bool StoreMaterial(dynamic_array<int32_t>& list, Orlen::Material* material, int index);
    void SetCanvasFromHierarchy();
    void FlagCanvasesForEntryRebuild(Canvas& found);
    void SyncEntry(CanvasRenderEntry& entry, bool pop, uint16_t dirty, CanvasRenderData& owner, GroupAlphaPass* groupAlphas);
    int EntrySubmeshCount(bool pop) const;

    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    SharedMeshData* m_MeshData = nullptr; // counted
    MinMaxAABB m_LocalBounds;
    dynamic_array<SubMesh> m_Submeshes{kMemDynamicArray};
    dynamic_array<int32_t> m_Materials{kMemDynamicArray};
    dynamic_array<int32_t> m_PopMaterials{kMemDynamicArray};
    uint32_t m_Texture = 0;
    bool m_AlphaTexture = false;
    uint16_t m_Dirty = 0;
    bool m_Cull = false;
    bool m_Clipping = false;
    Rectf m_ClipRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_HasPopInstruction = false;
    // By reference: a renderer outlives the canvas it was drawn by when that canvas is destroyed.
    PPtr<Canvas> m_Canvas;
    int32_t m_VertexContribution = 0;
    int32_t m_IndexContribution = 0;
    bool m_PixelCheckPending = false;
    CanvasEntryHandle m_MainHandle;
    CanvasEntryHandle m_PopHandle;
    Canvas* m_NearestCanvas = nullptr;
    uint64_t m_NearestCanvasGeneration = 0;
    static inline std::atomic<uint64_t> s_NearestCanvasGeneration{1};
};
} // namespace UI

void RegisterClassCallbacks_CanvasRenderer();
