#include <algorithm>
#include "Runtime/UI/Canvas.h"
#include <cmath>
#include <numbers>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Core/ObjectModel/Transform/HierarchyBroadcastBatch.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/UI/CanvasRegistry.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/UI/NestedCanvasWalk.h"

namespace UI
{
namespace
{
// Hide flags of the default UI material: kept out of scenes and never unloaded.
constexpr uint32_t kDefaultCanvasMaterialHideFlags = 61;

// Kept by reference, so a material destroyed with the objects of a test run is made again.
PPtr<Orlen::Material> gDefaultCanvasMaterial;

void MarkAggregateBoundsDirtyChain(Canvas* canvas)
{
    if (canvas != nullptr)
        canvas->MarkAggregateBoundsDirtyUpwards();
}
} // namespace

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_RenderData.SetFlags(kCanvasRebuildAll);
    NoteContentChanged();
}

Canvas::~Canvas()
{
    // A renderer below may have found this canvas as its nearest.
    NoteContentChanged();
    CanvasRenderer::NoteCanvasesChanged();
}

// The hosts are kept per canvas with the generation they were computed in. A canvas whose link or
// override flags change forgets its own; one with linked children bumps the generation, so that
// every canvas below it computes them again. A stale canvas takes them from its parent's, which are
// computed first: the walk up stops at the first canvas whose hosts are current, and a whole stale
// chain is computed in one pass, top down, each canvas once.
const Canvas::HostCache& Canvas::Hosts() const
{
    if (m_Hosts.generation == s_HostGeneration)
        return m_Hosts;
    dynamic_array<const Canvas*> stale(kMemTempAlloc);
    // Every canvas sits on its own transform, so a chain longer than the transforms that exist loops
    // (links left by a hierarchy that looped): it is cut there with an error, the last canvas
    // reached taken as a root.
    const size_t limit = Transform::GetLiveCount();
    const Canvas* above = this;
    while (above != nullptr && above->m_Hosts.generation != s_HostGeneration)
    {
        if (stale.size() > limit)
        {
            ErrorStringObject(Format("Canvas %s: its parent canvases loop back on themselves; the walk stopped after %zu canvases.",
                                     ObjectNameForMessage(*this).c_str(), stale.size() - 1),
                              GetInstanceID());
            above = nullptr;
            break;
        }
        CountCanvasWalkStep();
        stale.push_back(above);
        above = above->m_ParentCanvas;
    }
    for (size_t i = stale.size(); i-- > 0;)
    {
        const Canvas& canvas = *stale[i];
        HostCache& hosts = canvas.m_Hosts;
        Canvas* self = const_cast<Canvas*>(&canvas);
        const HostCache* parent = i + 1 < stale.size() ? &stale[i + 1]->m_Hosts : (above != nullptr ? &above->m_Hosts : nullptr);
        if (parent == nullptr)
            hosts = HostCache{s_HostGeneration, self, self, self, 0};
        else
            hosts = HostCache{s_HostGeneration, parent->root, canvas.m_OverrideSorting ? self : parent->sortingHost,
                              canvas.m_OverridePixelPerfect ? self : parent->pixelHost, parent->depth + 1};
    }
    return m_Hosts;
}

void Canvas::ForgetHosts()
{
    if (m_LinkedChildren != 0)
        ++s_HostGeneration;
    else
        m_Hosts.generation = 0;
}

void Canvas::ForgetEntryFlagWalks()
{
    if (m_LinkedChildren != 0)
        ++s_EntryFlagEpoch;
    else
        m_FlaggedUpwardsEpoch = 0;
}

void Canvas::SetParentLink(Canvas* parent)
{
    if (parent == m_ParentCanvas)
        return;
    if (m_ParentCanvas != nullptr)
        --m_ParentCanvas->m_LinkedChildren;
    if (parent != nullptr)
        ++parent->m_LinkedChildren;
    m_ParentCanvas = parent;
    ForgetHosts();
    NoteAlphasChanged();
    NoteContentChanged();
    ForgetEntryFlagWalks();
}

bool Canvas::IsOnParentChainOf(Canvas& parent) const
{
    // Only a canvas of the same root, no deeper than parent, can be on its chain: the one as many
    // levels up from parent as parent is deeper than this one.
    const HostCache own = Hosts();
    const HostCache parentHosts = parent.Hosts();
    if (own.root != parentHosts.root || parentHosts.depth < own.depth)
        return false;
    const Canvas* canvas = &parent;
    for (size_t level = parentHosts.depth; level > own.depth && canvas != nullptr; --level)
    {
        CountCanvasWalkStep();
        canvas = canvas->m_ParentCanvas;
    }
    return canvas == this;
}

Canvas& Canvas::GetRootCanvas()
{
    return *Hosts().root;
}

const Canvas& Canvas::GetRootCanvas() const
{
    return *Hosts().root;
}

const Canvas& Canvas::GetSortingHost() const
{
    return *Hosts().sortingHost;
}

const Canvas& Canvas::GetPixelHost() const
{
    return *Hosts().pixelHost;
}

bool Canvas::GetKnownInheritedAlpha(float& alpha) const
{
    if (m_InheritedAlphaGeneration != s_AlphaGeneration)
        return false;
    alpha = m_InheritedAlpha;
    return true;
}

void Canvas::KeepInheritedAlpha(float alpha) const
{
    m_InheritedAlpha = alpha;
    m_InheritedAlphaGeneration = s_AlphaGeneration;
}

void Canvas::SetOverridePixelPerfect(bool overridePixelPerfect)
{
    if (overridePixelPerfect == m_OverridePixelPerfect)
        return;
    m_OverridePixelPerfect = overridePixelPerfect;
    ForgetHosts();
}

Camera* Canvas::ResolveWorldCamera() const
{
    return GetRootCanvas().m_Camera.Resolve();
}

int Canvas::GetRenderMode() const
{
    const Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == kScreenSpaceCamera && root.m_Camera.Resolve() == nullptr)
        return kScreenSpaceOverlay;
    return root.m_RenderMode;
}

int Canvas::GetRenderOrder() const
{
    const CanvasRegistry* registry = GetCanvasRegistryPtr();
    return registry != nullptr ? registry->GetRenderOrder(*this) : 0;
}

RectTransform* Canvas::GetRectTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? AsRectTransform(gameObject->GetTransformComponent()) : nullptr;
}

void Canvas::BroadcastToHierarchy(const MessageDefinition& message)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    if (transform == nullptr)
        return;
    MessageData noArgument;
    transform->DispatchMessageToHierarchy(message, noArgument);
}

bool Canvas::AnnounceHierarchyChange()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    return transform == nullptr || BroadcastToHierarchyOnceABatch(*transform, kOnCanvasHierarchyChanged);
}

void Canvas::SetRenderMode(int mode)
{
    // Only the three modes exist: a value beyond them (a script's cast) takes the nearest one.
    m_RenderMode = std::clamp(mode, int(kScreenSpaceOverlay), int(kWorldSpace));
    m_RenderData.SetFlags(kCanvasRebuildAll);
}

void Canvas::SetWorldCamera(PPtr<Camera> camera)
{
    m_Camera = camera;
}

void Canvas::SetPlaneDistance(float distance)
{
    m_PlaneDistance = distance;
}

void Canvas::SetScaleFactor(float scale)
{
    Canvas& root = GetRootCanvas();
    if (scale != scale)
        return;
    scale = std::max(scale, kMinimumScaleFactor);
    if (scale == root.m_ScaleFactor)
        return;
    root.m_ScaleFactor = scale;
    root.UpdateCanvasRect(true);
    root.BroadcastToHierarchy(kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
{
    Canvas& root = GetRootCanvas();
    pixelsPerUnit = std::max(pixelsPerUnit, kMinimumScaleFactor);
    if (pixelsPerUnit == root.m_ReferencePixelsPerUnit)
        return;
    root.m_ReferencePixelsPerUnit = pixelsPerUnit;
    root.BroadcastToHierarchy(kOnRectTransformDimensionsChange);
}

bool Canvas::IsInNestedListOf(const Canvas& parent) const
{
    CountCanvasWalkStep();
    return m_NestedPlace < parent.m_NestedCanvases.size() && parent.m_NestedCanvases[m_NestedPlace] == this;
}

void Canvas::AddToNestedList(Canvas& parent)
{
    m_NestedPlace = parent.m_NestedCanvases.size();
    parent.m_NestedCanvases.push_back(this);
    parent.m_RenderData.SetFlags(kCanvasRebuildEntries);
}

void Canvas::RemoveFromNestedList(Canvas& parent)
{
    // The parent's entry rebuild sorts the list before anything reads its order: the last one
    // takes this one's place.
    if (IsInNestedListOf(parent))
    {
        Canvas* last = parent.m_NestedCanvases.back();
        parent.m_NestedCanvases[m_NestedPlace] = last;
        last->m_NestedPlace = m_NestedPlace;
        parent.m_NestedCanvases.pop_back();
    }
    parent.m_RenderData.SetFlags(kCanvasRebuildEntries);
}

void Canvas::RenumberNestedList()
{
    CountCanvasWalkStep(m_NestedCanvases.size());
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
        m_NestedCanvases[i]->m_NestedPlace = i;
}

void Canvas::SetOverrideSorting(bool overrideSorting)
{
    if (m_ParentCanvas == nullptr || overrideSorting == m_OverrideSorting)
        return;
    m_OverrideSorting = overrideSorting;
    ForgetHosts();
    CanvasRegistry* registry = GetCanvasRegistryPtr();
    if (overrideSorting)
    {
        RemoveFromNestedList(*m_ParentCanvas);
        if (registry != nullptr)
            registry->AddCanvas(*this);
    }
    else
    {
        AddToNestedList(*m_ParentCanvas);
        m_ParentCanvas->MarkAggregateBoundsDirtyUpwards();
        if (registry != nullptr)
            registry->RemoveCanvas(*this);
    }
    AnnounceHierarchyChange();
    RefreshWorldToRoot();
}

void Canvas::SetSortingOrder(int order)
{
    if (m_ParentCanvas != nullptr && !m_OverrideSorting)
        return;
    if (const CanvasRegistry* registry = GetCanvasRegistryPtr())
        registry->WillChangeSortingOrder(*this);
    m_SortingOrder = static_cast<int16_t>(order);
    if (CanvasRegistry* registry = GetCanvasRegistryPtr())
    {
        registry->NoteSortingOrder(m_SortingOrder);
        if (GetRenderMode() == kScreenSpaceOverlay)
            registry->SortCanvases();
    }
}

void Canvas::SetSortingLayerID(int layerID)
{
    if (GetRenderMode() == kScreenSpaceOverlay || (m_ParentCanvas != nullptr && !m_OverrideSorting))
        return;
    TagManager* tags = GetTagManagerPtr();
    if (tags == nullptr || !tags->IsSortingLayerUniqueIDValid(layerID))
        layerID = 0;
    if (layerID == m_SortingLayerID)
        return;
    m_SortingLayerID = layerID;
    RefreshSortingLayerValue();
}

void Canvas::RefreshSortingLayerValue()
{
    const TagManager* tags = GetTagManagerPtr();
    m_SortingLayerValue = static_cast<int16_t>(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(m_SortingLayerID) : 0);
}

void Canvas::UpdateCanvasRect(bool placeCamera)
{
    RectTransform* rect = GetRectTransform();
    if (m_ParentCanvas == nullptr && m_RenderMode <= kScreenSpaceCamera && rect != nullptr)
    {
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));
        const int mode = GetRenderMode();
        const float scale = m_ScaleFactor;
        float width = 0.0f, height = 0.0f, worldScale = scale;
        if (mode == kScreenSpaceOverlay)
        {
            width = static_cast<float>(GetCameraScreenWidth());
            height = static_cast<float>(GetCameraScreenHeight());
        }
        else
        {
            const Camera& camera = *ResolveWorldCamera();
            const Rectf pixels = camera.GetPixelRect();
            width = pixels.width;
            height = pixels.height;
            worldScale = 1.0f;
            if (height != 0.0f && height == height)
            {
                if (camera.GetOrthographic())
                    worldScale = 2.0f * camera.GetOrthographicSize() / height;
                else
                    worldScale = 2.0f * m_PlaneDistance *
                                 std::tan(camera.GetFieldOfView() * 0.5f / 360.0f * 2.0f * std::numbers::pi_v<float>) / height;
            }
            worldScale *= scale;
        }
        const Vector2f size(width / scale, height / scale);
        if (size != rect->GetSizeDelta())
            rect->SetSizeDelta(size);
        uint32_t mask = 0;
        const Vector3f& localScale = rect->GetLocalScale();
        if (localScale.x != worldScale || localScale.y != worldScale || localScale.z != worldScale)
        {
            rect->SetLocalValuesInternal(rect->GetLocalPosition(), rect->GetLocalRotation(), Vector3f(worldScale, worldScale, worldScale));
            rect->UpdateScaleKind();
            mask |= kScaleChanged;
        }
        if (mode == kScreenSpaceOverlay)
        {
            rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
            if (rect->GetLocalRotation() != Quaternionf::identity)
            {
                rect->SetLocalValuesInternal(rect->GetLocalPosition(), Quaternionf::identity, rect->GetLocalScale());
                mask |= kRotationChanged;
            }
        }
        else if (placeCamera)
        {
            PlaceInFrontOfCamera(mask);
        }
        if (mask != 0)
            rect->SendTransformChanged(mask);
    }
    // Only a root canvas is sized here: a nested one (listed under its parent, so never a root)
    // takes its rectangle from its own layout, so the nested canvases need no visit.
}

void Canvas::PlaceInFrontOfCamera(uint32_t& mask)
{
    if (m_ParentCanvas != nullptr || GetRenderMode() != kScreenSpaceCamera)
        return;
    Camera* camera = ResolveWorldCamera();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* own = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    Transform* cameraTransform = camera != nullptr && camera->GetGameObjectPtr() != nullptr
                                     ? camera->GetGameObject().GetTransformComponent()
                                     : nullptr;
    if (own == nullptr || cameraTransform == nullptr || cameraTransform == own || cameraTransform->IsChildOf(*own))
        return;
    Vector3f cameraPosition;
    Quaternionf cameraRotation;
    cameraTransform->GetPositionAndRotation(cameraPosition, cameraRotation);
    const Vector3f target = cameraPosition + RotateVectorByQuat(cameraRotation, Vector3f(0.0f, 0.0f, 1.0f)) * m_PlaneDistance;
    if (target != own->GetPosition())
    {
        own->SetPositionWithoutNotification(target);
        mask |= kPositionChanged;
    }
    if (own->GetRotation() != cameraRotation)
    {
        own->SetRotationWithoutNotification(cameraRotation);
        mask |= kRotationChanged;
    }
}

void Canvas::UpdateCameraPlacement()
{
    uint32_t mask = 0;
    PlaceInFrontOfCamera(mask);
    if (mask != 0)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            gameObject->GetTransformComponent()->SendTransformChanged(mask);
    }
}

void Canvas::Detach(Canvas* parent)
{
    if (parent == nullptr || m_OverrideSorting)
    {
        if (CanvasRegistry* registry = GetCanvasRegistryPtr())
            registry->RemoveCanvas(*this);
    }
    else
    {
        RemoveFromNestedList(*parent);
    }
}

void Canvas::Attach(Canvas* parent)
{
    if (parent == nullptr || m_OverrideSorting)
    {
        if (CanvasRegistry* registry = GetCanvasRegistryPtr())
            registry->AddCanvas(*this);
    }
    else
    {
        AddToNestedList(*parent);
    }
}

Canvas* Canvas::FindEnabledParentCanvas()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    if (transform == nullptr)
        return nullptr;
    dynamic_array<Canvas*> passed(kMemTempAlloc);
    passed.push_back(this);
    Canvas* found = nullptr;
    for (Transform* node = transform->GetParent(); node != nullptr; node = node->GetParent())
    {
        CountCanvasWalkStep();
        GameObject* object = node->GetGameObjectPtr();
        auto* canvas = object != nullptr ? static_cast<Canvas*>(object->FindComponentByExactClass(kClassID)) : nullptr;
        if (canvas == nullptr)
            continue;
        if (canvas->IsAddedToManager())
        {
            found = canvas;
            break;
        }
        if (canvas->m_EnabledParentEpoch == s_CanvasLeaveEpoch)
        {
            found = canvas->m_EnabledParentFound;
            break;
        }
        passed.push_back(canvas);
    }
    for (Canvas* canvas : passed)
    {
        canvas->m_EnabledParentFound = found;
        canvas->m_EnabledParentEpoch = s_CanvasLeaveEpoch;
    }
    return found;
}

void Canvas::UpdateParentCanvas()
{
    Canvas* parent = FindEnabledParentCanvas();
    // A link kept was checked when it was made.
    if (parent == m_ParentCanvas)
        return;
    // Only a hierarchy that loops puts a canvas's parent below it; the link would make every walk
    // up the canvases (root, hosts, bounds) go round for ever.
    if (parent != nullptr && IsOnParentChainOf(*parent))
    {
        ErrorStringObject(Format("Canvas %s: its parent canvas %s is nested below it, as the hierarchy loops; it is kept as a root canvas.",
                                 ObjectNameForMessage(*this).c_str(), ObjectNameForMessage(*parent).c_str()),
                          GetInstanceID());
        parent = nullptr;
        if (parent == m_ParentCanvas)
            return;
    }
    MarkAggregateBoundsDirtyUpwards();
    MarkAggregateBoundsDirtyChain(parent);
    Canvas* previous = m_ParentCanvas;
    Detach(previous);
    // The registry places an overlay canvas by its sorting host, which is settled by the parent.
    SetParentLink(parent);
    Attach(parent);
    RefreshWorldToRoot();
}

void Canvas::RefreshWorldToRoot()
{
    GameObject* rootObject = GetRootCanvas().GetGameObjectPtr();
    Transform* root = rootObject != nullptr ? rootObject->GetTransformComponent() : nullptr;
    m_RenderData.worldToRoot = root != nullptr ? root->GetWorldToLocalMatrix() : Matrix4x4f::identity;
}

void Canvas::FlagParentsForEntryRebuild()
{
    for (Canvas* parent = m_ParentCanvas; parent != nullptr; parent = parent->m_ParentCanvas)
    {
        if (parent->m_FlaggedUpwardsEpoch == s_EntryFlagEpoch)
            break;
        CountCanvasWalkStep();
        parent->m_RenderData.SetFlags(kCanvasRebuildEntries);
        parent->m_FlaggedUpwardsEpoch = s_EntryFlagEpoch;
        if (!parent->m_RenderData.entries.empty())
            break;
    }
}

void Canvas::MarkAggregateBoundsDirtyUpwards()
{
    // A nested canvas made dirty makes its parent dirty in the same walk, and GetAggregateBounds
    // cleans a parent only with its nested canvases: above a dirty nested canvas all is dirty. A
    // canvas that overrides sorting is not among its parent's nested ones, whose bounds do not
    // hold it: the walk ends there.
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_ParentCanvas)
    {
        CountCanvasWalkStep();
        if (canvas->m_AggregateBoundsDirty && canvas != this)
            break;
        canvas->m_AggregateBoundsDirty = true;
        if (canvas->m_OverrideSorting)
            break;
    }
}

const MinMaxAABB& Canvas::GetAggregateBounds()
{
    if (!m_AggregateBoundsDirty)
        return m_AggregateBounds;
    // The dirty nested canvases first, each before its parent, then each parent from its own
    // bounds and its nested canvases' aggregates.
    struct Frame
    {
        Canvas* canvas;
        size_t nextNested;
    };
    WalkNestedCanvases(Frame{this, 0}, [](Frame& frame, Frame& entered) {
        Canvas& canvas = *frame.canvas;
        while (frame.nextNested < canvas.m_NestedCanvases.size())
        {
            Canvas* nested = canvas.m_NestedCanvases[frame.nextNested++];
            if (nested->m_AggregateBoundsDirty)
            {
                entered = Frame{nested, 0};
                return true;
            }
        }
        MinMaxAABB bounds = canvas.m_BatchData.bounds;
        for (const Canvas* nested : canvas.m_NestedCanvases)
        {
            const MinMaxAABB& inner = nested->m_AggregateBounds;
            bounds.m_Min = Vector3f(std::min(bounds.m_Min.x, inner.m_Min.x), std::min(bounds.m_Min.y, inner.m_Min.y),
                                    std::min(bounds.m_Min.z, inner.m_Min.z));
            bounds.m_Max = Vector3f(std::max(bounds.m_Max.x, inner.m_Max.x), std::max(bounds.m_Max.y, inner.m_Max.y),
                                    std::max(bounds.m_Max.z, inner.m_Max.z));
        }
        canvas.m_AggregateBounds = bounds;
        canvas.m_AggregateBoundsDirty = false;
        return false;
    });
    return m_AggregateBounds;
}

void Canvas::MarkRenderersForPixelCheck()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    if (transform == nullptr)
        return;
    WalkHierarchyDepthFirst(*transform, [this](Transform& node) {
        GameObject* object = node.GetGameObjectPtr();
        if (object == nullptr)
            return true;
        Component* canvas = object->FindComponentByExactClass(kClassID);
        if (canvas != nullptr && canvas != this)
            return false;
        if (auto* renderer = static_cast<CanvasRenderer*>(object->FindComponentByExactClass(CanvasRenderer::kClassID)))
            renderer->SetPixelCheckPending();
        return true;
    });
}

void Canvas::OnTransformChanged(uint32_t mask)
{
    // It marks the renderers below for a pixel check, state a repeated announcement must reach.
    Transform::NoteAnnouncementsObserved();
    if ((mask & kParentChanged) != 0)
    {
        m_EnabledParentEpoch = 0;
        NoteAlphasChanged();
    }
    if (!IsAddedToManager())
        return;
    if ((mask & kParentChanged) != 0)
        UpdateParentCanvas();
    if ((mask & kSiblingOrderChanged) != 0 && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_RenderData.SetFlags(kCanvasRebuildEntries);
    MarkRenderersForPixelCheck();
    RefreshWorldToRoot();
}

void Canvas::OnCanvasHierarchyChanged()
{
    // A canvas above came or went; the broadcast reaches the canvases below in hierarchy order, so
    // each forgets what it found before any below it asks.
    m_EnabledParentEpoch = 0;
    if (CanvasRegistry* registry = GetCanvasRegistryPtr())
        registry->MarkAllForRebuild();
    if (IsAddedToManager())
        UpdateParentCanvas();
}

void Canvas::EnterManagerLists()
{
    NoteContentChanged();
    if (CanvasRegistry* registry = GetCanvasRegistryPtr())
        registry->AddCanvas(*this);
    // Sent now, the message reaches this canvas first, which finds its parent. Recorded for the end
    // of a batch of activations (so that a chain of canvases coming at once is told once), this
    // canvas finds its parent now, and the canvases below find theirs, top down, when it ends.
    if (!AnnounceHierarchyChange())
        OnCanvasHierarchyChanged();
    RefreshWorldToRoot();
    m_RenderData.SetFlags(kCanvasRebuildAll);
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_RenderData.SetFlags(kCanvasRebuildAll);
}

void Canvas::LeaveManagerLists()
{
    Detach(m_ParentCanvas);
    // No canvas keeps this one as the answer of its search for an enabled parent.
    ++s_CanvasLeaveEpoch;
    // A canvas still linked to this one (it did not leave first, as those of a subtree deactivated
    // together do, children first) is told at once: it must not keep a link to a canvas that may be
    // destroyed before a batch of activations ends.
    if (m_LinkedChildren != 0)
        BroadcastToHierarchy(kOnCanvasHierarchyChanged);
    else
        AnnounceHierarchyChange();
    SetParentLink(nullptr);
    NoteContentChanged();
    // The batch job of this frame may still read the entry list on the workers.
    WaitForBatches(m_BatchData);
    m_RenderData.Clear();
    ForgetEntryFlagWalks();
}

void Canvas::AwakeAfterLoad(int awakeMode)
{
    HoldRenderModeToKnown();
    // Stored override flags may have changed, and a new canvas stands between renderers and theirs.
    ForgetHosts();
    NoteContentChanged();
    CanvasRenderer::NoteCanvasesChanged();
    Behaviour::AwakeAfterLoad(awakeMode);
    m_RenderData.SetFlags(kCanvasRebuildAll);
    if ((awakeMode == 0 || awakeMode == 4) && IsAddedToManager())
    {
        UpdateCanvasRect(true);
        BroadcastToHierarchy(kOnRectTransformDimensionsChange);
    }
    if ((awakeMode & (1 | 4 | 8)) != 0)
        RefreshSortingLayerValue();
}

// Only stored data gets here (the setter clamps). A scene's load awakens its canvases without their
// consistency check, so the awake holds the mode before the canvas enters any draw path; once held,
// later awakes and checks pass quietly.
void Canvas::HoldRenderModeToKnown()
{
    if (m_RenderMode >= kScreenSpaceOverlay && m_RenderMode <= kWorldSpace)
        return;
    const int32_t clamped = std::clamp(m_RenderMode, int32_t(kScreenSpaceOverlay), int32_t(kWorldSpace));
    ErrorStringObject(Format("Canvas %s has corrupt stored data (an unknown render mode %d); it is drawn %s.",
                             ObjectNameForMessage(*this).c_str(), m_RenderMode,
                             clamped == kWorldSpace ? "in world space" : "as a screen overlay"),
                      GetInstanceID());
    m_RenderMode = clamped;
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_ScaleFactor = std::max(m_ScaleFactor, kMinimumLoadedScaleFactor);
    HoldRenderModeToKnown();
    ForgetHosts();
    CanvasRegistry* registry = GetCanvasRegistryPtr();
    if (m_ParentCanvas != nullptr && registry != nullptr)
    {
        const bool inNestedList = IsInNestedListOf(*m_ParentCanvas);
        if (m_OverrideSorting && inNestedList)
        {
            RemoveFromNestedList(*m_ParentCanvas);
            registry->AddCanvas(*this);
        }
        else if (!m_OverrideSorting && !inNestedList)
        {
            registry->RemoveCanvas(*this);
            AddToNestedList(*m_ParentCanvas);
            m_ParentCanvas->MarkAggregateBoundsDirtyUpwards();
        }
    }
    if (registry != nullptr)
        registry->NoteSortingOrder(m_SortingOrder);
    if (registry != nullptr && GetRenderMode() == kScreenSpaceOverlay)
        registry->SortCanvases();
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        if (AsRectTransform(gameObject->GetTransformComponent()) == nullptr)
            AddSingleComponent(*gameObject, RectTransform::kClassID, nullptr, nullptr);
    }
    AnnounceHierarchyChange();
    m_RenderData.SetFlags(kCanvasRebuildAll);
}

void Canvas::CleanupBeforeDestroy()
{
    WaitForBatches(m_BatchData);
    m_RenderData.Clear();
    ForgetEntryFlagWalks();
    Canvas::ReleaseBatchData(m_BatchData);
    NoteContentChanged();
    CanvasRenderer::NoteCanvasesChanged();
    Behaviour::CleanupBeforeDestroy();
}

Orlen::Material* Canvas::GetDefaultCanvasMaterial()
{
    if (Orlen::Material* material = gDefaultCanvasMaterial.Resolve())
        return material;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("UI/Default") : nullptr;
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, kDefaultCanvasMaterialHideFlags);
    if (material != nullptr)
        material->SetName("Default UI Material");
    gDefaultCanvasMaterial = PPtr<Orlen::Material>(material);
    return material;
}
} // namespace UI
