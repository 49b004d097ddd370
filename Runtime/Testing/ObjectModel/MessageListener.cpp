/*
 * Collects message deliveries and lifecycle calls as strings in one shared log, in the order they
 * happen. The registration functions install one handler for a class ID; that handler looks the
 * message up by index in the current dispatch table, so the table must exist while messages are
 * delivered. Listener entries pass through Record, which puts the owner's name in front. The
 * optional callbacks run after the entry is written.
 */
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include <new>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

std::vector<std::string>& MessageListenerLog()
{
    // Made on first use and not deleted, so an object that goes late in process exit can still
    // write to it.
    static std::vector<std::string>* log = new std::vector<std::string>();
    return *log;
}

void ClearMessageListenerLog()
{
    MessageListenerLog().clear();
}

MessageListener::MessageListener(MemoryLabel label, ObjectCreationMode mode, int classID)
    : Component(label, mode), m_PosedClassID(classID)
{
}

void MessageListener::Record(const std::string& entry)
{
    // The name is read at the time of the call, so a rename shows in later entries only.
    const char* owner = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetName() : "<detached>";
    MessageListenerLog().push_back(std::string(owner) + "." + entry);
}

void MessageListener::AwakeAfterLoad(int awakeMode)
{
    if (recordLifecycle)
        Record(Format("Awake(%d)", awakeMode));
    // Runs even when recordLifecycle is off; that flag silences the log entry, not the callback.
    if (onAwake)
        onAwake(*this, awakeMode);
}

void MessageListener::Deactivate(int deactivateMode)
{
    if (recordLifecycle)
        Record(Format("Deactivate(%d)", deactivateMode));
    if (onDeactivate)
        onDeactivate(*this, deactivateMode);
}

void MessageListener::WantedMessageMaskChanged(uint32_t mask)
{
    if (recordLifecycle)
        Record(Format("WantedMessageMaskChanged(0x%x)", mask));
}

void MessageListener::OnGameObjectDestroying()
{
    if (recordLifecycle)
        Record("OnGameObjectDestroying");
}

MessageListener* CreateMessageListener(int classID)
{
    void* memory = MallocWithLabel(sizeof(MessageListener), 16, kMemBaseObject, kAllocateOptionNone, __FILE__, __LINE__);
    MessageListener* listener = new (memory) MessageListener(kMemBaseObject, kCreateObjectDefault, classID);
    // The ID is given after construction, so the constructor runs before the listener is
    // registered.
    Object::AllocateInstanceIDAndRegister(listener);
    return listener;
}

void RecordMessageHandler(Component* receiver, int messageIndex, MessageData* data)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    const MessageDefinition message = table->GetMessageByIndex(messageIndex);
    std::string entry = message.name;
    // An int message carrying 5 is logged as "<message>(0x5)"; with null data the argument is left
    // out.
    if (message.parameterType == kMessageParameterInt && data != nullptr)
        entry += Format("(0x%x)", static_cast<unsigned>(data->GetInt()));
    // Only listeners know how to record; other receivers are named by their class.
    MessageListener* listener = dynamic_cast<MessageListener*>(receiver);
    if (listener == nullptr)
    {
        MessageListenerLog().push_back(std::string(receiver->GetClassName()) + "." + entry);
        return;
    }
    listener->Record(entry);
    // Comes after the entry, so messages sent from within the callback are logged below the one
    // that caused them.
    if (listener->onMessage)
        listener->onMessage(*listener, messageIndex, data);
}

void RegisterMessageListenerHandler(int classID, const MessageDefinition& message, int declaredType)
{
    RegisterClassMessageHandler(classID, message, &RecordMessageHandler,
                                declaredType < 0 ? message.parameterType : declaredType);
}

void RegisterMessageListenerHandlers(int classID)
{
    const int registered = GetRegisteredMessageCount();
    for (int position = 0; position < registered; ++position)
    {
        const MessageDefinition& message = *GetRegisteredMessage(position);
        // Position in the registration list and message index are separate numbers; a message with
        // a negative index gets no handler.
        if (message.messageIndex >= 0)
            RegisterMessageListenerHandler(classID, message);
    }
}
