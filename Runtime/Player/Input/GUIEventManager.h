#pragma once
#include <cstdint>
#include <deque>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Player/Input/InputEvent.h"

// The first-in-first-out queue of GUI events of one frame: the platform layer queues pointer
// events before the frame, the GUI's input hook and scripts take them, and the player loop empties
// the queue at the end of the frame. Holds copies. Main thread only.
class GUIEventManager
{
public:
    // A copy at the back; events of type 11 (ignore) and 16 are dropped.
    void QueueEvent(const InputEvent& event);
    // False on an empty queue (out untouched); otherwise the front is assigned to out and removed.
    bool GetNextEvent(InputEvent& out);
    int32_t GetEventCount() const { return static_cast<int32_t>(m_Events.size()); }
    // index below the count (callers check).
    InputEvent& GetEventAt(int32_t index) { return m_Events[static_cast<size_t>(index)]; }
    // The others keep their order.
    void RemoveEventAt(int32_t index);
    void Clear() { m_Events.clear(); }

private:
    std::deque<InputEvent, StlAllocator<InputEvent, kMemInput>> m_Events;
};

// The process-wide queue, from the start-up list's initialisations to its cleanup.
GUIEventManager& GetGUIEventManager();
