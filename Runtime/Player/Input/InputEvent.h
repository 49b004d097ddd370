#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Vector2.h"

// One GUI event, in the queue and outside it. The record owns its command name (a heap copy).
class InputEvent
{
public:
    enum Type : int64_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6, // its delta is a scroll amount
        kRepaint = 7,
        kLayout = 8,
        kIgnore = 11, // a new record
        kUsed = 12,   // a handler consumed the event
        kNeverQueued = 16,
    };

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Frees the old name; null clears it.
    void SetCommandName(const char* name);
    const char* GetCommandName() const { return commandName; }

    int64_t type = kIgnore;
    Vector2f mousePosition = Vector2f(0.0f, 0.0f); // GUI pixels, origin top left
    Vector2f delta = Vector2f(0.0f, 0.0f);
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0; // UTF-16 code unit
    uint16_t keyCode = 0;

private:
    void CopyFieldsFrom(const InputEvent& other);

    char* commandName = nullptr;
};
