#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

// Singleton engine objects reachable through a slot of the manager table (ManagerTable.h). They are
// ordinary serialised objects; the three classes here are abstract and add no fields.
class GameManager : public Object
{
    ORLEN_DECLARE_OBJECT_CLASS(GameManager, Object, true)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    // Every table slot that points at the manager being destroyed becomes empty.
    void CleanupBeforeDestroy() override;

    // Called on the network manager slots (13 and 14) at application quit and once per frame.
    virtual void NetworkOnApplicationQuit() {}
    virtual void NetworkUpdate() {}

    // The manager bases store no fields of their own; a concrete manager's routine starts here.
    template<class Kind>
    void Transfer(Kind& transfer) { Super::Transfer(transfer); }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};

// Per-scene managers, replaced when another scene loads.
class LevelGameManager : public GameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(LevelGameManager, GameManager, true)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return GetClassName(); }

    template<class Kind>
    void Transfer(Kind& transfer) { Super::Transfer(transfer); }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};

// Project-wide managers, loaded once from "mainData" and alive for the whole run.
class GlobalGameManager : public GameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager, true)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return GetClassName(); }

    template<class Kind>
    void Transfer(Kind& transfer) { Super::Transfer(transfer); }
    ORLEN_DECLARE_TRANSFER_SLOTS;

protected:
    // For a consistency check: the stored setting held in [lowest, highest], a NaN one replaced,
    // each with an error naming the manager's file: "<Class> of 'mainData' has a stored <setting>
    // of 1e+30, past the limit of 100; it is clamped to 100." ("..., below 0; it is clamped to 0.",
    // "... that is not a number; it takes 1.").
    float HeldStoredSetting(const char* setting, float stored, float lowest, float highest, float insteadOfNaN) const;
};
