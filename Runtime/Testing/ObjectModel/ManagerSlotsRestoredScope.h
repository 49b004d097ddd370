#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

// Puts the manager table back as it was when it goes: a scene load a test runs fills the slots it
// finds empty with managers made from code, which would otherwise outlive the test and change what
// the next one finds. The managers that took a slot while it lived are destroyed; a slot whose
// earlier manager is gone by then is left empty.
class ManagerSlotsRestoredScope
{
public:
    ManagerSlotsRestoredScope()
    {
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
        {
            GameManager* manager = GetManagerFromSlot(slot);
            m_Before[slot] = manager != nullptr ? manager->GetInstanceID() : 0;
        }
    }
    ~ManagerSlotsRestoredScope()
    {
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
        {
            GameManager* now = GetManagerFromSlot(slot);
            if ((now != nullptr ? now->GetInstanceID() : 0) == m_Before[slot])
                continue;
            Object* before = m_Before[slot] != 0 ? FindInstanceIDInMap(m_Before[slot]) : nullptr;
            SetManagerInSlot(slot, static_cast<GameManager*>(before));
            if (now != nullptr)
                DestroyObject(now);
        }
    }
    ManagerSlotsRestoredScope(const ManagerSlotsRestoredScope&) = delete;
    ManagerSlotsRestoredScope& operator=(const ManagerSlotsRestoredScope&) = delete;

private:
    int m_Before[kManagerSlotCount] = {};
};
