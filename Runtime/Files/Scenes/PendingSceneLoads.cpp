/*
 * Keeps one process-wide count of scene loads, raised and lowered by LoadSceneOperation, and turns
 * a new load away once the count reaches kMaxPendingSceneLoads. The refusal message is said once
 * and then held back until the count is zero again.
 */
#include "Runtime/Files/Scenes/PendingSceneLoads.h"
#include <atomic>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
std::atomic<int32_t> s_PendingCount{0};
// The refusal was said since no load was last pending.
std::atomic<bool> s_RefusalSaid{false};
}

void CountPendingSceneLoad() { s_PendingCount.fetch_add(1, std::memory_order_acq_rel); }

void UncountPendingSceneLoad()
{
    // fetch_sub returns the value before the subtraction, so 1 means the last pending load has
    // just left. Going from 64 to 63 lets loads in again but keeps the message held back.
    if (s_PendingCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        s_RefusalSaid.store(false, std::memory_order_release);
}

int32_t GetPendingSceneLoadCount() { return s_PendingCount.load(std::memory_order_acquire); }

bool MayQueueSceneLoad(const std::string& sceneName, int32_t buildIndex)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const int32_t pending = GetPendingSceneLoadCount();
    if (pending < kMaxPendingSceneLoads)
        return true;
    if (!s_RefusalSaid.exchange(true, std::memory_order_acq_rel))
        ErrorString(Format("Scene '%s' (build index %d) is not loaded: %d scene loads are already pending, the most "
                           "that may wait; further loads asked for before these are done are refused without another "
                           "message.",
                           sceneName.c_str(), buildIndex, pending));
    return false;
}
