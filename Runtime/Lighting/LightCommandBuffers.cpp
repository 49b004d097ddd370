/*
 * Keeps one list of command-buffer pointers per event and returns their references through a
 * single release function shared by all instances. A reference taken by AddCommandBuffer is given
 * back in RemoveAll, which the destructor also runs.
 */
#include "Runtime/Lighting/LightCommandBuffers.h"
#include <algorithm>

namespace
{
CommandBufferEventLists::ReleaseFunction gLightCommandBufferRelease = nullptr;
}

// A count of 9 becomes 4 and −1 becomes 0, keeping loops inside m_Lists.
CommandBufferEventLists::CommandBufferEventLists(int eventCount)
    : m_EventCount(std::clamp(eventCount, 0, kMaxEventCount))
{
}

CommandBufferEventLists::~CommandBufferEventLists()
{
    RemoveAll();
}

bool CommandBufferEventLists::AddCommandBuffer(int event, RenderingCommandBuffer* buffer)
{
    // On refusal the caller still owns its reference.
    if (event < 0 || event >= m_EventCount || buffer == nullptr)
        return false;
    m_Lists[event].push_back(buffer);
    return true;
}

void CommandBufferEventLists::RemoveAll()
{
    for (int event = 0; event < m_EventCount; ++event)
    {
        if (gLightCommandBufferRelease != nullptr)
        {
            for (RenderingCommandBuffer* buffer : m_Lists[event])
                gLightCommandBufferRelease(buffer);
        }
        m_Lists[event].clear_dealloc();
    }
}

void CommandBufferEventLists::SetReleaseFunction(ReleaseFunction release)
{
    gLightCommandBufferRelease = release;
}
CommandBufferEventLists::ReleaseFunction CommandBufferEventLists::GetReleaseFunction() { return gLightCommandBufferRelease; }
