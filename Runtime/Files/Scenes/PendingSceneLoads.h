#pragma once
#include <cstdint>
#include <string>

// The scene loads queued and not yet started, and the bound past which a script's load is refused.
//
// One preload thread performs loads one after the other, so the 64th load waits for 63 whole
// scene reads and activations ahead of it, seconds at least: a line longer than that is a runaway
// script (a load asked for every frame, or by every one of a button's thousands of stored calls)
// rather than a plan. Each waiting load keeps its operation, its scene's registry entry and, in
// single mode, the collection queued after it.
inline constexpr int32_t kMaxPendingSceneLoads = 64;

// Every scene load operation counts itself while it waits: once when queued, off again when the
// preload thread starts it or when it is dropped unstarted. Any thread.
void CountPendingSceneLoad();
void UncountPendingSceneLoad();
int32_t GetPendingSceneLoadCount();

// Main thread: true when one more load may wait. False when kMaxPendingSceneLoads already do,
// after the error "Scene '<name>' (build index <n>) is not loaded: 64 scene loads are already
// pending, the most that may wait; ...": said for the first refusal only, until every load that
// was waiting then has started (a million refusals in one frame are one message).
bool MayQueueSceneLoad(const std::string& sceneName, int32_t buildIndex);
