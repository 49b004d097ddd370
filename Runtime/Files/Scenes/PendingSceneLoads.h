#pragma once
#include <cstdint>
#include <string>

// The scene loads asked for and not yet done, and the bound past which a script's load is refused.
//
// One preload thread performs loads one after the other, so the 64th load waits for 63 whole
// scene reads and activations ahead of it, seconds at least: a line longer than that is a runaway
// script (a load asked for every frame, or by every one of a button's thousands of stored calls)
// rather than a plan. Each pending load keeps its operation, its scene's registry entry and, in
// single mode, the collection queued after it; once started, the objects it has read until the
// main thread has integrated them. Counting a load until it is done bounds all of that, however
// far the preload thread runs ahead of the integration.
inline constexpr int32_t kMaxPendingSceneLoads = 64;

// Every scene load operation counts itself while it is pending: once when queued, off again when
// the main thread has finished it or when it is dropped undone. Any thread.
void CountPendingSceneLoad();
void UncountPendingSceneLoad();
int32_t GetPendingSceneLoadCount();

// Main thread: true when one more load may be queued. False when kMaxPendingSceneLoads are pending,
// after the error "Scene '<name>' (build index <n>) is not loaded: 64 scene loads are already
// pending, the most that may wait; ...": said for the first refusal only, until every load pending
// then is done (a million refusals in one frame are one message).
bool MayQueueSceneLoad(const std::string& sceneName, int32_t buildIndex);
