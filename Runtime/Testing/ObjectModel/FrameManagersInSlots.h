#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

// The time manager and the delayed-call manager a frame needs, made for a test and put in their
// slots. Remove (or going) destroys what is still alive of them and gives the slots back what they
// held before; a fixture whose objects must outlive the managers' queues calls it where that holds.
class FrameManagersInSlots
{
public:
    FrameManagersInSlots() = default;
    ~FrameManagersInSlots() { Remove(); }
    FrameManagersInSlots(const FrameManagersInSlots&) = delete;
    FrameManagersInSlots& operator=(const FrameManagersInSlots&) = delete;

    // False when either manager could not be made (nothing is left in the slots then).
    bool Install()
    {
        Remove();
        m_PreviousTime = GetManagerFromSlot(kTimeManagerSlot);
        m_PreviousCalls = GetManagerFromSlot(kDelayedCallManagerSlot);
        time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        calls = ObjectCast<DelayedCallManager>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Installed = true;
        m_TimeID = time != nullptr ? time->GetInstanceID() : 0;
        m_CallsID = calls != nullptr ? calls->GetInstanceID() : 0;
        if (time == nullptr || calls == nullptr)
        {
            Remove();
            return false;
        }
        SetManagerInSlot(kTimeManagerSlot, time);
        SetManagerInSlot(kDelayedCallManagerSlot, calls);
        return true;
    }

    void Remove()
    {
        if (!m_Installed)
            return;
        for (int instanceID : {m_CallsID, m_TimeID})
            if (Object* manager = instanceID != 0 ? FindInstanceIDInMap(instanceID) : nullptr)
                DestroyObject(manager);
        SetManagerInSlot(kTimeManagerSlot, m_PreviousTime);
        SetManagerInSlot(kDelayedCallManagerSlot, m_PreviousCalls);
        time = nullptr;
        calls = nullptr;
        m_TimeID = m_CallsID = 0;
        m_Installed = false;
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;

private:
    bool m_Installed = false;
    int m_TimeID = 0;
    int m_CallsID = 0;
    GameManager* m_PreviousTime = nullptr;
    GameManager* m_PreviousCalls = nullptr;
};
