#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
constinit InitCleanupList s_EngineList;
}

void InitCleanupList::Register(InitCleanupFunction initialize, InitCleanupFunction cleanup, int order, void* userData)
{
    if (m_Count >= kMaxEntries)
    {
        // Runs during static construction, before the log exists: say why on stderr, then stop.
        std::fputs("Too many start-up registrations: the start-up list holds 350 entries\n", stderr);
        if (ShouldExitOnFatalError())
            std::exit(-1);
        __builtin_trap();
    }
    Entry& entry = m_Entries[m_Count++];
    entry.order = order;
    entry.userData = userData;
    entry.initialize = initialize;
    entry.cleanup = cleanup;
    entry.initialized = false;
}

void InitCleanupList::ExecuteInitializations()
{
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // Index-based: an initialisation may register further entries; they join the table unsorted
    // and run with the next call.
    const int count = m_Count;
    for (int index = 0; index < count; ++index)
    {
        Entry& entry = m_Entries[index];
        if (entry.initialize != nullptr && !entry.initialized)
        {
            entry.initialized = true;
            entry.initialize(entry.userData);
        }
    }
}

void InitCleanupList::ExecuteCleanups()
{
    for (int index = m_Count - 1; index >= 0; --index)
    {
        const Entry& entry = m_Entries[index];
        if (entry.cleanup != nullptr)
            entry.cleanup(entry.userData);
    }
}

InitCleanupList& GetInitCleanupList() { return s_EngineList; }

void RegisterInitCleanupFunctions(InitCleanupFunction initialize, InitCleanupFunction cleanup, int order, void* userData)
{
    s_EngineList.Register(initialize, cleanup, order, userData);
}

void ExecuteInitializations() { s_EngineList.ExecuteInitializations(); }
void ExecuteCleanups() { s_EngineList.ExecuteCleanups(); }

bool ShouldExitOnFatalError() { return false; }
