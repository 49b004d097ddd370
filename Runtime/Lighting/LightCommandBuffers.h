#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class RenderingCommandBuffer;

// The command buffers attached to the events of one light (0 and 1 around its shadow map, 2 and 3
// around the screen-space collection). The buffers are reference-counted by the layer that owns
// them (above the lighting); it installs the release, and without one the lists only forget them.
class CommandBufferEventLists
{
public:
    using ReleaseFunction = void (*)(RenderingCommandBuffer* buffer);
    static constexpr int kMaxEventCount = 4;

    explicit CommandBufferEventLists(int eventCount);
    ~CommandBufferEventLists();
    CommandBufferEventLists(const CommandBufferEventLists&) = delete;
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;

    int GetEventCount() const { return m_EventCount; }
    // Takes over one reference of the buffer; events outside 0 … count − 1 are refused (false).
    bool AddCommandBuffer(int event, RenderingCommandBuffer* buffer);
    const dynamic_array<RenderingCommandBuffer*>& GetCommandBuffers(int event) const { return m_Lists[event]; }
    // Releases every buffer of every event and empties the lists.
    void RemoveAll();

    static void SetReleaseFunction(ReleaseFunction release);
    static ReleaseFunction GetReleaseFunction();

private:
    int m_EventCount;
    dynamic_array<RenderingCommandBuffer*> m_Lists[kMaxEventCount];
};
