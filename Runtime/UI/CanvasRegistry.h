#pragma once
// The UI module's list of canvases to update and draw: every root canvas and every nested canvas
// that overrides sorting, in draw order, and per canvas the renderers that changed since the last
// sync. The Canvas class start-up creates the one registry and installs the six UI hooks of the
// player loop and the per-camera callback; its clean-up removes them. Main thread only.
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

class Camera;

namespace UI
{
class Canvas;
class CanvasRenderer;

class CanvasRegistry
{
public:
    // Non-overlay canvases go last; an overlay canvas goes before the first listed canvas whose
    // sorting order is greater than its own (after those equal to it): last, with no search, when
    // its order is at least every listed one's. One that would need a search waits, with every
    // canvas listed after it, until the list is next read: the waiting canvases are then placed
    // together, in the order they came, where each would have gone (ListPendingCanvases), so that
    // listing n canvases in any order costs O(n log n). A removal costs no search.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The canvas's sorting order is about to change: when it is listed or waiting, the waiting
    // canvases are placed first, among the orders they were listed against.
    void WillChangeSortingOrder(const Canvas& canvas) const;
    // A canvas's sorting order was set: the listed orders' bound takes it in.
    void NoteSortingOrder(int order);
    // Flags every listed canvas for an entry rebuild; again only once a canvas was rebuilt, or one
    // not flagged was listed, since (a broadcast to a deep hierarchy asks once a canvas it reaches).
    void MarkAllForRebuild();
    void NoteCanvasRebuilt() { m_AllMarked = false; }
    int GetRenderOrder(const Canvas& canvas) const;
    // Orders overlay canvases by sorting order and camera canvases by plane distance, farther
    // first; canvases of other modes keep their places among each other. Done when the list is
    // next read or added to (the hooks read it first), so that many orders set in a row cost one sort.
    void SortCanvases();
    const std::vector<Canvas*>& GetCanvases() const;

    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    // Syncs the canvas's changed renderers into their entries, in address order, then forgets them.
    void SyncDirtyRenderers(Canvas& canvas);
    size_t GetDirtyRendererCount(const Canvas& canvas) const;

    // What the hooks run.
    void UpdateCanvasRects();
    void UpdateCameraCanvases();
    void WillRenderCanvases();
    void SubmitWorldCanvases();
    void SubmitCameraCanvases();
    void DrawOverlays();
    void SubmitForCamera(Camera& camera);

private:
    // Takes the canvas out of the list when listed, leaving a hole.
    void Unlist(Canvas& canvas);
    // The list without holes, the places and the bound of the orders anew.
    void Compact() const;
    // Compacted, the waiting canvases placed, and sorted when a sort was asked for.
    void Settle() const;
    void SortListed() const;
    // Places the waiting canvases as the adds one by one would have, and compacts the list.
    void ListPendingCanvases() const;

    // In draw order, with holes (null) where canvases were taken out since the last compaction;
    // each listed canvas's place in it beside.
    mutable std::vector<Canvas*> m_Canvases;
    mutable std::unordered_map<const Canvas*, size_t> m_Places;
    mutable size_t m_Holes = 0;
    // At least the greatest sorting order of the listed canvases.
    mutable int m_SortingOrderBound = std::numeric_limits<int>::min();
    mutable bool m_SortPending = false;
    // Canvases added but not yet placed, in the order they came (null where one was taken out),
    // and each one's place in it; none of them is in m_Canvases or m_Places until placed.
    struct PendingCanvas
    {
        Canvas* canvas;
        int sortingOrder;
        // An overlay is placed among the others by its order; any other canvas goes last.
        bool overlay;
    };
    mutable std::vector<PendingCanvas> m_Pending;
    mutable std::unordered_map<const Canvas*, size_t> m_PendingPlaces;
    std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
    bool m_AllMarked = false;
};

// Creates the registry and registers the per-camera callback.
void CreateCanvasRegistry();
// Removes the callback and destroys the registry.
void DestroyCanvasRegistry();
// The six UI steps of the player loop, run on the registry while it exists; the player's
// composition sets and clears them.
void InstallCanvasLoopHooks();
void UninstallCanvasLoopHooks();
bool AreCanvasLoopHooksInstalled();
// Null outside the Canvas class's lifetime.
CanvasRegistry* GetCanvasRegistryPtr();
} // namespace UI
