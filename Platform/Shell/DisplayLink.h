#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace plat
{
class DisplayLink;

// The source of display refreshes. The headless shell ticks it from the run loop at the refresh
// rate in real time; tests call Tick() by hand. Main thread only.
class DisplayClock
{
public:
    static constexpr double kRefreshRate = 60.0;

    ~DisplayClock();
    // One display refresh: every link on this clock that is due fires, in the order they were added.
    void Tick();
    uint64_t GetRefreshCount() const { return m_RefreshCount; }

private:
    friend class DisplayLink;
    void Add(DisplayLink* link);
    void Remove(DisplayLink* link);

    std::vector<DisplayLink*> m_Links;
    uint64_t m_RefreshCount = 0;
};

DisplayClock& GetMainDisplayClock();

// Calls its action once every `frame interval` refreshes of the clock it was added to. While
// paused, refreshes are not counted.
class DisplayLink
{
public:
    explicit DisplayLink(std::function<void()> action);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Values below 1 count as 1.
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }

    void AddToClock(DisplayClock& clock);
    void Invalidate();
    uint64_t GetFireCount() const { return m_FireCount; }

private:
    friend class DisplayClock;
    void Refresh();

    std::function<void()> m_Action;
    DisplayClock* m_Clock = nullptr;
    int m_FrameInterval = 1;
    int m_RefreshesCounted = 0;
    bool m_Paused = false;
    uint64_t m_FireCount = 0;
};
}
