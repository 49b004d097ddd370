#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"

class Renderer;

// Visibility byte bits of a node.
enum SceneNodeVisibility : uint8_t
{
    kVisibleThisFrame = 1,
    kVisibleLastFrame = 2,
    kBecameVisibleSent = 4,
};

// Every renderer that takes part in camera culling, as flat arrays of nodes, bounds and
// visibility bytes indexed by the renderers' scene handles. While culling callbacks run
// (callback depth above 0) additions are refused and removals deferred, so the arrays never
// change under a walk. Main thread only; the culling jobs read the arrays while the main thread
// waits for them.
class RendererSceneRegistry
{
public:
    RendererSceneRegistry();
    ~RendererSceneRegistry();
    RendererSceneRegistry(const RendererSceneRegistry&) = delete;
    RendererSceneRegistry& operator=(const RendererSceneRegistry&) = delete;

    // -1 without change while culling callbacks run.
    SceneHandle AddRenderer(Renderer& renderer);
    SceneHandle AppendNode(BaseRenderer* renderer, uint32_t layer, const AABB& bounds);
    // "Invalid SceneHandle" and null for a handle outside the nodes.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void ApplyPendingBoundsUpdates();
    void SetCallbacksActive(bool active);
    bool AreCallbacksActive() const { return m_CallbackDepth > 0; }
    void ApplyDeferredRemovals();
    void NotifyBecameInvisible();
    void MarkVisibleNodes(const IndexList* visibleIndices, const NodeList* nodeLists);
    void ClearIntermediateRenderers() { m_IntermediateRenderers.ClearFrom(0); }
    void RebuildIfNeeded();

    // Marks the node's bounds for refresh before the next cull, once.
    void QueueBoundsUpdate(SceneHandle handle);

    SceneNode& GetNode(SceneHandle handle) { return m_Nodes[handle]; }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_NodeBounds.data(); }
    AABB& GetBoundsOf(SceneHandle handle) { return m_NodeBounds[handle]; }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[handle]; }
    uint32_t GetNodeCount() const { return static_cast<uint32_t>(m_Nodes.size()); }
    uint32_t GetStaticNodeCount() const { return 0; }  // no occlusion data in this engine
    const SceneNode* GetDynamicNodes() const { return m_Nodes.data() + GetStaticNodeCount(); }
    const AABB* GetDynamicBounds() const { return m_NodeBounds.data() + GetStaticNodeCount(); }
    uint32_t GetDynamicNodeCount() const { return GetNodeCount() - GetStaticNodeCount(); }
    const dynamic_array<SceneHandle>& GetPendingRemovals() const { return m_PendingRemovals; }
    const dynamic_array<SceneHandle>& GetDirtyNodes() const { return m_DirtyNodes; }
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }

private:
    void ClearOcclusionBinding();

    IntermediateRenderers m_IntermediateRenderers;
    dynamic_array<SceneHandle> m_PendingRemovals{kMemDynamicArray};
    dynamic_array<SceneNode> m_Nodes{kMemDynamicArray};
    dynamic_array<AABB> m_NodeBounds{kMemDynamicArray};
    dynamic_array<uint8_t> m_Visibility{kMemDynamicArray};
    dynamic_array<SceneHandle> m_DirtyNodes{kMemDynamicArray};
    int32_t m_CallbackDepth = 0;
    bool m_OcclusionRebuildNeeded = false;
};

// Made on demand; the start-up list also makes it and destroys it at shutdown.
RendererSceneRegistry& GetRendererSceneRegistry();
void CreateRendererSceneRegistryIfNeeded();
void DestroyRendererSceneRegistry();
bool RendererSceneRegistryExists();
