/*
 * Keeps a game object's components as an ordered list of recorded class IDs and pointers, and
 * answers lookups, message dispatch and the wanted-message mask from it. Lookups trust the
 * recorded ID alone, while dispatch also compares it with the component itself. Attaching and
 * detaching end by refreshing the mask, which stays 0 once destruction has begun. Each object also
 * carries a node for the global tagged and untagged lists, which class initialization creates and
 * class clean-up frees.
 */
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include <new>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
ActiveGameObjectLists* gActiveGameObjectLists = nullptr;

// Compares exact IDs, so finding the transform needs no lookup in the class hierarchy.
bool IsTransformClass(int classID)
{
    return classID == Transform::kClassID || classID == kClassRectTransform;
}
} // namespace

// Active lists --------------------------------------------------------------------------------------

void CreateActiveGameObjectLists()
{
    // A second call keeps the existing lists, with the objects already linked into them.
    if (gActiveGameObjectLists != nullptr)
        return;
    gActiveGameObjectLists = ORLEN_NEW(ActiveGameObjectLists, kMemBaseObject)();
    // The lists are circular: an empty one is a head that points to itself, which is what the
    // clean-up loop tests for.
    for (GameObjectListNode* head : {&gActiveGameObjectLists->taggedHead, &gActiveGameObjectLists->untaggedHead})
        head->MakeEmptyHead();
}

ActiveGameObjectLists* GetActiveGameObjectLists()
{
    return gActiveGameObjectLists;
}

static void DestroyActiveGameObjectLists()
{
    if (gActiveGameObjectLists == nullptr)
        return;
    // Objects still linked keep dangling heads otherwise; unlink them all.
    for (GameObjectListNode* head : {&gActiveGameObjectLists->taggedHead, &gActiveGameObjectLists->untaggedHead})
    {
        // Each pass unlinks the first node, so the head's next moves on until it is the head
        // again.
        while (head->next != head)
            head->next->Unlink();
    }
    ORLEN_DELETE(gActiveGameObjectLists, kMemBaseObject);
    gActiveGameObjectLists = nullptr;
}

// Class and life cycle ------------------------------------------------------------------------------

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_Component(label)
{
    // The list links nodes, not objects; owner leads from a node back to its game object.
    m_ActiveListNode.owner = this;
}

GameObject::~GameObject()
{
    // Without this the active list would keep a node inside freed memory.
    m_ActiveListNode.Unlink();
}

GameObject* ConstructGameObject(void* memory, MemoryLabel label)
{
    return new (memory) GameObject(label, kCreateObjectDefault);
}

void GameObject::RegisterClass()
{
    RegisterObjectClass<GameObject>();
}

void GameObject::InitializeClass()
{
    CreateActiveGameObjectLists();
}

// Dispatching tolerates a missing table, so a message sent after this point reaches nobody.
void GameObject::CleanupClass()
{
    DestroyActiveGameObjectLists();
    DestroyMessageDispatchTable();
}

void RegisterClassCallbacks_GameObject()
{
    RegisterClassCallbacks(GameObject::kClassID, &GameObject::RegisterClass, &GameObject::InitializeClass, nullptr,
                           &GameObject::CleanupClass);
}

void GameObject::Reset()
{
    EditorExtension::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

// Both are derived state, worked out anew from the loaded components and the object's own fields.
void GameObject::AwakeAfterLoad(int awakeMode)
{
    RefreshWantedMessageMask();
    UpdateActiveListMembership();
}

void GameObject::SetName(const char* name)
{
    m_Name.Assign(name != nullptr ? name : "", GetMemoryLabel());
}

// Components follow their object's flags: this passes a change on to the present ones, and
// AttachComponent gives the flags to later ones.
void GameObject::SetHideFlags(uint32_t flags)
{
    Object::SetHideFlags(flags);
    for (uint64_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->SetHideFlags(flags);
    }
}

// Copies the object's own fields only; components are left to the caller. The cached active state
// is reset, so the clone does not take over an answer worked out for the source.
void GameObject::CopyFieldsForClone(GameObject& target) const
{
    target.m_Layer = m_Layer;
    target.m_Tag = m_Tag;
    target.m_IsActive = m_IsActive;
    target.m_ActiveCache = kActiveCacheUnknown;
    target.m_Name.CopyFrom(m_Name);
}

void GameObject::SetLayer(int layer)
{
    // The cast lets one comparison catch both ends of the range: -1 becomes 4294967295 and is
    // refused like 32.
    if (static_cast<uint32_t>(layer) >= kLayerCount)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = static_cast<uint32_t>(layer);
    // Sent even when the new layer equals the old one.
    DispatchMessage(kOnLayersChanged);
}

// Component list ------------------------------------------------------------------------------------

void GameObject::AttachComponent(Component& component)
{
    // The entry, the flags and the owner link are in place before the component awakes, so its
    // awake code can already use its game object. The message follows the awakening, and the new
    // component, being in the list, can receive it too.
    m_Component.push_back(ComponentEntry{component.GetClassID(), &component});
    component.SetHideFlags(GetHideFlags());
    component.SetGameObjectInternal(this);
    component.AwakeAfterLoad(IsActive() ? kAwakeActivated : kAwakeDefault);
    MessageData data = MessageData::FromObject(&component, Component::kClassID);
    DispatchMessage(kOnDidAddComponent, &data);
    RefreshWantedMessageMask();
}

void GameObject::DetachComponentAt(int index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= m_Component.size())
        return;
    // The pointer is taken before the entry goes. The message is sent after the removal, so it
    // reaches the remaining components and not the removed one, whose owner link is already null.
    Component* component = m_Component[index].component;
    RemoveEntryAt(index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    MessageData data = MessageData::FromObject(component, Component::kClassID);
    DispatchMessage(kOnDidRemoveComponent, &data);
    RefreshWantedMessageMask();
}

// The bare link, without the flags, awakening, message and mask refresh of AttachComponent; a
// caller that needs those has to do them itself.
void GameObject::AddTransformEntry(Transform& transform)
{
    m_Component.push_back(ComponentEntry{transform.GetClassID(), &transform});
    transform.SetGameObjectInternal(this);
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (uint64_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == component)
            return static_cast<int>(i);
    }
    return -1;
}

// Matches the recorded ID without looking at base classes. Null means no match, or a matching
// entry whose component is missing.
Component* GameObject::FindComponentByExactClass(int classID) const
{
    for (const ComponentEntry& entry : m_Component)
    {
        if (entry.classID == classID)
            return entry.component;
    }
    return nullptr;
}

// Also accepts subclasses, and the first match in list order wins.
Component* GameObject::FindComponentDerivedFrom(int classID) const
{
    for (const ComponentEntry& entry : m_Component)
    {
        if (IsDerivedFromClassID(entry.classID, classID))
            return entry.component;
    }
    return nullptr;
}

Transform* GameObject::GetTransformComponent() const
{
    for (const ComponentEntry& entry : m_Component)
    {
        if (IsTransformClass(entry.classID))
            return static_cast<Transform*>(entry.component);
    }
    return nullptr;
}

// Counts entries by recorded class, including those whose component is missing.
uint32_t GameObject::CountComponentsDerivedFrom(int classID) const
{
    uint32_t count = 0;
    for (const ComponentEntry& entry : m_Component)
    {
        if (IsDerivedFromClassID(entry.classID, classID))
            ++count;
    }
    return count;
}

// The conflict lists belong to the component rules.
Component* GameObject::FindConflictingComponent(int classID) const
{
    return FindComponentConflictingWith(*this, classID);
}

// Messages ------------------------------------------------------------------------------------------

void GameObject::DispatchMessage(const MessageDefinition& message, MessageData* data)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return;
    // Handlers get a valid data pointer even when the caller passes none.
    MessageData empty;
    if (data == nullptr)
        data = &empty;
    const int messageIndex = message.messageIndex;
    // The count is re-read after every handler: a component appended by a handler receives the
    // message in the same pass.
    for (uint64_t i = 0; i < m_Component.size(); ++i)
    {
        // A copy, because a handler that adds or removes components may move the list's storage
        // during the call.
        const ComponentEntry entry = m_Component[i];
        // HasMessageCallback range-checks the recorded class ID, which may come from a file.
        if (!table->HasMessageCallback(messageIndex, entry.classID))
            continue;
        // A handler casts the receiver to its class: a stale or forged entry whose component is
        // missing or of another class must not reach it.
        if (entry.component == nullptr || entry.component->GetClassID() != entry.classID)
            continue;
        table->Invoke(entry.classID, entry.component, messageIndex, data);
    }
}

bool GameObject::HandlesMessage(const MessageDefinition& message) const
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return false;
    for (const ComponentEntry& entry : m_Component)
    {
        if (entry.component == nullptr || entry.component->GetClassID() != entry.classID)
            continue;
        // Having a callback for the class is not enough: the component itself may still decline
        // the message.
        if (table->HasMessageCallback(message.messageIndex, entry.classID) &&
            table->CanHandleMessage(entry.component, entry.classID, message.messageIndex))
            return true;
    }
    return false;
}

// Wanted messages and destruction -------------------------------------------------------------------

void GameObject::ComputeWantedMessageMask()
{
    uint32_t mask = 0;
    for (uint64_t i = 0; i < m_Component.size(); ++i)
    {
        // A bitwise union: components that want 1 and 4 give 5.
        if (Component* component = m_Component[i].component)
            mask |= component->GetWantedMessageMask();
    }
    m_WantedMessageMask = mask;
}

void GameObject::RefreshWantedMessageMask()
{
    // The old mask is kept so that components are told only of a real change. If it was 5 and a
    // component that wants 4 is added, the result is 5 again and nobody is called.
    const uint32_t oldMask = m_WantedMessageMask;
    m_WantedMessageMask = 0;
    // A dying object wants no messages; its mask stays 0 and its components are not notified.
    if (m_IsDestroying)
        return;
    ComputeWantedMessageMask();
    if (m_WantedMessageMask == oldMask)
        return;
    for (uint64_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->WantedMessageMaskChanged(m_WantedMessageMask);
    }
}

void GameObject::BeginDestruction()
{
    // Set before the callbacks, so a mask refresh or an immediate destroy that they trigger
    // already sees the object as dying.
    m_IsDestroying = 1;
    // Indexed, with the size read again each time, because a callback may change the list.
    for (uint64_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->OnGameObjectDestroying();
    }
}
