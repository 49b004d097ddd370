#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/EditorExtension.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

class GameObject;
struct MessageDefinition;
struct MessageData;

// How a component is being switched off (Component::Deactivate).
enum DeactivateOperation : int
{
    kDeactivateNormal = 0,            // the game object became inactive
    kDeactivateDestroyComponent = 1,  // this component alone is about to be destroyed
    kDeactivateDestroyGameObject = 2, // its game object is about to be destroyed
};

// The base of everything attached to a game object. A component is listed by at most one game
// object and m_GameObject names it (null while detached). The game object does not own the
// component's lifetime: components die through the destroy paths. Main thread only.
class Component : public EditorExtension
{
    ORLEN_DECLARE_OBJECT_CLASS(Component, EditorExtension, false)
public:
    Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~Component() override = default;

    static void RegisterClass();

    // No work: subclasses decide what an awake means for them.
    void AwakeAfterLoad(int awakeMode) override {}
    // Re-attaches a component whose game object does not list it.
    void CheckConsistency() override;
    // The game object's name, or the component's class name without one.
    const char* GetName() const override;
    // Names the game object; nothing without one.
    void SetName(const char* name) override;

    // "m_GameObject" as "PPtr<GameObject>" (meta flags 0x10041), left out when the transfer copies
    // in memory (cloning rebuilds the links itself). Instantiated for every transfer kind in
    // ComponentTransfer.cpp, for the component classes' own routines to start with.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // The bits of the optional messages this component wants its game object to produce.
    virtual uint32_t GetWantedMessageMask() const { return 0; }
    // The OR over the game object's components changed to newMask.
    virtual void WantedMessageMaskChanged(uint32_t newMask) {}
    // Destruction of the game object has begun.
    virtual void OnGameObjectDestroying() {}
    // The component is switched off; mode is a DeactivateOperation.
    virtual void Deactivate(int deactivateMode) {}

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    GameObject& GetGameObject() const { return *m_GameObject; }
    bool IsAttached() const { return m_GameObject != nullptr; }
    // Used by GameObject's list operations and by loading; not a public re-parenting tool.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }

    // The game object's activity in the hierarchy; false without one.
    bool IsActiveInHierarchy() const;

    // Forwards to the game object; nothing without one.
    void DispatchMessage(const MessageDefinition& message, MessageData* data = nullptr);
    // Delivers to this component alone, with the same per-class test as GameObject::DispatchMessage.
    void DispatchMessageToSelf(const MessageDefinition& message, MessageData* data = nullptr);

private:
    GameObject* m_GameObject = nullptr;
};

// A component is used together with its game object almost everywhere (and the stand-in class list
// reaches GameObject only through the component header), so the header brings both.
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
