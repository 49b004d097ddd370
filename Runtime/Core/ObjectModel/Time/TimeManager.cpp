#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"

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
