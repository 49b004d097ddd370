/*
 * Supplies the kit's millisecond clock and its sleep; an installed time source replaces the clock
 * but does not shorten RakSleep.
 */
#include "Platform/NetKit/NetClock.h"
#include <atomic>
#include <chrono>
#include <thread>

namespace RakNet
{
namespace
{
std::atomic<TimeSource> g_TimeSource{nullptr};
}

Time GetTime()
{
    // Loaded once into a local, so a source cleared by another thread after the test cannot become
    // a null call.
    if (TimeSource source = g_TimeSource.load(std::memory_order_acquire))
        return source();
    using namespace std::chrono;
    return Time(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RakSleep(uint32_t milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetTimeSourceForTesting(TimeSource source)
{
    g_TimeSource.store(source, std::memory_order_release);
}
} // namespace RakNet
