/*
 * Keeps renderer components registered with the scene registry and supplies each registered node
 * with bounds, layer, message and LOD data. Setters and loading compare the wanted state with
 * m_SceneHandle and queue the renderer in a pending list, linked through fields inside the
 * renderer itself. ProcessPendingRendererUpdates drains that list and lets UpdateSceneRegistration
 * add, refresh or remove the node. Later transform, layer and material changes either write to the
 * node directly or mark the bounds dirty, and UpdateTransformInfo rebuilds the world box from the
 * local box and the matrix of the transform chosen by GetTransformForBounds.
 */
#include "Runtime/Graphics/Renderers/Renderer.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/LODGroupEntry.h"
#include "Runtime/Graphics/Renderers/RendererAnimationBindings.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

namespace
{
// Bit of a game object's wanted-message mask set when a script handles "OnWillRenderObject".
constexpr uint32_t kWantsWillRenderObjectBit = 16;
constexpr uint32_t kHiddenDontSaveFlags = 61;
// Set by PostInitializeClass, reset by CleanupClass and resolved anew on each GetFallbackTransform
// call.
PPtr<Transform> gFallbackTransform;
} // namespace

// An intrusive list of renderers, in link order; each renderer is in at most one list.
class RendererPendingList
{
public:
    // The renderer must not be linked anywhere yet: its link fields are overwritten without a look
    // at their old values, so callers test m_PendingOwner first. Linking A and then B gives the
    // order B, A.
    void LinkFront(Renderer& renderer)
    {
        renderer.m_PendingOwner = this;
        renderer.m_PendingPrevious = nullptr;
        renderer.m_PendingNext = m_First;
        if (m_First != nullptr)
            m_First->m_PendingPrevious = &renderer;
        else
            m_Last = &renderer;
        m_First = &renderer;
        ++m_Count;
    }
    // The renderer must be linked in this very list, which is why callers go through
    // m_PendingOwner. A missing neighbour means the renderer is at an end, so m_First or m_Last
    // moves instead; unlinking a sole renderer sets both to null.
    void Unlink(Renderer& renderer)
    {
        if (renderer.m_PendingPrevious != nullptr)
            renderer.m_PendingPrevious->m_PendingNext = renderer.m_PendingNext;
        else
            m_First = renderer.m_PendingNext;
        if (renderer.m_PendingNext != nullptr)
            renderer.m_PendingNext->m_PendingPrevious = renderer.m_PendingPrevious;
        else
            m_Last = renderer.m_PendingPrevious;
        renderer.m_PendingPrevious = renderer.m_PendingNext = nullptr;
        renderer.m_PendingOwner = nullptr;
        --m_Count;
    }
    // Moves every renderer of `other` behind this list's, in order.
    void AppendAll(RendererPendingList& other)
    {
        // Each moved renderer has to name its new list, or a later m_PendingOwner->Unlink would
        // adjust the ends and count of the wrong one. This makes the move linear in the size of
        // `other`, though the splice itself takes constant time.
        for (Renderer* walk = other.m_First; walk != nullptr; walk = walk->m_PendingNext)
            walk->m_PendingOwner = this;
        if (other.m_First == nullptr)
            return;
        if (m_Last != nullptr)
        {
            m_Last->m_PendingNext = other.m_First;
            other.m_First->m_PendingPrevious = m_Last;
        }
        else
            m_First = other.m_First;
        m_Last = other.m_Last;
        m_Count += other.m_Count;
        // `other` must let go of the chain, since both lists would otherwise claim the same
        // renderers. Appending 3 renderers to a list of 2 leaves counts of 5 and 0.
        other.m_First = other.m_Last = nullptr;
        other.m_Count = 0;
    }
    Renderer* First() const { return m_First; }
    bool IsEmpty() const { return m_First == nullptr; }
    int Count() const { return m_Count; }

private:
    Renderer* m_First = nullptr;
    Renderer* m_Last = nullptr;
    int m_Count = 0;
};

namespace
{
RendererPendingList gPendingRenderers;
// Renderers queued while a ProcessPendingRendererUpdates walk was running; they return to
// gPendingRenderers only in a call with merge set.
RendererPendingList gCarriedOverRenderers;

void HandleRendererTransformChanged(Component* receiver, int, MessageData*)
{
    // The least-form sprite renderer is a class-25 component without this base.
    if (Renderer* renderer = dynamic_cast<Renderer*>(receiver))
        renderer->OnTransformChanged();
}

void HandleRendererLayersChanged(Component* receiver, int, MessageData*)
{
    if (Renderer* renderer = dynamic_cast<Renderer*>(receiver))
        renderer->OnLayersChanged();
}
} // namespace

Renderer::Renderer(uint8_t rendererType, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(rendererType), m_Materials(label), m_SubsetIndices(label)
{
    m_ReflectionProbeUsage = 1;
    m_UseLightProbes = 1;
}

Renderer::~Renderer()
{
    // A renderer still linked here would leave its neighbours, or the list's ends, pointing at
    // freed memory.
    if (m_PendingOwner != nullptr)
        m_PendingOwner->Unlink(*this);
    if (m_CustomProperties != nullptr)
        DeleteCustomProperties();
}

void Renderer::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleRendererTransformChanged, kMessageParameterInt);
    RegisterClassMessageHandler(kClassID, kOnLayersChanged, &HandleRendererLayersChanged, 0);
    RegisterRendererAnimationBindings();
}

void Renderer::PostInitializeClass()
{
    GameObject* gameObject = CreateGameObjectWithHideFlags("", true, kHiddenDontSaveFlags, "Transform", nullptr);
    if (gameObject != nullptr)
        gFallbackTransform = gameObject->GetTransformComponent();
}

void Renderer::CleanupClass()
{
    CleanupRendererAnimationBindings();
    gFallbackTransform = PPtr<Transform>();
}

Transform* Renderer::GetFallbackTransform()
{
    return gFallbackTransform.Resolve();
}

// Membership -------------------------------------------------------------------------------------

bool Renderer::IsInScene() const
{
    // Tells whether the renderer ought to be registered, not whether it is: a queued renderer can
    // give true here while m_SceneHandle is still invalid.
    return m_Enabled && m_IsRenderable && IsActiveInHierarchy();
}

void Renderer::SetEnabled(bool enabled)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_Enabled = enabled ? 1 : 0;
    // Passing the unchanged renderable flag back in makes SetIsRenderable weigh the new m_Enabled
    // value and queue or remove the renderer as needed.
    SetIsRenderable(m_IsRenderable != 0);
}

void Renderer::SetIsRenderable(bool renderable)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_IsRenderable = renderable ? 1 : 0;
    const bool want = IsInScene();
    const bool have = m_SceneHandle != kInvalidSceneHandle;
    // Covers the queued renderer that is switched off before it was registered: both values are
    // false, so it stays linked, and UpdateSceneRegistration finds IsInScene false when its turn
    // comes.
    if (want == have)
        return;
    if (want)
    {
        // An already linked renderer keeps its place; linking it a second time would corrupt the
        // chain.
        if (m_PendingOwner == nullptr)
            gPendingRenderers.LinkFront(*this);
        return;
    }
    RemoveFromScene();
    if (m_PendingOwner != nullptr)
        m_PendingOwner->Unlink(*this);
    InvokeEvent(kObjectEventBecameInvisible);
}

void Renderer::SetQueuedForSceneUpdate(bool queued)
{
    // Past this test the two states differ, so with queued false m_PendingOwner is known to be
    // non-null. That owner may be any of the lists, including the one being walked.
    if ((m_PendingOwner != nullptr) == queued)
        return;
    if (queued)
        gPendingRenderers.LinkFront(*this);
    else
        m_PendingOwner->Unlink(*this);
}

void Renderer::UpdateSceneRegistration()
{
    if (IsInScene())
    {
        // Does nothing for a renderer that already has a handle, so queuing a registered renderer
        // amounts to a refresh of its node.
        AddToScene();
        UpdateSceneNode();
    }
    else
        RemoveFromScene();
}

void Renderer::AddToScene()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (m_SceneHandle == kInvalidSceneHandle)
        m_SceneHandle = GetRendererSceneRegistry().AddRenderer(*this);
}

void Renderer::RemoveFromScene()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    // Read before the registry call and acted on after it, so that the invisible notifications go
    // out once the node is gone.
    const bool wasVisible = m_IsVisible != 0;
    GetRendererSceneRegistry().RemoveRenderer(m_SceneHandle);
    // Cleared before the notifications: a handler that leads back into RemoveFromScene then
    // returns early instead of removing the same handle twice.
    m_SceneHandle = kInvalidSceneHandle;
    if (wasVisible)
        RendererBecameInvisible();
}

void Renderer::UpdateSceneNode()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    GetWorldAABB(registry.GetBoundsOf(m_SceneHandle));
    SceneNode& node = registry.GetNode(m_SceneHandle);
    node.boundsDirty = 0;
    // The constant is the mask value itself, not a bit position: a wanted mask of 24 gives 24 & 16
    // = 16 and sets the flag, while 8 gives 0 and clears it.
    node.needsWillRenderObject = (GetGameObject().GetWantedMessageMask() & kWantsWillRenderObjectBit) != 0;
    node.layer = static_cast<uint32_t>(GetLayer());
    UpdateSceneNodeLOD(node);
}

// Copies the group's index and this renderer's mask into the node, or zeroes for both when the
// renderer has no group entry. The values are a snapshot, so a changed entry shows in the node
// only after the next UpdateSceneNode.
void Renderer::UpdateSceneNodeLOD(SceneNode& node)
{
    node.lodDataIndex = 0;
    if (m_LODGroupEntry != nullptr)
    {
        node.lodGroupIndex = static_cast<uint16_t>(m_LODGroupEntry->groupIndex);
        node.lodMask = m_LODGroupEntry->GetRendererLODMask(GetInstanceID());
    }
    else
    {
        node.lodGroupIndex = 0;
        node.lodMask = 0;
    }
}

void ProcessPendingRendererUpdates(bool merge)
{
    // Carried-over renderers join behind those already pending, so they are visited after them.
    if (merge && !gCarriedOverRenderers.IsEmpty())
        gPendingRenderers.AppendAll(gCarriedOverRenderers);
    // The walk takes the renderers out of the pending list first: those linked again meanwhile
    // land in the emptied list and wait for the next call; those unlinked are simply not visited.
    RendererPendingList walk;
    walk.AppendAll(gPendingRenderers);
    // The head is read afresh each round because an update may unlink other renderers from the
    // walk, which would make a saved next pointer stale.
    while (Renderer* renderer = walk.First())
    {
        // Unlinking comes before the update so that the renderer can be queued again during it;
        // while still linked, SetQueuedForSceneUpdate(true) would return early and the request
        // would be lost.
        walk.Unlink(*renderer);
        renderer->UpdateSceneRegistration();
    }
    // Whatever was queued during the walk is set aside, so gPendingRenderers is empty whenever
    // this function returns.
    if (!gPendingRenderers.IsEmpty())
        gCarriedOverRenderers.AppendAll(gPendingRenderers);
}

int GetPendingRendererCount()
{
    return gPendingRenderers.Count();
}

int GetCarriedOverRendererCount()
{
    return gCarriedOverRenderers.Count();
}

// Object life -------------------------------------------------------------------------------------

void Renderer::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 1) == 0)
        SetIsRenderable(m_IsRenderable != 0);
    // The mask 0xD covers the bits 1, 4 and 8, so an awake mode of 2 alone keeps the current
    // m_SortingLayer. Otherwise the layer value is looked up again from the stored ID, with 0 when
    // there is no tag manager.
    if ((awakeMode & 0xD) != 0)
    {
        const TagManager* tags = GetTagManagerPtr();
        m_SortingLayer = static_cast<int16_t>(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(m_SortingLayerID) : 0);
    }
    // Queues on activity alone, even for a disabled renderer, because UpdateSceneRegistration
    // checks the full IsInScene condition later. An inactive renderer is taken out of its list
    // here.
    SetQueuedForSceneUpdate(GetGameObjectPtr() != nullptr && IsActiveInHierarchy());
    // Has to follow the lookup above, as the key is built from m_SortingLayer and m_SortingOrder.
    RefreshSortKey();
}

void Renderer::Deactivate(int deactivateMode)
{
    // Removal can send invisible notifications, so the unlink comes second and also drops a link
    // made by one of their handlers.
    RemoveFromScene();
    if (m_PendingOwner != nullptr)
        m_PendingOwner->Unlink(*this);
}

void Renderer::CleanupBeforeDestroy()
{
    // The node must be gone before the memory is: destruction without a deactivation (objects
    // deleted without messages) still leaves the registry clean.
    RemoveFromScene();
    if (m_PendingOwner != nullptr)
        m_PendingOwner->Unlink(*this);
    // The group entry is not owned: the renderer only strikes its instance ID from it and forgets
    // the pointer.
    if (m_LODGroupEntry != nullptr)
    {
        m_LODGroupEntry->RemoveRenderer(GetInstanceID());
        m_LODGroupEntry = nullptr;
    }
    Component::CleanupBeforeDestroy();
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    // Loaded data may hold a subset list whose length differs from the material slots; this evens
    // them out.
    FixSubsetIndices();
}

void Renderer::ResetFromContext()
{
    SetMaterialCount(1);
}

void Renderer::WantedMessageMaskChanged(uint32_t newMask)
{
    // Without a node there is nothing to update, since UpdateSceneNode reads the current mask when
    // the renderer is registered.
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererSceneRegistry().GetNode(m_SceneHandle).needsWillRenderObject = (newMask & kWantsWillRenderObjectBit) != 0;
}

// Visibility ---------------------------------------------------------------------------------------

void Renderer::RendererBecameVisible()
{
    // Set before the event and the message, so handlers that ask IsVisibleInAnyCamera already get
    // the new answer. RendererBecameInvisible does the same with 0, but sends the message before
    // the event.
    m_IsVisible = 1;
    InvokeEvent(kObjectEventBecameVisible);
    DispatchMessage(kOnBecameVisible);
}

void Renderer::RendererBecameInvisible()
{
    m_IsVisible = 0;
    DispatchMessage(kOnBecameInvisible);
    InvokeEvent(kObjectEventBecameInvisible);
}

int Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

// Bounds -------------------------------------------------------------------------------------------

void Renderer::MarkBoundsDirty()
{
    // The flag is set for unregistered renderers too, so the local box is still recomputed at the
    // next UpdateTransformInfo; only registered ones are also queued with the registry.
    m_BoundsDirty = 1;
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererSceneRegistry().QueueBoundsUpdate(m_SceneHandle);
}

void Renderer::SetLocalAABB(const AABB& box)
{
    // Only the local box changes; the world box follows when UpdateTransformInfo next runs.
    m_TransformInfo.localAABB = box;
}

void Renderer::OnTransformChanged()
{
    m_TransformDirty = 1;
    MarkBoundsDirty();
}

void Renderer::OnLayersChanged()
{
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererSceneRegistry().GetNode(m_SceneHandle).layer = static_cast<uint32_t>(GetLayer());
}

// A static-batched renderer takes its space from the batch root, or the shared fallback once the
// root no longer resolves, and not from its own game object. The result can be null, which
// RefreshWorldMatrixIfDirty answers with an identity matrix.
Transform* Renderer::GetTransformForBounds() const
{
    if (IsStaticBatched())
    {
        if (Transform* root = m_StaticBatchRoot.Resolve())
            return root;
        return GetFallbackTransform();
    }
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
}

void Renderer::RefreshWorldMatrixIfDirty()
{
    Transform* transform = GetTransformForBounds();
    if (!m_TransformDirty)
        return;
    if (transform != nullptr)
        m_TransformInfo.transformType = transform->GetLocalToWorldMatrix(m_TransformInfo.worldMatrix);
    else
    {
        m_TransformInfo.worldMatrix.SetIdentity();
        m_TransformInfo.transformType = 0;
    }
}

void Renderer::UpdateTransformInfo()
{
    // The order matters: the world box below is computed from both the matrix refreshed here and
    // the local box that UpdateLocalAABB may replace.
    RefreshWorldMatrixIfDirty();
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

// Materials and subsets ------------------------------------------------------------------------------

PPtr<Orlen::Material> Renderer::GetMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return PPtr<Orlen::Material>();
    return m_Materials[index];
}

void Renderer::SetMaterial(PPtr<Orlen::Material> material, int index)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (index >= 0 && index < GetMaterialCount())
        m_Materials[index] = material;
}

void Renderer::SetMaterialCount(int count)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (count < 0 || count == GetMaterialCount())
        return;
    // Slots added by growth start as empty references, and shrinking drops the last slots. The
    // subset list is fitted afterwards because it takes its length from m_Materials.
    m_Materials.resize_initialized(static_cast<size_t>(count), PPtr<Orlen::Material>());
    FixSubsetIndices();
    MarkBoundsDirty();
}

void Renderer::FixSubsetIndices()
{
    // An empty list is left empty, since filling it would turn the renderer into a static-batched
    // one.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t previous = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    // Added slots get their own number and stored ones keep theirs: {4, 5} with four materials
    // becomes {4, 5, 2, 3}. With one material it is cut to {4}, and with none it becomes empty,
    // which ends static batching.
    for (size_t i = previous; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    MarkBoundsDirty();
}

int Renderer::GetSubsetIndex(int index) const
{
    if (!IsStaticBatched())
        return index;
    // Stored data can list fewer subsets than material slots: such a slot draws no subset.
    return index >= 0 && static_cast<size_t>(index) < m_SubsetIndices.size() ? static_cast<int>(m_SubsetIndices[index]) : -1;
}

void Renderer::SetSubsetIndex(int index, int value)
{
    // The first call starts from a list in which each slot maps to itself, which also makes
    // IsStaticBatched true. With three materials, SetSubsetIndex(1, 7) gives {0, 7, 2}.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    if (index >= 0 && index < GetMaterialCount())
        m_SubsetIndices[index] = static_cast<uint32_t>(value);
    MarkBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    // Emptying the list ends static batching: GetSubsetIndex returns plain slot numbers again and
    // GetTransformForBounds goes back to the game object's own transform.
    m_SubsetIndices.clear_dealloc();
    MarkBoundsDirty();
}

Orlen::Material* Renderer::GetAndInstantiateMaterial(int index, int flags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // A negative slot names no slot: nothing is grown or replaced.
    if (index < 0)
        return nullptr;
    Orlen::Material* instance = nullptr;
    if (index < GetMaterialCount())
    {
        Orlen::Material* material = m_Materials[index].Resolve();
        instance = Orlen::Material::GetInstanceForRenderer(material, GetInstanceID());
        // Getting the same material back means the slot already holds what is needed, so nothing
        // is stored.
        if (instance == material)
            return material;
    }
    else
        instance = Orlen::Material::GetInstanceForRenderer(nullptr, GetInstanceID());
    // The maximum keeps this from ever shrinking the list. With 2 slots, index 4 grows it to 5 and
    // leaves slots 2 and 3 empty, while index 1 asks for 2 and changes nothing.
    SetMaterialCount(std::max(GetMaterialCount(), index + 1));
    m_Materials[index] = instance;
    return instance;
}

// The block is created on first use and belongs to the renderer; the returned reference holds
// until DeleteCustomProperties, which the destructor also calls.
ShaderPropertyBlock& Renderer::GetOrCreateCustomProperties()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = ORLEN_NEW(ShaderPropertyBlock, kMemRenderer)();
    return *m_CustomProperties;
}

void Renderer::DeleteCustomProperties()
{
    ORLEN_DELETE(m_CustomProperties, kMemRenderer);
    m_CustomProperties = nullptr;
}

bool UpdateRendererBoundsOnGameObject(GameObject& gameObject, AABB& out)
{
    // The least-form sprite renderer is a class-25 component without this base.
    Renderer* renderer = dynamic_cast<Renderer*>(gameObject.FindComponentDerivedFrom(Renderer::kClassID));
    Transform* transform = gameObject.GetTransformComponent();
    if (renderer != nullptr && transform != nullptr)
    {
        const TransformInfo& info = renderer->RefreshTransformInfo();
        // Boxes with a zero extent count as empty and take the failure path below.
        if (info.localAABB.m_Extent != Vector3f(0, 0, 0))
        {
            // For an ordinary renderer both matrices come from the same transform and nearly
            // cancel out. They differ for a static-batched one, whose world matrix is that of the
            // batch root, so the product carries the box from the root's space into the object's.
            Matrix4x4f toObject = transform->GetWorldToLocalMatrix();
            toObject *= info.worldMatrix;
            TransformAABB(info.localAABB, toObject, out);
            return true;
        }
    }
    out = AABB::zero;
    return false;
}

void RegisterClassCallbacks_Renderer()
{
    RegisterClassCallbacks(Renderer::kClassID, &RegisterObjectClass<Renderer>, &Renderer::InitializeClass,
                           &Renderer::PostInitializeClass, &Renderer::CleanupClass);
}
