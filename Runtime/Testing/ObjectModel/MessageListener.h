#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"

struct MessageDefinition;
struct MessageData;

// A test component that records, in one process-wide log, every engine message delivered to it
// with its integer argument (the change mask of "OnTransformChanged"), and its awakes and
// deactivations. Entries read "<game object name>.<message>" or "<name>.<message>(<mask>)" with the
// mask in hex, so most tests compare one log.
//
// The listener poses as a registered component class (its class ID is chosen at creation) so that
// the dispatch table has a row for it without adding a class to the registry; by default it
// answers the ID of a plain Component subclass that handles no messages of its own.
class MessageListener : public Component
{
public:
    using Super = Component;
    static constexpr int kClassID = kClassMeshFilter;
    static constexpr bool kIsAbstract = false;
    static constexpr const char* kClassName = "MessageListener";

    MessageListener(MemoryLabel label, ObjectCreationMode mode, int classID);
    int GetClassIDVirtual() const override { return m_PosedClassID; }

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    uint32_t GetWantedMessageMask() const override { return m_WantedMask; }
    void WantedMessageMaskChanged(uint32_t mask) override;
    void OnGameObjectDestroying() override;

    void SetWantedMask(uint32_t mask) { m_WantedMask = mask; }
    // When set, the lifecycle calls are recorded too (default on).
    bool recordLifecycle = true;
    // Called after a message was recorded, with the message index; tests use it to re-enter.
    std::function<void(MessageListener&, int messageIndex, MessageData*)> onMessage;
    std::function<void(MessageListener&, int deactivateMode)> onDeactivate;
    std::function<void(MessageListener&, int awakeMode)> onAwake;

    void Record(const std::string& entry);

private:
    int m_PosedClassID;
    uint32_t m_WantedMask = 0;
};

// Creates a registered listener posing as classID (not attached to any game object).
MessageListener* CreateMessageListener(int classID = MessageListener::kClassID);

// Registers the recording handler for every indexed message for classID; call between
// CreateMessageDispatchTable and BuildMessageDispatchTable. Delivered messages whose receiver is
// not a MessageListener are recorded under the receiver's class name.
void RegisterMessageListenerHandlers(int classID = MessageListener::kClassID);
// The same for one message, with the declared parameter type (the message's own when -1).
void RegisterMessageListenerHandler(int classID, const MessageDefinition& message, int declaredType = -1);
// The recording handler itself, for tests that register it by hand.
void RecordMessageHandler(Component* receiver, int messageIndex, MessageData* data);

std::vector<std::string>& MessageListenerLog();
void ClearMessageListenerLog();
