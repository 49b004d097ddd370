#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"

class Component;

// A handler receives (receiver, message index, argument); a can-handle check answers whether the
// receiver really implements a message that would go to its class's catch-all handler.
using MessageHandler = void (*)(Component* receiver, int messageIndex, MessageData* data);
using MessageCanHandleCheck = bool (*)(Component* receiver, int messageIndex, MessageData* data);

// The handlers of one class, indexed by message index.
struct MessageHandlerRow
{
    dynamic_array<MessageHandler> handlers{kMemBaseObject};
    dynamic_array<int> parameterTypes{kMemBaseObject}; // declared with each handler, 0 = none declared
    MessageHandler catchAllHandler = nullptr;
    MessageCanHandleCheck canHandleCheck = nullptr;

    MessageHandler HandlerAt(int messageIndex) const
    {
        return static_cast<uint64_t>(messageIndex) < handlers.size() ? handlers[messageIndex] : nullptr;
    }
};

// Built once at start-up; read-only afterwards. Delivery is one bit test of (message, class) and one
// indirect call. Class IDs that index the table come from entries recorded in component lists,
// which loading fills from files, so every lookup checks the class ID against classCount first.
class MessageDispatchTable
{
public:
    explicit MessageDispatchTable(MemoryLabel label);

    // The bit of (message, class): the class receives the message. False for out-of-range IDs.
    bool HasMessageCallback(int messageIndex, int classID) const
    {
        if (static_cast<unsigned>(messageIndex) >= static_cast<unsigned>(messageCount) ||
            static_cast<unsigned>(classID) >= static_cast<unsigned>(classCount))
            return false;
        uint64_t bit = static_cast<uint64_t>(messageIndex) * static_cast<uint64_t>(classCount) + classID;
        return (supported[bit >> 5] >> (bit & 31)) & 1u;
    }
    bool CanHandleMessage(Component* receiver, int classID, int messageIndex) const;
    // Switches the (message, class) bit off, or back on where the class has a handler for it: the
    // physics step silences one message of a few classes while it moves their transforms.
    void SetMessageCallbackEnabled(int messageIndex, int classID, bool enabled);
    // Runs the row's handler for the message, else its catch-all handler.
    void Invoke(int classID, Component* receiver, int messageIndex, MessageData* data) const;

    const char* GetMessageName(int messageIndex) const { return messages[messageIndex].name; }
    int GetMessageParameterType(int messageIndex) const { return messages[messageIndex].parameterType; }
    MessageDefinition GetMessageByIndex(int messageIndex) const { return messages[messageIndex]; }
    // -1 when the name has no index.
    int FindMessageIndex(const char* name) const;
    int GetMessageCount() const { return messageCount; }
    const MessageHandlerRow* GetRow(int classID) const;

    MemoryLabel label;
    dynamic_array<uint32_t> supported;
    dynamic_array<MessageHandlerRow*> rows;
    int classCount = 0;
    int messageCount = 0;
    dynamic_array<MessageDefinition> messages;
    std::map<std::string, int, std::less<>, StlAllocator<std::pair<const std::string, int>, kMemBaseObject>> indexByName;
};

// Creates the table and the temporary handler rows and numbers the messages (ascending name order,
// every message without option 2). Logs conflicting definitions of one name; the first stays.
void CreateMessageDispatchTable();
// Records the handler for the message's index in the class's temporary row; a later registration
// for the same class and message replaces the earlier one.
void RegisterClassMessageHandler(int classID, const MessageDefinition& message, MessageHandler handler,
                                 int parameterType);
void RegisterCatchAllMessageHandler(int classID, MessageHandler handler, MessageCanHandleCheck check);
// Merges base rows into derived ones (nearest base wins), fills the bit matrix, drops the
// temporary rows. Handlers whose declared parameter type differs from the message's are not wired.
void BuildMessageDispatchTable();
// Frees the table and the temporary rows and puts every message index back to -1.
void DestroyMessageDispatchTable();
// Null before CreateMessageDispatchTable.
MessageDispatchTable* GetMessageDispatchTable();
// The largest class ID derived from Component (abstract ones included); cached after the first call.
int GetHighestComponentClassID();
