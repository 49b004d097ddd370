/*
 * Gives InputEvent value semantics although it owns a heap string: copies duplicate the command
 * name and the destructor frees it. CopyFieldsFrom serves both copy paths and overwrites the name
 * pointer without freeing it, so assignment releases the old name first.
 */
#include "Runtime/Player/Input/InputEvent.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
char* DuplicateCommandName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(MallocWithLabel(size, 16, kMemInput, kAllocateOptionNone, __FILE__, __LINE__));
    std::memcpy(copy, name, size);
    return copy;
}

void FreeCommandName(char* name)
{
    if (name != nullptr)
        FreeWithLabel(name, kMemInput);
}
} // namespace

InputEvent::InputEvent(const InputEvent& other)
{
    CopyFieldsFrom(other);
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    // Without this test, self-assignment would free the name and then copy the null left in its
    // place.
    if (this != &other)
    {
        FreeCommandName(commandName);
        commandName = nullptr;
        CopyFieldsFrom(other);
    }
    return *this;
}

InputEvent::~InputEvent()
{
    FreeCommandName(commandName);
}

void InputEvent::SetCommandName(const char* name)
{
    // Copied before the old name is freed, so a pointer from this record's own GetCommandName()
    // may be passed.
    char* copy = DuplicateCommandName(name);
    FreeCommandName(commandName);
    commandName = copy;
}

void InputEvent::CopyFieldsFrom(const InputEvent& other)
{
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    commandName = DuplicateCommandName(other.commandName);
}
