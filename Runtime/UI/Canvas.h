#pragma once
// The component at the root of every piece of UI. It decides where its graphics are drawn (over
// the screen, in front of a camera, or in the scene), drives the rect transform of a root canvas
// from the screen or camera, owns the entries of the canvas renderers beneath it and the batches
// built from them, and takes part in ordering through sorting layers, sorting orders and nesting.
// Root canvases, and nested ones that override sorting, are listed in the canvas registry.
//
// A nested canvas reads its render mode, camera, scale factor and reference pixels per unit from
// its root; its sorting from its sorting host (itself when it is a root or overrides sorting, else
// the nearest such ancestor) and its pixel snapping likewise from its pixel host. Main thread only.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasRenderData.h"

class Camera;
class RectTransform;
class Transform;
namespace Orlen { class Material; }

namespace UI
{
enum CanvasRenderMode : int32_t
{
    kScreenSpaceOverlay = 0,
    kScreenSpaceCamera = 1,
    kWorldSpace = 2,
};

class Canvas : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(Canvas, Behaviour, false)
public:
    static constexpr int16_t kStoredVersion = 2;
    static constexpr float kMinimumScaleFactor = 0.0001f;
    static constexpr float kMinimumLoadedScaleFactor = 0.001f;

    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;

    // Registers the message handlers and creates the registry with its hooks (CanvasRegistry.cpp).
    static void InitializeClass();
    static void CleanupClass();
    // "OnTransformChanged" and "OnCanvasHierarchyChanged"; the handlers need the message dispatch
    // table under construction.
    static void RegisterMessageHandlers();

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void CleanupBeforeDestroy() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // --- Queries, answered by the root, the sorting host or the pixel host.
    // The root's stored mode; a camera root without a live camera reads as overlay.
    int GetRenderMode() const;
    PPtr<Camera> GetWorldCamera() const { return GetRootCanvas().m_Camera; }
    // The root's camera when it is live, else null.
    Camera* ResolveWorldCamera() const;
    bool IsRoot() const { return m_ParentCanvas == nullptr; }
    Canvas& GetRootCanvas();
    const Canvas& GetRootCanvas() const;
    const Canvas& GetSortingHost() const;
    const Canvas& GetPixelHost() const;
    float GetScaleFactor() const { return GetRootCanvas().m_ScaleFactor; }
    float GetReferencePixelsPerUnit() const { return GetRootCanvas().m_ReferencePixelsPerUnit; }
    bool GetPixelPerfect() const { return GetPixelHost().m_PixelPerfect; }
    int GetSortingLayerID() const { return GetSortingHost().m_SortingLayerID; }
    int GetSortingOrder() const { return GetSortingHost().m_SortingOrder; }
    // The sorting host's layer value (the tag manager's value of its layer ID).
    int GetSortingLayerValue() const { return GetSortingHost().m_SortingLayerValue; }
    // The place in the registry; the registry's size when not listed.
    int GetRenderOrder() const;
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    int GetStoredRenderMode() const { return m_RenderMode; }
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const dynamic_array<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    dynamic_array<Canvas*>& GetNestedCanvases() { return m_NestedCanvases; }
    float GetHierarchyOrder() const { return m_HierarchyOrder; }
    void SetHierarchyOrder(float order) { m_HierarchyOrder = order; }

    // --- Setters.
    void SetRenderMode(int mode);
    void SetWorldCamera(PPtr<Camera> camera);
    void SetPlaneDistance(float distance);
    void SetPixelPerfect(bool pixelPerfect) { m_PixelPerfect = pixelPerfect; }
    void SetOverridePixelPerfect(bool overridePixelPerfect);
    void SetReceivesEvents(bool receivesEvents) { m_ReceivesEvents = receivesEvents; }
    // On the root: at least 0.0001, NaN or an equal value ignored; re-lays the root out.
    void SetScaleFactor(float scale);
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    void SetOverrideSorting(bool overrideSorting);
    void SetSortingOrder(int order);
    void SetSortingLayerID(int layerID);

    // --- Layout and hierarchy.
    // Drives a root screen canvas's rect transform from the screen or camera (nothing for a nested one).
    void UpdateCanvasRect(bool placeCamera);
    // A camera root in front of its camera at the plane distance; adds 1 and 2 to the mask.
    void PlaceInFrontOfCamera(uint32_t& mask);
    void UpdateCameraPlacement();
    // Finds the nearest enabled ancestor canvas and moves this canvas between the registry and
    // the parents' nested lists accordingly.
    void UpdateParentCanvas();
    void RefreshWorldToRoot();
    // The union of this canvas's and its nested canvases' batch bounds, in root space.
    const MinMaxAABB& GetAggregateBounds();
    // Flags the parent canvases for an entry rebuild, up to the first that has entries (a parent
    // holds a placeholder for a nested canvas only while something below it is drawn). A walk stops
    // early at a parent an earlier walk flagged, while no rebuild, link or cleared entry list on
    // its chain came between: the chain above it is flagged as this walk would flag it.
    void FlagParentsForEntryRebuild();
    // Marks the aggregate bounds dirty here and up the chain of nested canvases whose bounds hold
    // this one's, as far as a canvas already dirty (a dirty nested canvas's parent is dirty too).
    void MarkAggregateBoundsDirtyUpwards();
    // Flags every canvas renderer of this canvas's subtree for the pixel check, stopping at
    // game objects that carry another canvas.
    void MarkRenderersForPixelCheck();

    // Message handlers.
    void OnTransformChanged(uint32_t mask);
    void OnCanvasHierarchyChanged();

    CanvasRenderData& GetRenderData() { return m_RenderData; }
    const CanvasRenderData& GetRenderData() const { return m_RenderData; }
    CanvasBatchData& GetBatchData() { return m_BatchData; }
    void SetRenderDataFlags(uint16_t flags) { m_RenderData.SetFlags(flags); }

    // The material UI graphics draw with when they name none: "UI/Default", made once a run.
    static Orlen::Material* GetDefaultCanvasMaterial();

    // --- Batches (CanvasBatching.cpp).
    // Re-registers every renderer under the canvas in hierarchy order, with placeholders for the
    // nested canvases, and numbers the draw order over the canvas tree.
    static void RebuildRenderEntries(Canvas& canvas);
    // The per-frame step of a listed canvas and its nested canvases: layout, entries, renderer
    // sync and, when anything changed, a new batch build on the workers.
    static void UpdateBatches(Canvas& canvas, bool updateRect);
    // That step for the canvas alone, with its inherited alpha.
    static void UpdateOwnBatches(Canvas& canvas, bool updateRect, float alpha);
    // Waits for the canvas's batch and geometry jobs.
    static void WaitForBatches(CanvasBatchData& data);
    static void ReleaseBatchData(CanvasBatchData& data);
    // Releases every live canvas's batches and asks for a full rebuild (the device's resources went).
    static void ReleaseAllBatchData();
    static bool CompareNestedCanvases(const Canvas* a, const Canvas* b);
    // Whether a renderer below the canvas (in it or a canvas nested in it, whatever their depth) is
    // drawn by an enabled canvas: a parent's entries hold a placeholder for the canvas only then.
    // Known once until a canvas or renderer comes, goes or moves.
    bool HasDrawnContent();
    // Canvases and renderers came, went or moved: what HasDrawnContent knew is forgotten.
    // Canvases and renderers are made on the loading thread and freed on the deletion thread too.
    static void NoteContentChanged() { s_ContentGeneration.fetch_add(1, std::memory_order_relaxed); }
    // The inherited alpha (GetInheritedAlpha) as last computed, while no group, canvas link or
    // canvas place changed since.
    bool GetKnownInheritedAlpha(float& alpha) const;
    void KeepInheritedAlpha(float alpha) const;
    // A group changed, or a canvas moved or was linked anew: every inherited alpha is computed again.
    static void NoteAlphasChanged() { ++s_AlphaGeneration; }

    // --- Drawing (CanvasDrawing.cpp).
    static void DrawOverlay(Canvas& canvas);
    // Hands the batches to the render loops as intermediate renderers, for the camera or (none)
    // every camera; a disabled camera is skipped unless forced.
    static void SubmitBatches(Canvas& canvas, Camera* camera, uint16_t& counter, bool force);
    static Matrix4x4f GetOverlayProjection(Canvas& canvas);
    static void SetOverlayMatrices(Canvas& canvas);
    static void DrawBatch(Canvas& canvas, const CanvasBatch& batch);
    static void SubmitBatch(Canvas& canvas, const CanvasBatch& batch, const Matrix4x4f& matrix, int layer, Camera* camera,
                            uint16_t counter);
    // High half: the host's layer value with its top bit inverted; low half: its order + 32768.
    uint32_t GetCanvasSortKey() const;

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

private:
    // Removes this canvas from the registry or its parent's nested list, as it is listed.
    void Detach(Canvas* parent);
    void Attach(Canvas* parent);
    // The parent's list of nested canvases, each canvas keeping its place in it: taken out by its
    // place, the last one moved into it.
    bool IsInNestedListOf(const Canvas& parent) const;
    void AddToNestedList(Canvas& parent);
    void RemoveFromNestedList(Canvas& parent);
    // The places again, after the list was reordered.
    void RenumberNestedList();
    void RefreshSortingLayerValue();
    // A stored render mode beyond the three is held to the nearest, with one message.
    void HoldRenderModeToKnown();
    static void AssignAbsoluteDepths(Canvas& host, int& counter);
    // Rebuilds the entries without numbering the host's tree; UpdateBatches numbers it once after
    // every canvas of the tree is rebuilt.
    static void RebuildEntriesUnnumbered(Canvas& canvas);
    static bool UpdateOwnBatches(Canvas& canvas, bool updateRect, float alpha, bool numberRebuilt);
    void CollectRenderEntries(Transform& root, int& counter);
    // The root, sorting host and pixel host, and the depth below the root, kept until a parent
    // link or override flag changes (see Hosts in Canvas.cpp).
    struct HostCache
    {
        uint64_t generation = 0;
        Canvas* root = nullptr;
        Canvas* sortingHost = nullptr;
        Canvas* pixelHost = nullptr;
        size_t depth = 0;
    };
    const HostCache& Hosts() const;
    // Links the canvas to its parent canvas (or none), keeping the count of linked children.
    void SetParentLink(Canvas* parent);
    // This canvas's link or override flags changed: its hosts, and its descendants' when it has
    // any, are computed again when next asked.
    void ForgetHosts();
    // This canvas's flags, entries or link changed: the upward flag walks that went through it
    // (its own, and its descendants' when it has any) are walked again.
    void ForgetEntryFlagWalks();
    // The nearest canvas above this one's transform that is enabled and active. A canvas keeps what
    // it found until a canvas above it comes (it is told so before the canvases below it), it moves
    // or any canvas goes, and a walk up stops at a canvas not in use that knows its answer, which
    // is then the walk's, so canvases awoken bottom up do not each walk to the top.
    Canvas* FindEnabledParentCanvas();
    // Whether this canvas is parent or on parent's chain of parent canvases.
    bool IsOnParentChainOf(Canvas& parent) const;
    void BroadcastToHierarchy(const struct MessageDefinition& message);
    // "OnCanvasHierarchyChanged" to this canvas's hierarchy, now or once the batch of activations
    // under way ends (HierarchyBroadcastBatch.h); true when sent now.
    bool AnnounceHierarchyChange();
    RectTransform* GetRectTransform() const;

    int32_t m_RenderMode = kWorldSpace;
    PPtr<Camera> m_Camera;
    bool m_ProjectionDirty = true;
    Matrix4x4f m_OverlayProjection = Matrix4x4f::identity;
    CanvasRenderData m_RenderData;
    CanvasBatchData m_BatchData;
    Canvas* m_ParentCanvas = nullptr;
    float m_HierarchyOrder = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    MinMaxAABB m_AggregateBounds;
    bool m_AggregateBoundsDirty = true;
    int16_t m_SortingLayerValue = 0;
    dynamic_array<Canvas*> m_NestedCanvases{kMemDynamicArray};
    // This canvas's place in its parent's m_NestedCanvases, when it is there.
    size_t m_NestedPlace = 0;
    mutable HostCache m_Hosts;
    // Canvases whose parent canvas this is (nested or overriding sorting).
    uint32_t m_LinkedChildren = 0;
    Canvas* m_EnabledParentFound = nullptr;
    // m_EnabledParentFound holds while this equals s_CanvasLeaveEpoch: a canvas leaving bumps it,
    // so no search answers a canvas that left (and may be gone), whether or not the canvases below
    // it were told yet.
    uint64_t m_EnabledParentEpoch = 0;
    uint64_t m_DrawnContentGeneration = 0;
    bool m_DrawnContent = false;
    // Bumped when a canvas with linked children changes its link or overrides: every cached host
    // is then stale.
    static inline uint64_t s_HostGeneration = 1;
    static inline std::atomic<uint64_t> s_ContentGeneration{1};
    static inline uint64_t s_CanvasLeaveEpoch = 1;
    mutable uint64_t m_InheritedAlphaGeneration = 0;
    mutable float m_InheritedAlpha = 1.0f;
    static inline uint64_t s_AlphaGeneration = 1;
    uint64_t m_FlaggedUpwardsEpoch = 0;
    static inline uint64_t s_EntryFlagEpoch = 1;

};
} // namespace UI

void RegisterClassCallbacks_Canvas();
