#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"

void GameManager::CleanupBeforeDestroy()
{
    for (GameManager*& manager : GetManagerSlotTable().managers)
    {
        if (manager == this)
            manager = nullptr;
    }
    Super::CleanupBeforeDestroy();
}

void RegisterClassCallbacks_GameManager()
{
    RegisterClassCallbacks(GameManager::kClassID, &RegisterObjectClass<GameManager>, nullptr, nullptr, nullptr);
}

void RegisterClassCallbacks_LevelGameManager()
{
    RegisterClassCallbacks(LevelGameManager::kClassID, &RegisterObjectClass<LevelGameManager>, nullptr, nullptr, nullptr);
}

void RegisterClassCallbacks_GlobalGameManager()
{
    RegisterClassCallbacks(GlobalGameManager::kClassID, &RegisterObjectClass<GlobalGameManager>, nullptr, nullptr, nullptr);
}
