/*
 * Keeps a behaviour's manager membership in step with its enabled flag and its game object's
 * activity, and ties the managers' lifetime to the class's initialise and clean-up callbacks.
 * AwakeAfterLoad and SetEnabled go through SyncManagerMembership, which acts only on a change;
 * Deactivate leaves the lists directly.
 */
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"

void Behaviour::RegisterClass()
{
    RegisterObjectClass<Behaviour>();
}

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}

void RegisterClassCallbacks_Behaviour()
{
    RegisterClassCallbacks(Behaviour::kClassID, &Behaviour::RegisterClass, &Behaviour::InitializeClass, nullptr,
                           &Behaviour::CleanupClass);
}

void Behaviour::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    SyncManagerMembership(IsActiveInHierarchy());
}

void Behaviour::Deactivate(int /*deactivateMode*/)
{
    if (m_IsAddedToManager)
    {
        // m_Enabled keeps its value, so a later AwakeAfterLoad on an active object can join again.
        m_IsAddedToManager = 0;
        LeaveManagerLists();
    }
}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    // Stored first, because SyncManagerMembership reads it to decide.
    m_Enabled = enabled ? 1 : 0;
    SyncManagerMembership(IsActiveInHierarchy());
}

void Behaviour::SyncManagerMembership(bool activeInHierarchy)
{
    if (activeInHierarchy && m_Enabled)
    {
        if (m_IsAddedToManager)
            return;
        m_IsAddedToManager = 1;
        EnterManagerLists();
        return;
    }
    if (!m_IsAddedToManager)
        return;
    m_IsAddedToManager = 0;
    LeaveManagerLists();
}
