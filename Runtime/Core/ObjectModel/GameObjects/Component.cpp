/*
 * Lets a component answer through its game object: name, activity and messages are forwarded while
 * one is set, and a fallback or nothing applies while detached. CheckConsistency repairs a link
 * that only the component knows about. DispatchMessageToSelf goes past the game object and calls
 * the dispatch table directly.
 */
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

void Component::RegisterClass()
{
    RegisterObjectClass<Component>();
}

void RegisterClassCallbacks_Component()
{
    RegisterClassCallbacks(Component::kClassID, &Component::RegisterClass, nullptr, nullptr, nullptr);
}

void Component::CheckConsistency()
{
    // A detached component has no link to compare, so it counts as consistent.
    if (m_GameObject == nullptr)
        return;
    if (m_GameObject->GetComponentIndex(this) < 0)
    {
        ErrorStringObject(Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()),
                          m_GameObject->GetInstanceID());
        m_GameObject->AttachComponent(*this);
    }
}

const char* Component::GetName() const
{
    return m_GameObject != nullptr ? m_GameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

bool Component::IsActiveInHierarchy() const
{
    return m_GameObject != nullptr && m_GameObject->IsActive();
}

void Component::DispatchMessage(const MessageDefinition& message, MessageData* data)
{
    if (m_GameObject != nullptr)
        m_GameObject->DispatchMessage(message, data);
}

void Component::DispatchMessageToSelf(const MessageDefinition& message, MessageData* data)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return;
    const int classID = GetClassID();
    // The table is asked first, so a message that this class has no callback for is dropped
    // silently.
    if (table->HasMessageCallback(message.messageIndex, classID))
        table->Invoke(classID, this, message.messageIndex, data);
}
