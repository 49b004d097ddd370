#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/EditorExtension.h"
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/Foundation/Names/SharedNameString.h"

class Transform;
class AwakeAfterLoadQueue;
struct MessageDefinition;
struct MessageData;

// One entry of a game object's component list: the class ID as last recorded and the component.
// Dispatch reads the recorded class ID, never the component, to pick the handler row.
struct ComponentEntry
{
    int classID;
    Component* component;
};

// Links an active game object into one of the two active lists; prev/next are null while unlinked.
struct GameObjectListNode : IntrusiveListNode<GameObjectListNode, GameObject>
{
};

// The two circular lists of game objects active in the hierarchy: tagged (tag != 0) first, then
// untagged. Searches by tag walk only the tagged list.
struct ActiveGameObjectLists
{
    GameObjectListNode taggedHead;
    GameObjectListNode untaggedHead;
};

void CreateActiveGameObjectLists();
ActiveGameObjectLists* GetActiveGameObjectLists();

// The scene entity: a named, tagged, layered container of components with an own active flag.
// Entry 0 of the component list is the Transform (or RectTransform) once the object is
// consistent. Main thread only; nothing here locks.
class GameObject : public EditorExtension
{
    ORLEN_DECLARE_OBJECT_CLASS(GameObject, EditorExtension, false)
public:
    static constexpr uint8_t kActiveCacheUnknown = 255;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    // Object overrides.
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(uint32_t flags) override;

    // The stored form, version 4 (GameObjectTransfer.cpp): unless the transfer copies in memory,
    // "m_Component" (class ID and reference per entry); then "m_Layer", "m_Name", "m_Tag" and
    // "m_IsActive", the stream aligned after the last two.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Component list -------------------------------------------------------------------------------
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component* GetComponentAt(int index) const { return m_Component[index].component; }
    int GetComponentClassIDAt(int index) const { return m_Component[index].classID; }
    const dynamic_array<ComponentEntry>& GetComponentEntries() const { return m_Component; }
    // Raw list for the reader of stored game objects (and tests that imitate one): no messages,
    // no back references; CheckConsistency repairs what the data got wrong.
    dynamic_array<ComponentEntry>& GetComponentEntriesInternal() { return m_Component; }

    // Appends, awakens (mode 8 when active, else 0), announces "OnDidAddComponent".
    void AttachComponent(Component& component);
    // Removes, clears the back reference, announces "OnDidRemoveComponent".
    void DetachComponentAt(int index);
    // Appends without message or awake; used while building objects.
    void AddTransformEntry(Transform& transform);
    int GetComponentIndex(const Component* component) const;
    Component* FindComponentByExactClass(int classID) const;
    Component* FindComponentDerivedFrom(int classID) const;
    Transform* GetTransformComponent() const;
    uint32_t CountComponentsDerivedFrom(int classID) const;
    Component* FindConflictingComponent(int classID) const;

    // Activity -------------------------------------------------------------------------------------
    // Active in the hierarchy (cached in m_ActiveCache).
    bool IsActive() const;
    bool IsSelfActive() const { return m_IsActive != 0; }
    bool IsActivating() const { return m_IsActivating != 0; }
    bool IsDestroying() const { return m_IsDestroying != 0; }
    uint8_t GetActiveCache() const { return m_ActiveCache; }
    void SetActive(bool active);
    void Activate();
    void Deactivate(int deactivateMode);
    // Walks the subtree, then awakens everything that became active with mode 8. Answers the
    // activation walk's number (GetActivationWalkCount just after it) when it re-evaluated the
    // whole subtree, 0 when it was refused somewhere in it.
    uint64_t ApplyActivationChange(int deactivateMode);
    // False when the walk was refused at an object already being activated (its subtree skipped).
    bool PropagateActivation(int deactivateMode, AwakeAfterLoadQueue& queue);
    // Called by Transform when the father changed; answers as ApplyActivationChange, 0 when the
    // activity was never computed (nothing walked).
    uint64_t RefreshActivationAfterReparent();
    // Activation walks begun in this process (main thread). While it has not moved since a walk
    // re-evaluated a whole subtree, every activity cache in it is current: a change of an own flag
    // or a father walks again, so the father change's announcement, whose every transform would
    // re-evaluate its subtree, needs one walk for its whole hierarchy instead of one per level.
    static uint64_t GetActivationWalkCount();
    void UpdateActiveListMembership();
    // Loading and cloning set the own flag directly; the cache is not touched.
    void SetSelfActiveInternal(bool active) { m_IsActive = active ? 1 : 0; }

    // Layer, tag, name, cloning ----------------------------------------------------------------------
    // Layers 0 to 31: the layer mask is 1 << layer.
    static constexpr uint32_t kLayerCount = 32;
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    // Refuses values outside 0-31 with "A game object can only be in one layer. ...".
    void SetLayer(int layer);
    uint16_t GetTag() const { return m_Tag; }
    // Set only by loading, Reset and cloning; list membership follows at the next awake or walk.
    void SetTagInternal(uint16_t tag) { m_Tag = tag; }
    const SharedNameString& GetNameString() const { return m_Name; }
    void CopyFieldsForClone(GameObject& target) const;

    // Messages ---------------------------------------------------------------------------------------
    // One bit test per component; components appended by a handler receive the same message.
    void DispatchMessage(const MessageDefinition& message, MessageData* data = nullptr);
    bool HandlesMessage(const MessageDefinition& message) const;

    // Wanted messages and destruction ------------------------------------------------------------------
    uint32_t GetWantedMessageMask() const { return m_WantedMessageMask; }
    void RefreshWantedMessageMask();
    void ComputeWantedMessageMask();
    void BeginDestruction();

    // Keeps one Transform or RectTransform at index 0; false when more than one was found.
    bool EnsureSingleTransform(bool preferPlainTransform, bool allowOnPersistent);

    GameObjectListNode& GetActiveListNode() { return m_ActiveListNode; }

private:
    void RemoveEntryAt(int index) { m_Component.erase(m_Component.begin() + index); }
    bool RepairDuplicateEntries();
    void RepairUnloadableEntries();
    void RepairBackReferences();

    dynamic_array<ComponentEntry> m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    uint8_t m_IsActive = 0;
    mutable uint8_t m_ActiveCache = kActiveCacheUnknown;
    uint8_t m_IsDestroying = 0;
    uint8_t m_IsActivating = 0;
    uint32_t m_WantedMessageMask = 0;
    SharedNameString m_Name;
    GameObjectListNode m_ActiveListNode;
};

// Builds a new game object in memory the caller allocated under label; the caller then gives it an
// ID with Object::AllocateInstanceIDAndRegister.
GameObject* ConstructGameObject(void* memory, MemoryLabel label);
