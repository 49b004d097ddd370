/*
 * Empties the table slots of a manager that is being destroyed, brings stored settings back into
 * their limits with an error for each correction, and registers the three abstract manager bases.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"

void GameManager::CleanupBeforeDestroy()
{
    // Goes on after a match, because nothing here limits a manager to one slot; a slot left set
    // would point at a destroyed object.
    for (GameManager*& manager : GetManagerSlotTable().managers)
    {
        if (manager == this)
            manager = nullptr;
    }
    Super::CleanupBeforeDestroy();
}

float GlobalGameManager::HeldStoredSetting(const char* setting, float stored, float lowest, float highest, float insteadOfNaN) const
{
    std::string fault;
    float held = stored;
    // Tested first: every comparison with NaN is false, so NaN would slip past both limits.
    // Infinities need no case of their own when the limits are finite.
    if (std::isnan(stored))
    {
        fault = Format("that is not a number; it takes %g", insteadOfNaN);
        held = insteadOfNaN;
    }
    else if (stored > highest)
    {
        fault = Format("of %g, past the limit of %g; it is clamped to %g", stored, highest, highest);
        held = highest;
    }
    else if (stored < lowest)
    {
        fault = Format("of %g, below %g; it is clamped to %g", stored, lowest, lowest);
        held = lowest;
    }
    // An empty text means that the value was in range, the limits included, and is returned
    // unchanged.
    if (!fault.empty())
        ErrorStringObject(Format("%s %s has a stored %s %s.", GetClassName(), ManagerNameForMessage(*this).c_str(), setting, fault.c_str()),
                          GetInstanceID());
    return held;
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
