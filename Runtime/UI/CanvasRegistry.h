#pragma once
// The UI module's list of canvases to update and draw: every root canvas and every nested canvas
// that overrides sorting, in draw order, and per canvas the renderers that changed since the last
// sync. The Canvas class start-up creates the one registry and installs the six UI hooks of the
// player loop and the per-camera callback; its clean-up removes them. Main thread only.
#include <cstdint>
#include <map>
#include <set>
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
    // sorting order is greater than its own (after those equal to it).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Flags every listed canvas for an entry rebuild; again only once a canvas was rebuilt, or one
    // not flagged was listed, since (a broadcast to a deep hierarchy asks once a canvas it reaches).
    void MarkAllForRebuild();
    void NoteCanvasRebuilt() { m_AllMarked = false; }
    int GetRenderOrder(const Canvas& canvas) const;
    // Orders overlay canvases by sorting order and camera canvases by plane distance, farther
    // first; canvases of other modes keep their places among each other.
    void SortCanvases();
    const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }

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
    std::vector<Canvas*> m_Canvases;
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
