/*
 * Holds what one UI graphic draws and copies its changes into the entries its canvas keeps for it.
 * Setters store the new state and, except for the pop switch, raise bits through MarkDirty, which
 * also records the renderer with the registry. SyncToCanvas later passes those bits to SyncEntry
 * for the main and the pop entry, then clears them; it does nothing until RegisterWithCanvas has
 * given the renderer a main entry. Hierarchy changes look the canvas up again through
 * FindNearestCanvas and flag the affected canvases for an entry rebuild.
 */
#include "Runtime/UI/CanvasRenderer.h"
#include <string>
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/ComponentTransform.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRegistry.h"
#include "Runtime/UI/CanvasWalkSteps.h"

namespace UI
{
namespace
{
// Texture2D's stored format of an alpha-only texture.
constexpr int kAlphaOnlyTextureFormat = 1;

// The message's int is the mask of transform changes, which is why InitializeClass registers this
// handler with an int parameter.
void HandleRendererTransformChanged(Component* receiver, int, MessageData* data)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data->GetInt()));
}

void HandleRendererGroupChanged(Component* receiver, int, MessageData*)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}
} // namespace

CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    Canvas::NoteContentChanged();
}

// The cached answer holds while its generation equals the shared counter. The counter starts at 1,
// so a generation of 0 means nothing is cached. Finding no canvas is cached too, as null.
Canvas* CanvasRenderer::FindNearestCanvas()
{
    if (m_NearestCanvasGeneration == s_NearestCanvasGeneration.load(std::memory_order_relaxed))
        return m_NearestCanvas;
    dynamic_array<CanvasRenderer*> passed(kMemTempAlloc);
    Canvas* found = nullptr;
    for (Transform* node = TransformOf(*this); node != nullptr; node = node->GetParent())
    {
        CountCanvasWalkStep();
        GameObject* gameObject = node->GetGameObjectPtr();
        if (gameObject == nullptr)
            break;
        // The canvas is looked for before the renderer, so a renderer on the canvas's own game
        // object gets that canvas. It is not added to the passed list and finds the canvas again
        // in one step next time.
        if (Component* canvas = gameObject->FindComponentByExactClass(Canvas::kClassID))
        {
            found = static_cast<Canvas*>(canvas);
            break;
        }
        if (auto* renderer = static_cast<CanvasRenderer*>(gameObject->FindComponentByExactClass(kClassID)))
        {
            if (renderer->m_NearestCanvasGeneration == s_NearestCanvasGeneration.load(std::memory_order_relaxed))
            {
                found = renderer->m_NearestCanvas;
                break;
            }
            passed.push_back(renderer);
        }
    }
    // The first renderer passed is normally this one, so its own answer is stored here along with
    // those of the stale renderers above it.
    for (CanvasRenderer* renderer : passed)
    {
        renderer->m_NearestCanvas = found;
        renderer->m_NearestCanvasGeneration = s_NearestCanvasGeneration.load(std::memory_order_relaxed);
    }
    return found;
}

Canvas* CanvasRenderer::GetCanvas() const
{
    return m_Canvas.Resolve();
}

// SetMesh(nullptr) leaves the pointer null, so after Clear has run there is nothing left to
// release here.
CanvasRenderer::~CanvasRenderer()
{
    if (m_MeshData != nullptr)
        m_MeshData->Release();
}

void CanvasRenderer::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleRendererTransformChanged, kMessageParameterInt);
    RegisterClassMessageHandler(kClassID, kOnCanvasGroupChanged, &HandleRendererGroupChanged, kMessageParameterNone);
}

template<class Kind>
void CanvasRenderer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(CanvasRenderer)

void CanvasRenderer::MarkDirty(uint16_t bits)
{
    // Bits add up until a sync clears them. They are kept even when there is no registry to record
    // the renderer with.
    m_Dirty = static_cast<uint16_t>(m_Dirty | bits);
    if (CanvasRegistry* registry = GetCanvasRegistryPtr())
        registry->AddDirtyRenderer(GetCanvas(), *this);
}

// The bits are raised even for the same mesh, since its contents are read afresh here. A null mesh
// leaves no submeshes and default bounds.
void CanvasRenderer::SetMesh(Mesh* mesh)
{
    if (m_MeshData != nullptr)
    {
        m_MeshData->Release();
        m_MeshData = nullptr;
    }
    m_Submeshes.clear();
    m_LocalBounds = MinMaxAABB();
    if (mesh != nullptr)
    {
        // This reference belongs to the renderer until the next SetMesh or the destructor releases
        // it. Entries take their own in SetMeshData.
        m_MeshData = mesh->AcquireSharedMeshData();
        const AABB& bounds = mesh->GetLocalAABB();
        // Turns centre and extent into corners: centre 1 with extent 2 on an axis gives -1 to 3.
        m_LocalBounds = MinMaxAABB(bounds.GetCenter() - bounds.GetExtent(), bounds.GetCenter() + bounds.GetExtent());
        // All submeshes are kept, though an entry takes at most the first kMaxCanvasSubmeshes.
        for (uint32_t i = 0; i < mesh->GetSubMeshCount(); ++i)
            m_Submeshes.push_back(mesh->GetSubMesh(i));
    }
    MarkDirty(kDirtyRebatch | kDirtyMesh | kDirtyLocalBounds | kDirtyCanvasBounds);
}

namespace
{
// Scripts hand the counts in: int.MaxValue would allocate some 8 GB of material slots.
bool IsMaterialCountAllowed(int count, const char* property)
{
    if (count <= CanvasRenderer::kMaxMaterialCount)
        return true;
    ErrorString(std::string("CanvasRenderer.") + property + " " + std::to_string(count) + " is more than the " +
                std::to_string(CanvasRenderer::kMaxMaterialCount) + " materials a canvas renderer holds; it is left as it was.");
    return false;
}
} // namespace

void CanvasRenderer::SetMaterialCount(int count)
{
    // The limit is checked last, so negative and unchanged counts return silently and only a count
    // above 1024 is logged. A refused count leaves the list as it was.
    if (count < 0 || static_cast<size_t>(count) == m_Materials.size() || !IsMaterialCountAllowed(count, "materialCount"))
        return;
    // New slots hold 0, the same id StoreMaterial writes for a null material.
    m_Materials.resize_initialized(static_cast<size_t>(count), 0);
    MarkDirty(kDirtyRebatch | kDirtyMaterials);
}

void CanvasRenderer::SetPopMaterialCount(int count)
{
    if (count < 0 || static_cast<size_t>(count) == m_PopMaterials.size() || !IsMaterialCountAllowed(count, "popMaterialCount"))
        return;
    m_PopMaterials.resize_initialized(static_cast<size_t>(count), 0);
    MarkDirty(kDirtyRebatch | kDirtyMaterials);
}

// Returns true only when the slot really changed, so callers mark nothing dirty for a bad index or
// for the id already there.
bool CanvasRenderer::StoreMaterial(dynamic_array<int32_t>& list, Orlen::Material* material, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
    {
        ErrorString("Failed setting material. Index is out of bounds.");
        return false;
    }
    const int32_t id = material != nullptr ? material->GetInstanceID() : 0;
    if (list[static_cast<size_t>(index)] == id)
        return false;
    list[static_cast<size_t>(index)] = id;
    return true;
}

void CanvasRenderer::SetMaterial(Orlen::Material* material, int index)
{
    if (StoreMaterial(m_Materials, material, index))
        MarkDirty(kDirtyRebatch | kDirtyMaterials);
}

void CanvasRenderer::SetPopMaterial(Orlen::Material* material, int index)
{
    if (StoreMaterial(m_PopMaterials, material, index))
        MarkDirty(kDirtyRebatch | kDirtyMaterials);
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    const uint32_t id = texture != nullptr ? texture->GetTextureID() : 0;
    auto* texture2D = ObjectCast<Texture2D>(texture);
    // The exact class is required, so a texture of a class derived from Texture2D is not treated
    // as alpha-only.
    const bool alpha = texture2D != nullptr && texture2D->GetClassID() == Texture2D::kClassID &&
                       texture2D->GetStoredFormat() == kAlphaOnlyTextureFormat;
    // Both values are compared, because the alpha flag can differ while the texture id stays the
    // same.
    if (id == m_Texture && alpha == m_AlphaTexture)
        return;
    m_Texture = id;
    m_AlphaTexture = alpha;
    MarkDirty(kDirtyRebatch | kDirtyMaterials);
}

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    MarkDirty(kDirtyRebatch | kDirtyColor);
}

void CanvasRenderer::SetCull(bool cull)
{
    if (cull == m_Cull)
        return;
    m_Cull = cull;
    MarkDirty(kDirtyRebatch | kDirtyCull);
}

void CanvasRenderer::EnableRectClipping(const Rectf& rect)
{
    if (m_Clipping && m_ClipRect == rect)
        return;
    m_ClipRect = rect;
    m_Clipping = true;
    MarkDirty(kDirtyRebatch | kDirtyClip);
}

void CanvasRenderer::DisableRectClipping()
{
    if (!m_Clipping)
        return;
    m_Clipping = false;
    MarkDirty(kDirtyRebatch | kDirtyClip);
}

void CanvasRenderer::SetHasPopInstruction(bool hasPop)
{
    if (hasPop == m_HasPopInstruction)
        return;
    m_HasPopInstruction = hasPop;
    // No dirty bits are raised here: the switch changes how many entries the renderer needs, so
    // the canvas is asked to rebuild its list instead.
    if (Canvas* canvas = GetCanvas())
        canvas->SetRenderDataFlags(kCanvasRebuildEntries);
}

void CanvasRenderer::Clear()
{
    SetMesh(nullptr);
    if (m_Color.r != 1.0f || m_Color.g != 1.0f || m_Color.b != 1.0f || m_Color.a != 1.0f)
        m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    SetMaterialCount(0);
    SetTexture(nullptr);
    // 0xC6D is Rebatch (0x800), SyncWhenInactive (0x400), Color (0x40), Mesh (0x20), Materials
    // (0x08), LocalBounds (0x04) and CanvasBounds (0x01). SyncWhenInactive lets SyncToCanvas empty
    // the entries of an inactive renderer.
    MarkDirty(0xC6D);
}

void CanvasRenderer::RegisterWithCanvas(Canvas& canvas, bool pop)
{
    canvas.GetRenderData().AddEntry(pop ? m_PopHandle : m_MainHandle);
    m_Canvas = PPtr<Canvas>(&canvas);
    // Starting from zero makes the next UpdateGeometryTotals add the full counts, not just the
    // difference from what was contributed before.
    m_VertexContribution = 0;
    m_IndexContribution = 0;
    // The new entry holds only defaults, so every part of it has to be copied at the next sync.
    MarkDirty(kDirtyRegistration);
}

// A submesh is drawn only if it has a material and fits the entry: 3 submeshes with 2 materials
// give 2, and 7 with 7 give 5.
int CanvasRenderer::EntrySubmeshCount(bool pop) const
{
    const size_t materials = pop ? m_PopMaterials.size() : m_Materials.size();
    return static_cast<int>(std::min({m_Submeshes.size(), materials, static_cast<size_t>(kMaxCanvasSubmeshes)}));
}

// Changes the canvas totals by the difference from this renderer's last contribution, so repeated
// calls do not count it twice. Going from 100 vertices to 40 adds -60. A culled renderer
// contributes 0.
void CanvasRenderer::UpdateGeometryTotals()
{
    Canvas* canvas = GetCanvas();
    if (canvas == nullptr)
        return;
    int32_t vertices = 0, indices = 0;
    if (!m_Cull)
    {
        const size_t count = std::min(m_Submeshes.size(), static_cast<size_t>(kMaxCanvasSubmeshes));
        for (size_t i = 0; i < count; ++i)
        {
            vertices += static_cast<int32_t>(m_Submeshes[i].vertexCount);
            indices += static_cast<int32_t>(m_Submeshes[i].indexCount);
        }
        // The pop pass draws the same mesh again, so 4 vertices and 6 indices count as 8 and 12.
        if (m_HasPopInstruction)
        {
            vertices *= 2;
            indices *= 2;
        }
    }
    CanvasRenderData& data = canvas->GetRenderData();
    data.totalVertexCount += vertices - m_VertexContribution;
    data.totalIndexCount += indices - m_IndexContribution;
    m_VertexContribution = vertices;
    m_IndexContribution = indices;
}

// Copies only the parts whose bits are set. Most changes always ask for a batch rebuild; matrix,
// root bounds and clip ask only when Rebatch is set too, so a plain move can refresh the entry
// without one. The matrix and local bounds steps must stay ahead of the root bounds step, which
// reads both.
void CanvasRenderer::SyncEntry(CanvasRenderEntry& entry, bool pop, uint16_t dirty, CanvasRenderData& owner, GroupAlphaPass* groupAlphas)
{
    const CanvasEntryHandle& handle = pop ? m_PopHandle : m_MainHandle;
    const bool rebatch = (dirty & kDirtyRebatch) != 0;
    bool ask = false;
    if (dirty & kDirtyEntryIndex)
    {
        entry.entryIndex = handle.entryIndex;
        ask = true;
    }
    if (dirty & kDirtyMatrix)
    {
        Transform* transform = TransformOf(*this);
        const Matrix4x4f localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        MultiplyMatrices3x4(owner.worldToRoot, localToWorld, entry.matrix);
        ask = ask || rebatch;
    }
    if (dirty & kDirtyCull)
    {
        entry.cull = m_Cull;
        ask = true;
    }
    if (dirty & kDirtyMesh)
    {
        entry.SetMeshData(m_MeshData);
        const size_t count = std::min(m_Submeshes.size(), static_cast<size_t>(kMaxCanvasSubmeshes));
        for (size_t i = 0; i < count; ++i)
            entry.submeshes[i] = m_Submeshes[i];
        // The count depends on both meshes and materials, so the materials step below computes it
        // again.
        entry.submeshCount = EntrySubmeshCount(pop);
        ask = true;
    }
    if (dirty & kDirtyLocalBounds)
    {
        entry.localBounds = m_LocalBounds;
        ask = true;
    }
    if (dirty & kDirtyCanvasBounds)
    {
        entry.UpdateRootBounds();
        ask = ask || rebatch;
    }
    if (dirty & kDirtyClip)
    {
        entry.clipping = m_Clipping;
        entry.clipRect = m_ClipRect;
        ask = ask || rebatch;
    }
    if (dirty & kDirtyColor)
    {
        entry.color = m_Color;
        ask = true;
    }
    if (dirty & kDirtyGroupAlpha)
    {
        Canvas* canvas = GetCanvas();
        const Transform* stop = canvas != nullptr ? TransformOf(*canvas) : nullptr;
        // The shared pass is used only if it stops at this renderer's own canvas; otherwise the
        // alpha is computed for this renderer alone.
        entry.groupAlpha = groupAlphas != nullptr && groupAlphas->GetStop() == stop
                               ? groupAlphas->ComputeAlpha(TransformOf(*this))
                               : CanvasGroup::ComputeAlpha(TransformOf(*this), stop, 1.0f);
        ask = true;
    }
    if (dirty & kDirtyMaterials)
    {
        const dynamic_array<int32_t>& materials = pop ? m_PopMaterials : m_Materials;
        const size_t count = std::min(materials.size(), static_cast<size_t>(kMaxCanvasSubmeshes));
        for (size_t i = 0; i < count; ++i)
            entry.materials[i] = materials[i];
        entry.submeshCount = EntrySubmeshCount(pop);
        entry.texture = static_cast<int32_t>(m_Texture);
        entry.alphaTexture = m_AlphaTexture;
        ask = true;
    }
    if (ask)
        owner.SetFlags(kCanvasRebuildBatches);
}

void CanvasRenderer::SyncToCanvas()
{
    SyncToCanvas(nullptr);
}

void CanvasRenderer::SyncToCanvas(GroupAlphaPass* groupAlphas)
{
    // Both early returns leave m_Dirty as it is, so changes made while unregistered or inactive
    // wait for a later sync.
    if (m_MainHandle.owner == nullptr || m_Dirty == 0)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (!active && (m_Dirty & kDirtySyncWhenInactive) == 0)
        return;
    const uint16_t dirty = m_Dirty;
    // The totals are the renderer's, not an entry's: update them once for both entries.
    if (dirty & (kDirtyCull | kDirtyMesh))
        UpdateGeometryTotals();
    for (bool pop : {false, true})
    {
        CanvasEntryHandle& handle = pop ? m_PopHandle : m_MainHandle;
        // A renderer without a pop entry has no owner in that handle and is skipped here; the
        // range check covers an index the list no longer reaches.
        if (handle.owner == nullptr || handle.entryIndex < 0 || static_cast<size_t>(handle.entryIndex) >= handle.owner->entries.size())
            continue;
        SyncEntry(handle.owner->entries[static_cast<size_t>(handle.entryIndex)], pop, dirty, *handle.owner, groupAlphas);
    }
    // Cleared only after both entries have been given the same bits.
    m_Dirty = 0;
}

// Flags the canvas just found and, if it differs, the one still holding the main entry, since both
// lists are affected by the move.
void CanvasRenderer::FlagCanvasesForEntryRebuild(Canvas& found)
{
    found.SetRenderDataFlags(kCanvasRebuildEntries);
    if (m_MainHandle.owner != nullptr && m_MainHandle.owner != &found.GetRenderData())
        m_MainHandle.owner->SetFlags(kCanvasRebuildEntries);
    found.FlagParentsForEntryRebuild();
}

void CanvasRenderer::SetCanvasFromHierarchy()
{
    Canvas* canvas = FindNearestCanvas();
    m_Canvas = PPtr<Canvas>(canvas);
    if (canvas != nullptr)
        FlagCanvasesForEntryRebuild(*canvas);
}

void CanvasRenderer::OnTransformChanged(uint32_t mask)
{
    if (mask & kParentChanged)
    {
        // Moved: the canvas it knew may no longer be its nearest, nor the renderers' below it.
        m_NearestCanvasGeneration = 0;
        Canvas::NoteContentChanged();
    }
    Canvas* canvas = GetCanvas();
    if (m_PixelCheckPending)
    {
        // One-shot state: a repeat of this announcement would take the other path below.
        Transform::NoteAnnouncementsObserved();
        m_PixelCheckPending = false;
        const bool pixelPerfect = canvas != nullptr && canvas->GetRenderMode() != kWorldSpace && canvas->GetPixelPerfect();
        // A move that came through a parent, on a canvas that is not pixel perfect, is marked
        // without Rebatch, so it updates matrix, bounds and clip without asking for new batches.
        if ((mask & kChangedThroughParent) != 0 && !pixelPerfect)
        {
            MarkDirty(kDirtyMatrix | kDirtyCanvasBounds | kDirtyClip);
            return;
        }
    }
    if (mask & kParentChanged)
    {
        // This must come before m_Canvas changes, because MarkDirty recorded the renderer under
        // the old canvas.
        if (CanvasRegistry* registry = GetCanvasRegistryPtr())
            registry->RemoveDirtyRenderer(canvas, *this);
        canvas = FindNearestCanvas();
        m_Canvas = PPtr<Canvas>(canvas);
        if (canvas != nullptr)
            FlagCanvasesForEntryRebuild(*canvas);
        else if (m_MainHandle.owner != nullptr)
            m_MainHandle.owner->SetFlags(kCanvasRebuildEntries);
    }
    if ((mask & kSiblingOrderChanged) != 0 && m_MainHandle.owner != nullptr)
        m_MainHandle.owner->SetFlags(kCanvasRebuildEntries);
    // After a parent change, canvas is already the new one, so its render mode and pixel setting
    // decide here.
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0 && canvas != nullptr &&
        canvas->GetRenderMode() != kWorldSpace && canvas->GetPixelPerfect())
    {
        // Each announcement is heard as a dimension change: none may be skipped.
        Transform::NoteAnnouncementsObserved();
        DispatchMessage(kOnRectTransformDimensionsChange);
    }
    // With an entry rebuild already pending on the owner, nothing is marked; kDirtyRegistration
    // contains all four of these bits.
    if (m_MainHandle.owner == nullptr || !m_MainHandle.owner->HasFlags(kCanvasRebuildEntries))
        MarkDirty(kDirtyRebatch | kDirtyMatrix | kDirtyCanvasBounds | kDirtyClip);
}

void CanvasRenderer::OnCanvasGroupChanged()
{
    MarkDirty(kDirtyRebatch | kDirtyGroupAlpha);
}

void CanvasRenderer::AwakeAfterLoad(int awakeMode)
{
    Canvas::NoteContentChanged();
    Component::AwakeAfterLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    // Skipped for an inactive object, for a renderer that already has a main entry, and when the
    // lowest bit of awakeMode is set.
    if (gameObject != nullptr && gameObject->IsActive() && (awakeMode & 1) == 0 && m_MainHandle.owner == nullptr)
        SetCanvasFromHierarchy();
}

void CanvasRenderer::CheckConsistency()
{
    Component::CheckConsistency();
    if (m_MainHandle.owner != nullptr)
        m_MainHandle.owner->SetFlags(kCanvasRebuildEntries);
}

void CanvasRenderer::CleanupBeforeDestroy()
{
    // RemoveEntry resets the handle and releases the entry's own mesh reference; the renderer's
    // reference goes in Clear.
    if (m_MainHandle.owner != nullptr)
        m_MainHandle.owner->RemoveEntry(m_MainHandle);
    if (m_PopHandle.owner != nullptr)
        m_PopHandle.owner->RemoveEntry(m_PopHandle);
    Clear();
    // Clear marks the renderer dirty and so records it again. Taking it out any earlier would
    // leave the registry listing a renderer that is being destroyed.
    if (CanvasRegistry* registry = GetCanvasRegistryPtr())
        registry->RemoveDirtyRenderer(GetCanvas(), *this);
    Canvas::NoteContentChanged();
    Component::CleanupBeforeDestroy();
}
} // namespace UI

void RegisterClassCallbacks_CanvasRenderer()
{
    RegisterClassCallbacks(UI::CanvasRenderer::kClassID, &RegisterObjectClass<UI::CanvasRenderer>,
                           &UI::CanvasRenderer::InitializeClass, nullptr, &UI::CanvasRenderer::CleanupClass);
}
