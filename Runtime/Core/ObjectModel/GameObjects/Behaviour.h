#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"

// The base of every component that can be switched on and off. A behaviour is in its managers'
// lists exactly while it is enabled and its game object is active in the hierarchy; the flag
// m_IsAddedToManager changes before EnterManagerLists / LeaveManagerLists is called.
class Behaviour : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(Behaviour, Component, true)
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Behaviour() override = default;

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    // Re-decides membership with the game object's current activity.
    void AwakeAfterLoad(int awakeMode) override;
    // Leaves the lists when entered.
    void Deactivate(int deactivateMode) override;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }

    void SyncManagerMembership(bool activeInHierarchy);

    // Stored form: the component's fields, then "m_Enabled" (UInt8), aligned. Reading stores the
    // flag alone; membership is decided again by the next AwakeAfterLoad.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

protected:
    // Every concrete behaviour joins and leaves its managers here. The base does nothing so that
    // placeholder behaviour classes of subsystems not built yet stay concrete.
    virtual void EnterManagerLists() {}
    virtual void LeaveManagerLists() {}

private:
    uint8_t m_Enabled = 1;
    uint8_t m_IsAddedToManager = 0;
};
