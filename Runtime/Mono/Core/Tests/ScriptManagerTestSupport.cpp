/*
 * Puts a test's own script manager in place of the process's one and restores the earlier state
 * when the scope ends; a separate helper sets up the message table if it is absent.
 */
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

ScopedScriptManager::ScopedScriptManager()
    : m_Previous(GetManagerFromSlot(kMonoManagerSlot)), m_PreviousHook(GetLogPreprocessHook())
{
}

ScopedScriptManager::~ScopedScriptManager()
{
    SetManagerInSlot(kMonoManagerSlot, m_Previous);
    // Runs after the slot has its earlier manager back, so the slot does not refer to a manager
    // being destroyed.
    for (MonoManager* manager : m_Created)
        DestroyObject(manager);
    SetLogPreprocessHook(m_PreviousHook);
}

MonoManager& ScopedScriptManager::CreateAndAwake(const std::vector<std::string>& assemblyNames)
{
    auto* manager = static_cast<MonoManager*>(CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Created.push_back(manager);
    manager->SetAssemblyNames(assemblyNames);
    manager->AwakeAfterLoad(kAwakeLoadedFromFile);
    return *manager;
}

void EnsureMessageDispatchTableForScripts()
{
    if (GetMessageDispatchTable() != nullptr)
        return;
    // Handler registration sits between creating the table and building it; keep that order.
    CreateMessageDispatchTable();
    MonoBehaviour::RegisterEngineMessageHandler();
    BuildMessageDispatchTable();
}
