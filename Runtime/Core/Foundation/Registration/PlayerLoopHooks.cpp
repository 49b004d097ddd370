#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Registration/SeamCensus.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
constinit PlayerLoopHooks gPlayerLoopHooks;
const SeamCensusRegistration gPlayerLoopHooksCensus("PlayerLoopHooks", __FILE__, SeamKind::kRegistry);
} // namespace

const PlayerLoopHooks& GetPlayerLoopHooks() { return gPlayerLoopHooks; }

PlayerLoopHook GetPlayerLoopHook(PlayerLoopHookSlot slot) { return gPlayerLoopHooks.slots[slot]; }

void SetPlayerLoopHook(PlayerLoopHookSlot slot, PlayerLoopHook hook)
{
    ORLEN_ASSERT_MAIN_THREAD();
    gPlayerLoopHooks.slots[slot] = hook;
}

void ClearPlayerLoopHook(PlayerLoopHookSlot slot, PlayerLoopHook hook)
{
    if (GetPlayerLoopHook(slot) == hook)
        SetPlayerLoopHook(slot, nullptr);
}

void SetPlayerLoopHooks(std::span<const PlayerLoopHookEntry> entries)
{
    for (const PlayerLoopHookEntry& entry : entries)
        SetPlayerLoopHook(entry.slot, entry.hook);
}

void ClearPlayerLoopHooks(std::span<const PlayerLoopHookEntry> entries)
{
    for (const PlayerLoopHookEntry& entry : entries)
        ClearPlayerLoopHook(entry.slot, entry.hook);
}

bool ArePlayerLoopHooksSet(std::span<const PlayerLoopHookEntry> entries)
{
    for (const PlayerLoopHookEntry& entry : entries)
        if (GetPlayerLoopHook(entry.slot) != entry.hook)
            return false;
    return true;
}

void ClearPlayerLoopHooksForTesting()
{
    ORLEN_ASSERT_MAIN_THREAD();
    gPlayerLoopHooks = PlayerLoopHooks();
}
