/*
 * Keeps one list of command buffers per event and owns a reference for each entry: adding takes
 * it, and emptying the event or destroying the object gives it back. Adding and removing check the
 * event index against the fixed count first.
 */
#include "Runtime/Camera/Core/CommandBufferEventLists.h"
#include <algorithm>
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"

// A count of 40 becomes 23 and −3 becomes 0, so the loops below stay inside m_Lists.
CommandBufferEventLists::CommandBufferEventLists(int eventCount) : m_EventCount(std::clamp(eventCount, 0, kMaxEventCount)) {}

CommandBufferEventLists::~CommandBufferEventLists() { RemoveAll(); }

bool CommandBufferEventLists::AddCommandBuffer(int event, RenderingCommandBuffer* buffer)
{
    if (event < 0 || event >= m_EventCount || buffer == nullptr)
        return false;
    buffer->Retain();
    m_Lists[event].push_back(buffer);
    return true;
}

void CommandBufferEventLists::RemoveAllAtEvent(int event)
{
    if (event < 0 || event >= m_EventCount)
        return;
    for (RenderingCommandBuffer* buffer : m_Lists[event])
        RenderingCommandBuffer::Release(buffer);
    // The released pointers may dangle from here on, so none may stay listed.
    m_Lists[event].clear_dealloc();
}

void CommandBufferEventLists::RemoveAll()
{
    for (int event = 0; event < m_EventCount; ++event)
        RemoveAllAtEvent(event);
}

void CommandBufferEventLists::ReleaseTemporaryTextures()
{
    for (int event = 0; event < m_EventCount; ++event)
    {
        for (RenderingCommandBuffer* buffer : m_Lists[event])
            buffer->ReleaseTemporaryTextures();
    }
}
