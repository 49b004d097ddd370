#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include <atomic>

namespace
{
// Read by the loading thread too; installed once at start-up and cleared at shutdown.
std::atomic<IPersistentManager*> gPersistentManager{nullptr};
}

IPersistentManager* GetPersistentManagerInterface()
{
    return gPersistentManager.load(std::memory_order_acquire);
}

void SetPersistentManagerInterface(IPersistentManager* manager)
{
    gPersistentManager.store(manager, std::memory_order_release);
}
