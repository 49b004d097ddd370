/*
 * Keeps the renderers that cameras cull in parallel arrays and tells them when they come into view
 * or leave it. A scene handle is an index into these arrays; a removal fills its hole with the
 * last node, so handles change and the moved renderer is given its new one. Culling results arrive
 * through the afterCulling callback as visibility bits, which NotifyBecameInvisible ages from this
 * frame to the last. Removals requested while renderers are being told wait in a list until they
 * can be applied.
 */
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

namespace
{
RendererSceneRegistry* gRendererSceneRegistry = nullptr;

void MarkVisibleNodesCallback(IndexList* visibleIndices, NodeList* nodeLists)
{
    // The callback list holds a plain function, so the call goes through the global and does
    // nothing while there is no registry.
    if (gRendererSceneRegistry != nullptr)
        gRendererSceneRegistry->MarkVisibleNodes(visibleIndices, nodeLists);
}

void InitializeRendererSceneRegistryEntry(void*)
{
    CreateRendererSceneRegistryIfNeeded();
}

void CleanupRendererSceneRegistryEntry(void*)
{
    DestroyRendererSceneRegistry();
}

InitCleanupRegistration gRendererSceneRegistryRegistration(&InitializeRendererSceneRegistryEntry,
                                                           &CleanupRendererSceneRegistryEntry, 0);
} // namespace

void AllocateIndexList(IndexList& list, uint32_t capacity)
{
    // Capacity 0 allocates nothing and leaves the pointer null. The old pointer is overwritten, so
    // a list that still owns an array must go through FreeIndexList first.
    list.indices = capacity == 0 ? nullptr
                                 : static_cast<int32_t*>(MallocWithLabel(capacity * sizeof(int32_t), 16, kMemTempAlloc,
                                                                         0, __FILE__, __LINE__));
    list.size = 0;
    list.capacity = capacity;
}

void FreeIndexList(IndexList& list)
{
    if (list.indices != nullptr)
        FreeWithLabel(list.indices, kMemTempAlloc);
    list = IndexList();
}

RendererSceneRegistry::RendererSceneRegistry()
{
    GetCallbackListRegistry().afterCulling.Register(&MarkVisibleNodesCallback);
}

RendererSceneRegistry::~RendererSceneRegistry()
{
    m_IntermediateRenderers.ClearFrom(0);
    ClearOcclusionBinding();
    // Pairs with the constructor; otherwise a registry made later would register the same callback
    // a second time.
    GetCallbackListRegistry().afterCulling.Unregister(&MarkVisibleNodesCallback);
}

SceneHandle RendererSceneRegistry::AddRenderer(Renderer& renderer)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Appending may reallocate the arrays that a walk is reading. The caller has to handle the
    // invalid handle, since the renderer is then not in the registry.
    if (m_CallbackDepth > 0)
        return kInvalidSceneHandle;
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    return AppendNode(&renderer, static_cast<uint32_t>(renderer.GetLayer()), bounds);
}

SceneHandle RendererSceneRegistry::AppendNode(BaseRenderer* renderer, uint32_t layer, const AABB& bounds)
{
    // The size before the append is the new node's index. The three arrays grow together so that
    // one handle fits them all. The handle is only returned: the caller must store it in the
    // renderer, which RemoveRenderer may later ask for it.
    const SceneHandle handle = static_cast<SceneHandle>(m_Nodes.size());
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_NodeBounds.push_back(bounds);
    m_Visibility.push_back(0);
    return handle;
}

BaseRenderer* RendererSceneRegistry::RemoveRenderer(SceneHandle handle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (handle < 0 || handle >= static_cast<SceneHandle>(m_Nodes.size()))
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* removed = m_Nodes[handle].renderer;
    if (m_CallbackDepth > 0)
    {
        // The flag keeps a handle from being queued twice. A second entry would remove whichever
        // node had moved into the slot after the first.
        if (!m_Nodes[handle].pendingRemoval)
            m_PendingRemovals.push_back(handle);
        m_Nodes[handle].pendingRemoval = 1;
        return removed;
    }
    if (!m_PendingRemovals.empty())
    {
        // The deferred removals go first, so that no node whose renderer may be gone is moved
        // into this slot; they may move this renderer's node too.
        ApplyDeferredRemovals();
        if (removed == nullptr)
            return nullptr;
        // Asked for again because the handle may be stale: with nodes 0 to 4 and a deferred
        // removal of 1, the renderer at 4 now sits at 1.
        handle = static_cast<Renderer*>(removed)->GetSceneHandle();
    }
    if (handle < static_cast<SceneHandle>(GetStaticNodeCount()))
    {
        m_Visibility[handle] = 0;
        m_Nodes[handle].renderer = nullptr;
        m_Nodes[handle].boundsDirty = 0;
        return removed;
    }
    // Removal takes constant time but does not keep the order: with nodes 0 to 4, removing 1
    // copies node 4 into slot 1 and drops slot 4.
    const SceneHandle last = static_cast<SceneHandle>(m_Nodes.size()) - 1;
    if (last != handle)
    {
        if (m_Nodes[last].renderer != nullptr)
        {
            m_Nodes[handle] = m_Nodes[last];
            m_NodeBounds[handle] = m_NodeBounds[last];
            // The moved node keeps what it was told this frame, so that it is not told again.
            m_Visibility[handle] = m_Visibility[last];
            // The dirty list holds handles, and the moved node's old entry now points past the
            // end, so it is queued again under its new one.
            if (m_Nodes[handle].boundsDirty)
                m_DirtyNodes.push_back(handle);
            // Without this the renderer would keep its old handle, and its next removal or bounds
            // update would miss its node. The cast relies on the node holding a Renderer.
            static_cast<Renderer*>(m_Nodes[handle].renderer)->SetSceneHandle(handle);
        }
        else
        {
            // An empty last slot is not moved, but the removed renderer must not stay behind in
            // its slot: it may be freed right after.
            m_Nodes[handle] = SceneNode();
            m_NodeBounds[handle] = AABB::zero;
            m_Visibility[handle] = 0;
        }
    }
    m_Nodes.pop_back();
    m_NodeBounds.pop_back();
    m_Visibility.pop_back();
    return removed;
}

void RendererSceneRegistry::QueueBoundsUpdate(SceneHandle handle)
{
    // The handle is not checked here, so it must be a current one.
    SceneNode& node = m_Nodes[handle];
    if (node.boundsDirty)
        return;
    node.boundsDirty = 1;
    m_DirtyNodes.push_back(handle);
}

void RendererSceneRegistry::ApplyPendingBoundsUpdates()
{
    for (SceneHandle handle : m_DirtyNodes)
    {
        // Removals do not edit the dirty list, so an entry may lie past the end, or name a slot
        // whose new node is not dirty.
        if (handle < 0 || handle >= static_cast<SceneHandle>(m_Nodes.size()))
            continue;
        SceneNode& node = m_Nodes[handle];
        // A node whose removal waits may hold a renderer that is already gone.
        if (!node.boundsDirty || node.renderer == nullptr || node.pendingRemoval)
            continue;
        node.renderer->GetWorldAABB(m_NodeBounds[handle]);
        node.boundsDirty = 0;
    }
    m_DirtyNodes.resize_uninitialized(0);
}

void RendererSceneRegistry::SetCallbacksActive(bool active)
{
    // A depth instead of a flag lets walks nest. Each true needs its matching false, or additions
    // stay refused and removals stay deferred.
    m_CallbackDepth += active ? 1 : -1;
}

void RendererSceneRegistry::ApplyDeferredRemovals()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (m_PendingRemovals.empty())
        return;
    dynamic_array<SceneHandle> pending(kMemDynamicArray);
    // The list is emptied before the loop because RemoveRenderer calls this method again whenever
    // it finds entries waiting.
    pending.swap(m_PendingRemovals);
    std::sort(pending.begin(), pending.end());
    // Highest handle first, so that the last node moved into a hole is never one still waiting.
    // With nodes 0 to 4 and removals 1 and 4, slot 4 is dropped and then node 3 moves to 1; the
    // other way round, node 4 would move to 1 and handle 4 would be invalid.
    for (size_t i = pending.size(); i-- > 0;)
    {
        const SceneHandle handle = pending[i];
        if (handle < static_cast<SceneHandle>(m_Nodes.size()))
            m_Nodes[handle].pendingRemoval = 0;
        RemoveRenderer(handle);
    }
}

void RendererSceneRegistry::NotifyBecameInvisible()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Scripts answering the message may disable renderers: removals wait until the walk is over.
    SetCallbacksActive(true);
    const size_t count = m_Nodes.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Exactly 2 means seen last frame and not marked since. A node seen in both frames holds 3
        // and gets no message.
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr && !m_Nodes[i].pendingRemoval)
            m_Nodes[i].renderer->RendererBecameInvisible();
        // 1, 3 and 5 all become 2, and 2 becomes 0, which also clears the sent bit. This fits one
        // call per frame, ahead of that frame's culling.
        m_Visibility[i] = static_cast<uint8_t>((m_Visibility[i] & kVisibleThisFrame) << 1);
    }
    SetCallbacksActive(false);
    ApplyDeferredRemovals();
}

void RendererSceneRegistry::MarkVisibleNodes(const IndexList* visibleIndices, const NodeList* nodeLists)
{
    const uint32_t staticCount = GetStaticNodeCount();
    for (uint32_t i = 0; i < visibleIndices[kStaticNodeList].size; ++i)
        m_Visibility[visibleIndices[kStaticNodeList].indices[i]] |= kVisibleThisFrame;
    // Dynamic indices count from the first dynamic node, so the static count is added to get a
    // handle.
    for (uint32_t i = 0; i < visibleIndices[kDynamicNodeList].size; ++i)
        m_Visibility[visibleIndices[kDynamicNodeList].indices[i] + staticCount] |= kVisibleThisFrame;
    SetCallbacksActive(true);
    const size_t count = m_Nodes.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Exactly 1 means newly seen and not yet told. 3 was visible last frame as well, and 5 has
        // already been told, for instance after another camera's cull in the same frame.
        if (m_Visibility[i] != kVisibleThisFrame)
            continue;
        // Read again each time: a callback may have deferred this node's removal.
        const SceneNode& node = m_Nodes[i];
        m_Visibility[i] |= kBecameVisibleSent;
        if (node.renderer != nullptr && !node.pendingRemoval)
            node.renderer->RendererBecameVisible();
    }
    // Removals deferred during this walk stay queued here; the next RemoveRenderer outside
    // callbacks or ApplyDeferredRemovals carries them out.
    SetCallbacksActive(false);
}

void RendererSceneRegistry::RebuildIfNeeded()
{
    if (!m_OcclusionRebuildNeeded)
        return;
    m_OcclusionRebuildNeeded = false;
    ApplyPendingBoundsUpdates();
    ClearOcclusionBinding();
}

void RendererSceneRegistry::ClearOcclusionBinding()
{
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
}

RendererSceneRegistry& GetRendererSceneRegistry()
{
    CreateRendererSceneRegistryIfNeeded();
    return *gRendererSceneRegistry;
}

void CreateRendererSceneRegistryIfNeeded()
{
    if (gRendererSceneRegistry == nullptr)
        gRendererSceneRegistry = ORLEN_NEW(RendererSceneRegistry, kMemRenderer)();
}

void DestroyRendererSceneRegistry()
{
    RendererSceneRegistry* registry = gRendererSceneRegistry;
    ORLEN_DELETE(registry, kMemRenderer);
    gRendererSceneRegistry = nullptr;
}

// Lets a caller ask without creating the registry, as GetRendererSceneRegistry would, even after
// it was destroyed.
bool RendererSceneRegistryExists()
{
    return gRendererSceneRegistry != nullptr;
}
