#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"

namespace Orlen
{
class Material;
}
class RendererPendingList;
struct LODGroupEntry;

// The component base of every scene renderer: its stored settings and material slots, and its
// membership in the renderer scene registry, kept in step with its enabled and active state.
// Joining the scene waits in a pending list until ProcessPendingRendererUpdates; leaving it is
// immediate. Main thread only.
class Renderer : public Component, public BaseRenderer
{
    ORLEN_DECLARE_OBJECT_CLASS(Renderer, Component, true)
public:
    Renderer(uint8_t rendererType, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void ResetFromContext() override;
    void WantedMessageMaskChanged(uint32_t newMask) override;
    void Deactivate(int deactivateMode) override;

    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    // An index outside the slots names no material.
    PPtr<Orlen::Material> GetMaterial(int index) const override;
    // -1 for a static-batched slot past the stored subsets.
    int GetSubsetIndex(int index) const override;
    virtual void SetSubsetIndex(int index, int value);
    virtual void UpdateSceneRegistration();
    virtual void AddToScene();
    virtual void RemoveFromScene();

    // Stores into an existing slot; an index outside the slots is ignored (the list never grows here).
    void SetMaterial(PPtr<Orlen::Material> material, int index);
    void SetMaterialCount(int count);
    // The renderer's own copy of the slot's material (the default material past the end or for an
    // empty slot), stored into the slot, the list grown to reach it.
    Orlen::Material* GetAndInstantiateMaterial(int index, int flags);
    void ClearSubsetIndices();
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    Transform* GetTransformForBounds() const;

    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled != 0; }
    void SetIsRenderable(bool renderable);
    bool IsInScene() const;
    void MarkBoundsDirty();
    void SetLocalAABB(const AABB& box);  // for subclasses computing their bounds
    ShaderPropertyBlock& GetOrCreateCustomProperties();
    void DeleteCustomProperties();

    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    bool IsVisibleInAnyCamera() const { return m_IsVisible != 0; }
    bool IsQueuedForSceneUpdate() const { return m_PendingOwner != nullptr; }
    void SetQueuedForSceneUpdate(bool queued);

    void SetLODGroupEntry(LODGroupEntry* entry) { m_LODGroupEntry = entry; }
    LODGroupEntry* GetLODGroupEntry() const { return m_LODGroupEntry; }

    int GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(int id) { m_SortingLayerID = id; }
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }
    int GetSortingLayer() const { return m_SortingLayer; }
    void SetSortingLayer(int16_t layer) { m_SortingLayer = layer; }
    void RefreshSortKey() { m_SortKey = MakeRendererSortKey(m_SortingLayer, m_SortingOrder); }

    // Message handlers of class 25 (every subclass).
    void OnTransformChanged();
    void OnLayersChanged();

    // The fallback space of static-batched renderers whose root is gone.
    static Transform* GetFallbackTransform();

protected:
    // The renderable flag before the renderer is in any list (a subclass's construction).
    void InitializeRenderable(bool renderable) { m_IsRenderable = renderable ? 1 : 0; }
    // While the transform is dirty: the world matrix and transform type from the bounds' transform
    // (identity and type 0 without one). The first step of every UpdateTransformInfo.
    void RefreshWorldMatrixIfDirty();

private:
    friend class RendererPendingList;
    void UpdateSceneNode();
    void UpdateSceneNodeLOD(SceneNode& node);
    void FixSubsetIndices();

    SceneHandle m_SceneHandle = kInvalidSceneHandle;
    dynamic_array<PPtr<Orlen::Material>> m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroupEntry* m_LODGroupEntry = nullptr;  // not owned
    Renderer* m_PendingPrevious = nullptr;
    Renderer* m_PendingNext = nullptr;
    RendererPendingList* m_PendingOwner = nullptr;  // the list the renderer is linked in
    uint8_t m_Enabled = 1;
    uint8_t m_IsRenderable = 1;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0;
};

// Works off the renderers queued for a scene update; merge first appends the renderers carried
// over from the previous call.
void ProcessPendingRendererUpdates(bool merge);
// The sizes of the two lists, for checks.
int GetPendingRendererCount();
int GetCarriedOverRendererCount();

// The renderer's local box in the game object's own space (its transform's world-to-local matrix
// times the renderer's world matrix); false and a zero box without a renderer or with an empty box.
bool UpdateRendererBoundsOnGameObject(GameObject& gameObject, AABB& out);

void RegisterClassCallbacks_Renderer();
