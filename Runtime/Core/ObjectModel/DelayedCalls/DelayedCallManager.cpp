#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

namespace
{
// The clocks as the queue reads them; all zero while no time manager exists (early start-up and
// tests of other subsystems), so scheduling never needs one.
struct QueueClocks
{
    double fixedTime = 0.0;
    double frameTime = 0.0;
    double currentTime = 0.0;
    int frameCount = 0;
};

QueueClocks ReadClocks()
{
    QueueClocks clocks;
    if (const TimeManager* time = GetTimeManagerPtr())
    {
        clocks.fixedTime = time->GetFixedTime();
        clocks.frameTime = time->GetFrameTime();
        clocks.currentTime = time->GetCurTime();
        clocks.frameCount = time->GetFrameCount();
    }
    return clocks;
}

// A NaN key would break the queue's ordering and, being never due, stall every later entry; a
// NaN delay or rate from a script is taken as 0.
inline float ZeroIfNaN(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

struct PendingCleanup
{
    DelayedCallCleanup cleanup;
    void* userData;
};
} // namespace

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextToRun(m_CallQueue.end()), m_UpdateCount(0)
{
}

DelayedCallManager::~DelayedCallManager() = default;

void DelayedCallManager::Schedule(DelayedCallback callback, int instanceID, void* userData, DelayedCallCleanup cleanup,
                                  int mode, float delay, float repeatRate)
{
    const QueueClocks clocks = ReadClocks();
    delay = ZeroIfNaN(delay);
    repeatRate = ZeroIfNaN(repeatRate);

    double baseTime = DBL_MAX;
    if (mode & kRunFixedStep)
        baseTime = clocks.fixedTime;
    if (mode & kRunUpdate)
        baseTime = std::min(baseTime, clocks.frameTime);
    if ((mode & (kRunFixedStep | kRunUpdate)) == 0)
        baseTime = clocks.currentTime;

    DelayedCall call;
    call.time = static_cast<double>(delay) + baseTime;
    call.frame = (mode & kWaitForNextFrame) ? clocks.frameCount + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.instanceID = instanceID;
    call.mode = mode;
    call.timeStamp = m_UpdateCount;
    m_CallQueue.emplace(call.time, call);
}

void DelayedCallManager::EraseEntry(CallQueue::iterator entry)
{
    if (entry == m_NextToRun)
        ++m_NextToRun;
    m_CallQueue.erase(entry);
}

void DelayedCallManager::Update(int passMask)
{
    const QueueClocks clocks = ReadClocks();
    const double now = clocks.currentTime;
    const int frame = clocks.frameCount;
    // Wraps instead of overflowing: the count is only ever compared for equality.
    m_UpdateCount = static_cast<int>(static_cast<uint32_t>(m_UpdateCount) + 1u);

    CallQueue::iterator entry = m_CallQueue.begin();
    while (entry != m_CallQueue.end() && entry->first <= now)
    {
        m_NextToRun = std::next(entry);
        const DelayedCall& call = entry->second;
        const bool handled = (call.mode & passMask) != 0 && call.timeStamp != m_UpdateCount && frame >= call.frame;
        if (handled)
        {
            Object* object = FindInstanceIDInMap(call.instanceID);
            const DelayedCall ran = call;
            if (object == nullptr)
            {
                EraseEntry(entry);
                if (ran.cleanup != nullptr)
                    ran.cleanup(ran.userData);
            }
            else if (ran.repeat)
            {
                DelayedCall next = ran;
                next.time += next.repeatRate;
                if (next.mode & kWaitForNextFrame)
                    next.frame = frame + 1;
                // Far behind with a rate too small to move a large time, the due time stays put
                // and the copy would sort after the next entry again and again: it waits for the
                // next pass instead.
                if (next.time == ran.time)
                    next.timeStamp = m_UpdateCount;
                m_CallQueue.emplace(next.time, next);
                EraseEntry(entry);
                ran.callback(object, ran.userData);
            }
            else
            {
                EraseEntry(entry);
                ran.callback(object, ran.userData);
                if (ran.cleanup != nullptr)
                    ran.cleanup(ran.userData);
            }
        }
        entry = m_NextToRun;
    }
    m_NextToRun = m_CallQueue.end();
}

template<class Predicate>
void DelayedCallManager::CancelWhere(Predicate shouldRemove)
{
    // Clean-ups run after all removals: one of them may cancel or schedule further calls.
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    for (CallQueue::iterator entry = m_CallQueue.begin(); entry != m_CallQueue.end();)
    {
        CallQueue::iterator current = entry++;
        if (!shouldRemove(current->second))
            continue;
        if (current->second.cleanup != nullptr)
            cleanups.push_back(PendingCleanup{current->second.cleanup, current->second.userData});
        EraseEntry(current);
    }
    for (const PendingCleanup& pending : cleanups)
        pending.cleanup(pending.userData);
}

void DelayedCallManager::CancelMatching(int instanceID, DelayedCallback callback, DelayedCallMatch match, void* matchData)
{
    CancelWhere([&](const DelayedCall& call) {
        return call.instanceID == instanceID && call.callback == callback &&
               (match == nullptr || match(call.userData, matchData));
    });
}

void DelayedCallManager::CancelByEitherFunction(int instanceID, DelayedCallback callbackA, DelayedCallback callbackB)
{
    CancelWhere([&](const DelayedCall& call) {
        return call.instanceID == instanceID && (call.callback == callbackA || call.callback == callbackB);
    });
}

void DelayedCallManager::ClearAll()
{
    // The calls may destroy objects, cancel or schedule: they work on an empty queue while the
    // cleared entries are walked here, and a pass that is running stops.
    CallQueue cleared;
    cleared.swap(m_CallQueue);
    m_NextToRun = m_CallQueue.end();

    for (const auto& [time, call] : cleared)
    {
        if ((call.mode & kRunOnClear) == 0)
            continue;
        if (Object* object = FindInstanceIDInMap(call.instanceID))
            call.callback(object, call.userData);
    }
    for (const auto& [time, call] : cleared)
    {
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::CleanupBeforeDestroy()
{
    ClearAll();
    Super::CleanupBeforeDestroy();
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return ObjectCast<DelayedCallManager>(GetManagerFromSlot(kDelayedCallManagerSlot));
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

void RegisterClassCallbacks_DelayedCallManager()
{
    RegisterClassCallbacks(DelayedCallManager::kClassID, &RegisterObjectClass<DelayedCallManager>, nullptr, nullptr,
                           nullptr);
}
