/*
 * Runs actions at a whole fraction of the display's refresh rate: a clock's tick visits its links,
 * each counts refreshes up to its interval and then fires, and as both sides hold raw pointers to
 * each other, either destructor cuts the tie.
 */
#include "Platform/Shell/DisplayLink.h"
#include <algorithm>

namespace plat
{
DisplayClock::~DisplayClock()
{
    for (DisplayLink* link : m_Links)
        link->m_Clock = nullptr;
}

void DisplayClock::Tick()
{
    ++m_RefreshCount;
    // A fired action may invalidate links (its own included): walk a copy, skip the removed.
    const std::vector<DisplayLink*> links = m_Links;
    for (DisplayLink* link : links)
    {
        if (std::find(m_Links.begin(), m_Links.end(), link) != m_Links.end())
            link->Refresh();
    }
}

void DisplayClock::Add(DisplayLink* link) { m_Links.push_back(link); }

void DisplayClock::Remove(DisplayLink* link) { m_Links.erase(std::remove(m_Links.begin(), m_Links.end(), link), m_Links.end()); }

DisplayClock& GetMainDisplayClock()
{
    static DisplayClock clock;
    return clock;
}

DisplayLink::DisplayLink(std::function<void()> action) : m_Action(std::move(action)) {}

DisplayLink::~DisplayLink() { Invalidate(); }

void DisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = std::max(interval, 1);
    m_RefreshesCounted = 0;
}

void DisplayLink::AddToClock(DisplayClock& clock)
{
    // Leaving the old clock first keeps a link on one clock at a time; adding it again only moves
    // it to the end.
    Invalidate();
    m_Clock = &clock;
    clock.Add(this);
}

void DisplayLink::Invalidate()
{
    if (m_Clock != nullptr)
        m_Clock->Remove(this);
    m_Clock = nullptr;
}

void DisplayLink::Refresh()
{
    if (m_Paused)
        return;
    // With interval 3, counts 1 and 2 return here and the third refresh fires.
    if (++m_RefreshesCounted < m_FrameInterval)
        return;
    m_RefreshesCounted = 0;
    ++m_FireCount;
    m_Action();
}
}
