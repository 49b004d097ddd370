/*
 * Answers queries about the recorded calls while holding the log's mutex, so a call being added on
 * another thread cannot disturb the loop.
 */
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

std::vector<std::string> RecordingGfxDevice::CallNames() const
{
    std::lock_guard<std::mutex> lock(m_CallsLock);
    std::vector<std::string> names;
    names.reserve(m_Calls.size());
    for (const RecordedGfxCall& call : m_Calls)
        names.push_back(call.name);
    // The names are copies and outlast ClearCalls.
    return names;
}

int RecordingGfxDevice::Count(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_CallsLock);
    int count = 0;
    for (const RecordedGfxCall& call : m_Calls)
        count += call.name == name ? 1 : 0;
    return count;
}
