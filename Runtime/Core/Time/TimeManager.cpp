/*
 * Fetches the time manager from its slot in the manager table, as pointer or reference, and
 * registers its class with the class registry.
 */
#include "Runtime/Core/Time/TimeManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/ManagerTable.h"

TimeManager* GetTimeManagerPtr()
{
    return ObjectCast<TimeManager>(GetManagerFromSlot(kTimeManagerSlot));
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

void RegisterClassCallbacks_TimeManager()
{
    RegisterClassCallbacks(TimeManager::kClassID, &RegisterObjectClass<TimeManager>, nullptr, nullptr, nullptr);
}
