/*
 * Turns handler registrations into a table that tells, by class ID and message index, which
 * function receives a message. The order of calls matters: CreateMessageDispatchTable numbers the
 * messages, the two register functions collect pending rows, and BuildMessageDispatchTable merges
 * base class rows into each class and works out the bits of supported pairs. Lookups and Invoke
 * then read the built rows. DestroyMessageDispatchTable releases the rows and sets the message
 * indices back to -1. All steps share the file's global pointers, without any locking.
 */
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include <cstdio>
#include <cstring>
#include <map>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
MessageDispatchTable* gDispatchTable = nullptr;
// Rows collected between CreateMessageDispatchTable and BuildMessageDispatchTable, one per class ID.
dynamic_array<MessageHandlerRow*>* gPendingRows = nullptr;
// Negative until first computed, then kept even when the table is destroyed. PendingRowFor still
// copes with a class ID above it.
int gHighestComponentClassID = -1;


void FreeRows(dynamic_array<MessageHandlerRow*>& rows)
{
    // The array holds plain pointers, so the rows must be deleted before it is cleared. Slots of
    // classes without a row are null.
    for (MessageHandlerRow* row : rows)
    {
        if (row != nullptr)
            ORLEN_DELETE(row, kMemBaseObject);
    }
    rows.clear_dealloc();
}

// Only ever grows the array; existing rows keep their slots and new slots are null.
void SizeRows(dynamic_array<MessageHandlerRow*>& rows, int count)
{
    if (rows.size() < static_cast<uint64_t>(count))
        rows.resize_initialized(count, nullptr);
}

MessageHandlerRow& PendingRowFor(int classID)
{
    int highest = GetHighestComponentClassID();
    // Makes room for all component classes at once, so that most registrations need no resize.
    // With a highest ID of 300, class 65 gives 301 slots and class 400 gives 401.
    SizeRows(*gPendingRows, (classID > highest ? classID : highest) + 1);
    MessageHandlerRow*& row = (*gPendingRows)[classID];
    if (row == nullptr)
        row = ORLEN_NEW(MessageHandlerRow, kMemBaseObject)();
    // Refers to the row on the heap, not to its slot, so the reference survives later growth of
    // the array.
    return *row;
}

// Handlers and parameter types are parallel arrays and must grow together. A null handler means
// none, and type 0 means that no type was declared.
void GrowRowTo(MessageHandlerRow& row, uint64_t count)
{
    if (row.handlers.size() < count)
        row.handlers.resize_initialized(count, nullptr);
    if (row.parameterTypes.size() < count)
        row.parameterTypes.resize_initialized(count, 0);
}

// Every slot the class left empty takes the base's handler with the base's declared type; the
// catch-all handler is inherited as a pair with its check.
void MergeBaseRow(MessageHandlerRow& row, const MessageHandlerRow& base)
{
    // The base row may be longer. With 3 slots here and 10 in the base, slots 3 to 9 are added
    // empty and can then be inherited.
    GrowRowTo(row, base.handlers.size());
    for (uint64_t i = 0; i < base.handlers.size(); ++i)
    {
        if (row.handlers[i] == nullptr && base.handlers[i] != nullptr)
        {
            row.handlers[i] = base.handlers[i];
            row.parameterTypes[i] = base.parameterTypes[i];
        }
    }
    if (row.catchAllHandler == nullptr && base.catchAllHandler != nullptr)
    {
        row.catchAllHandler = base.catchAllHandler;
        row.canHandleCheck = base.canHandleCheck;
    }
}

void SetBit(dynamic_array<uint32_t>& bits, uint64_t index, bool value)
{
    // The upper part of the index picks the 32-bit word and the low five bits the position in it:
    // index 70 is bit 6 of word 2.
    if (value)
        bits[index >> 5] |= 1u << (index & 31);
    else
        bits[index >> 5] &= ~(1u << (index & 31));
}
} // namespace

MessageDispatchTable::MessageDispatchTable(MemoryLabel memoryLabel)
    : label(memoryLabel), supported(memoryLabel), rows(memoryLabel), messages(memoryLabel)
{
}

const MessageHandlerRow* MessageDispatchTable::GetRow(int classID) const
{
    // As unsigned, a negative ID becomes a huge number, so one comparison rejects both ends. A
    // valid ID can still give null if no class is registered under it.
    if (static_cast<unsigned>(classID) >= static_cast<unsigned>(classCount))
        return nullptr;
    return rows[classID];
}

// Changes only the supported bit, never the row. Enabling needs a specific handler, for which a
// catch-all does not count; disabling has no such condition. Indices out of range are ignored.
void MessageDispatchTable::SetMessageCallbackEnabled(int messageIndex, int classID, bool enabled)
{
    if (static_cast<unsigned>(messageIndex) >= static_cast<unsigned>(messageCount) ||
        static_cast<unsigned>(classID) >= static_cast<unsigned>(classCount))
        return;
    const MessageHandlerRow* row = GetRow(classID);
    if (enabled && (row == nullptr || row->HandlerAt(messageIndex) == nullptr))
        return;
    // Bits are grouped by message, one per class. With 100 classes, message 2 and class 5 give bit
    // 205, which is bit 13 of word 6.
    const uint64_t bit = static_cast<uint64_t>(messageIndex) * static_cast<uint64_t>(classCount) + classID;
    if (enabled)
        supported[bit >> 5] |= 1u << (bit & 31);
    else
        supported[bit >> 5] &= ~(1u << (bit & 31));
}

// Answers from the rows and not from the supported bits, so SetMessageCallbackEnabled has no
// effect on the result. The receiver matters only to the check of a catch-all handler.
bool MessageDispatchTable::CanHandleMessage(Component* receiver, int classID, int messageIndex) const
{
    const MessageHandlerRow* row = GetRow(classID);
    if (row == nullptr || static_cast<unsigned>(messageIndex) >= static_cast<unsigned>(messageCount))
        return false;
    if (row->HandlerAt(messageIndex) != nullptr)
        return true;
    if (row->catchAllHandler != nullptr && (messages[messageIndex].options & kMessageSendToScripts) != 0)
    {
        if (row->canHandleCheck == nullptr)
            return true;
        // The check is asked without a real delivery, so it gets a message of type none with no
        // payload.
        MessageData empty;
        return row->canHandleCheck(receiver, messageIndex, &empty);
    }
    return false;
}

// Consults neither the supported bits nor the message options, so filtering is up to the caller. A
// specific handler wins over the catch-all, and with neither the call does nothing.
void MessageDispatchTable::Invoke(int classID, Component* receiver, int messageIndex, MessageData* data) const
{
    const MessageHandlerRow* row = GetRow(classID);
    if (row == nullptr)
        return;
    MessageHandler handler = row->HandlerAt(messageIndex);
    if (handler == nullptr)
        handler = row->catchAllHandler;
    if (handler != nullptr)
        handler(receiver, messageIndex, data);
}

int MessageDispatchTable::FindMessageIndex(const char* name) const
{
    auto found = indexByName.find(std::string(name));
    return found == indexByName.end() ? -1 : found->second;
}

int GetHighestComponentClassID()
{
    if (gHighestComponentClassID < 0)
    {
        dynamic_array<int> classIDs(kMemTempAlloc);
        CollectDerivedClassIDs(kClassComponent, classIDs, false);
        // Taking the last element as the highest relies on the IDs being in ascending order. If
        // there are none, the cached value stays negative and the next call tries again.
        if (!classIDs.empty())
            gHighestComponentClassID = classIDs.back();
    }
    return gHighestComponentClassID;
}

void CreateMessageDispatchTable()
{
    // Starting over also discards pending registrations and resets the indices, so handlers have
    // to be registered again.
    if (gDispatchTable != nullptr)
        DestroyMessageDispatchTable();
    gDispatchTable = ORLEN_NEW(MessageDispatchTable, kMemBaseObject)(kMemBaseObject);
    gPendingRows = ORLEN_NEW(dynamic_array<MessageHandlerRow*>, kMemBaseObject)(kMemBaseObject);

    // Byte-wise name order: std::strcmp compares as unsigned char, a prefix sorts first.
    std::map<const char*, MessageDefinition*, CStringLess> byName;
    const int registered = GetRegisteredMessageCount();
    for (int position = 0; position < registered; ++position)
    {
        MessageDefinition* message = GetRegisteredMessage(position);
        if ((message->options & kMessageNoDispatchIndex) != 0)
            continue;
        // The first definition of a name stays in the map. A later one is only compared with it,
        // and differences are logged without stopping the build.
        auto [found, inserted] = byName.emplace(message->name, message);
        if (inserted)
            continue;
        const MessageDefinition& first = *found->second;
        const std::string conflicting = std::string("There are conflicting definitions of the message: ") +
                                        message->name +
                                        ". The parameter of one message has to be the same across all definitions of that message.";
        if (first.parameterType != message->parameterType)
            ErrorString(conflicting);
        if (first.scriptParameterTypeName != message->scriptParameterTypeName)
            ErrorString(conflicting);
        if (first.options != message->options)
            ErrorString(std::string("There are conflicting options of the message: ") + message->name);
    }

    // Indices follow the sorted names, not the order of registration: if only OnTriggerStay and
    // OnTriggerEnter were registered, in that order, OnTriggerEnter would get 0 and OnTriggerStay
    // 1.
    int index = 0;
    for (auto& [name, message] : byName)
    {
        MessageDefinition copy = *message;
        copy.messageIndex = index;
        gDispatchTable->messages.push_back(copy);
        gDispatchTable->indexByName.emplace(name, index);
        ++index;
    }
    gDispatchTable->messageCount = index;

    // Goes over the whole list again rather than the map, so that definitions sharing a name also
    // share its index.
    for (int position = 0; position < registered; ++position)
    {
        MessageDefinition* message = GetRegisteredMessage(position);
        message->messageIndex = (message->options & kMessageNoDispatchIndex) != 0
                                    ? -1
                                    : gDispatchTable->FindMessageIndex(message->name);
    }
}

void RegisterClassMessageHandler(int classID, const MessageDefinition& message, MessageHandler handler,
                                 int parameterType)
{
    // Before the table is created there are no pending rows, and a message outside the table has
    // index -1; such registrations are silently dropped.
    if (gPendingRows == nullptr || !IsValidClassID(classID) || message.messageIndex < 0)
        return;
    MessageHandlerRow& row = PendingRowFor(classID);
    GrowRowTo(row, static_cast<uint64_t>(message.messageIndex) + 1);
    // A second registration for the same class and message replaces the first.
    row.handlers[message.messageIndex] = handler;
    row.parameterTypes[message.messageIndex] = parameterType;
}

void RegisterCatchAllMessageHandler(int classID, MessageHandler handler, MessageCanHandleCheck check)
{
    if (gPendingRows == nullptr || !IsValidClassID(classID))
        return;
    MessageHandlerRow& row = PendingRowFor(classID);
    // Handler and check are replaced together. A null check means that the handler accepts every
    // message open to catch-alls.
    row.catchAllHandler = handler;
    row.canHandleCheck = check;
}

void BuildMessageDispatchTable()
{
    if (gDispatchTable == nullptr || gPendingRows == nullptr)
        return;
    dynamic_array<MessageHandlerRow*>& pending = *gPendingRows;

    dynamic_array<int> registeredClasses(kMemTempAlloc);
    CollectDerivedClassIDs(kClassObject, registeredClasses, false);
    // Rows are addressed by class ID, so the count is the highest ID plus one, and unused IDs in
    // between keep null rows.
    const int rowCount = registeredClasses.empty() ? 0 : registeredClasses.back() + 1;
    SizeRows(pending, rowCount);

    // Each class merges its own bases' registered rows, nearest first; pending rows of the bases are
    // read as registered, so the result does not depend on the order classes are visited in.
    MessageDispatchTable& table = *gDispatchTable;
    FreeRows(table.rows);
    table.rows.resize_initialized(pending.size(), nullptr);
    for (int classID : registeredClasses)
    {
        MessageHandlerRow* merged = ORLEN_NEW(MessageHandlerRow, kMemBaseObject)();
        // The pending row is copied, not moved, because derived classes still have to read it.
        if (pending[classID] != nullptr)
        {
            merged->handlers = pending[classID]->handlers;
            merged->parameterTypes = pending[classID]->parameterTypes;
            merged->catchAllHandler = pending[classID]->catchAllHandler;
            merged->canHandleCheck = pending[classID]->canHandleCheck;
        }
        // MergeBaseRow fills only empty slots, so a class's own handler beats that of its parent,
        // which beats that of its grandparent. The walk ends at ID 0, whose row is not merged into
        // other classes.
        for (int base = BaseClassIDOf(classID); base != 0; base = BaseClassIDOf(base))
        {
            if (static_cast<uint64_t>(base) < pending.size() && pending[base] != nullptr)
                MergeBaseRow(*merged, *pending[base]);
        }
        table.rows[classID] = merged;
    }

    table.classCount = static_cast<int>(table.rows.size());
    const uint64_t bitCount = static_cast<uint64_t>(table.messageCount) * static_cast<uint64_t>(table.classCount);
    // Rounds up to whole words: 70 messages and 100 classes need 7000 bits, hence 219 words.
    table.supported.resize_initialized((bitCount + 31) / 32, 0u);

    for (int classID = 0; classID < table.classCount; ++classID)
    {
        const MessageHandlerRow* row = table.rows[classID];
        for (int messageIndex = 0; messageIndex < table.messageCount; ++messageIndex)
        {
            const MessageDefinition& message = table.messages[messageIndex];
            bool receives = false;
            int declaredType = 0;
            if (row != nullptr)
            {
                if (row->HandlerAt(messageIndex) != nullptr)
                {
                    receives = true;
                    declaredType = row->parameterTypes[messageIndex];
                }
                else if (row->catchAllHandler != nullptr && (message.options & kMessageSendToScripts) != 0)
                {
                    receives = true;
                    // A row with just a catch-all may never have grown its type array, so the
                    // index has to be checked here. The branch above needs no check because both
                    // arrays grow together.
                    if (static_cast<uint64_t>(messageIndex) < row->parameterTypes.size())
                        declaredType = row->parameterTypes[messageIndex];
                }
            }
            // A declared type of 0 skips the comparison. On a mismatch only the supported bit is
            // withheld; the handler stays in the row.
            if (receives && declaredType != 0 && declaredType != message.parameterType)
            {
                char text[4096];
                std::snprintf(text, sizeof(text),
                              "The message: %s in the class with classID: %d uses a parameter type that is different "
                              "from the message's parameter type: %d != %d.",
                              message.name, classID, declaredType, message.parameterType);
                ErrorString(text);
                receives = false;
            }
            // Written for both outcomes, so a repeated build leaves no bit from the previous one.
            SetBit(table.supported, static_cast<uint64_t>(messageIndex) * table.classCount + classID, receives);
        }
    }
    // The emptied array itself stays, so later registrations start new rows. Another build would
    // replace the table's rows with ones made from those registrations alone.
    FreeRows(pending);
}

void DestroyMessageDispatchTable()
{
    if (gPendingRows != nullptr)
    {
        FreeRows(*gPendingRows);
        ORLEN_DELETE(gPendingRows, kMemBaseObject);
        gPendingRows = nullptr;
    }
    if (gDispatchTable != nullptr)
    {
        FreeRows(gDispatchTable->rows);
        ORLEN_DELETE(gDispatchTable, kMemBaseObject);
        gDispatchTable = nullptr;
    }
    const int registered = GetRegisteredMessageCount();
    // With every index at -1, RegisterClassMessageHandler refuses these messages until a table is
    // created again.
    for (int position = 0; position < registered; ++position)
        GetRegisteredMessage(position)->messageIndex = -1;
}

MessageDispatchTable* GetMessageDispatchTable()
{
    // Null before the first creation and again after destruction.
    return gDispatchTable;
}
