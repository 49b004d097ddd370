#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The shell's Game Center layer: the native half of the managed GameCenterPlatform and
// GcLeaderboard. It drives the Game Center kit (Platform/Shell/GameKit.h), loaded on the first
// call, and answers by invoking methods of the managed classes by name: at once ("direct", on
// whatever thread the kit completes on, attached to the runtime for the call) or through the
// callback queue, one entry delivered per frame on the main thread.

namespace plat
{
class GKLeaderboard;
}

// Queued answers: (method name, argument or kGameCenterNoArgument), first in first out.
class GameCenterCallbackQueue
{
public:
    static constexpr int32_t kNoArgument = -1000;
    struct Entry
    {
        const char* method;
        int32_t value;
    };

    void Push(const char* method, int32_t value = kNoArgument);
    // The oldest entry, taken off the queue; false when it is empty.
    bool TakeFront(Entry& entry);
    size_t GetCount() const;
    void Clear();

private:
    mutable std::mutex m_Lock;
    std::deque<Entry> m_Entries;
};
GameCenterCallbackQueue& GetGameCenterCallbackQueue();

// The player loop's Game Center step: the oldest queued answer, invoked on the main thread outside
// the queue's lock.
void GameCenterDeliverQueuedCallback();

// A handle on a managed object, freed with its last holder: a load under way keeps the object it
// answers to, even once its request has been released.
struct GameCenterManagedHandle
{
    explicit GameCenterManagedHandle(ScriptingObjectPtr object);
    ~GameCenterManagedHandle();
    GameCenterManagedHandle(const GameCenterManagedHandle&) = delete;
    GameCenterManagedHandle& operator=(const GameCenterManagedHandle&) = delete;
    ScriptingObjectPtr Get() const;

    ScriptingGCHandle handle = 0;
};

// The native side of a GcLeaderboard: the kit's leaderboard and the managed leaderboard object
// (held by a handle, not a plain reference: the collector may move the object during a load).
struct GameCenterLeaderboardRequest
{
    std::shared_ptr<plat::GKLeaderboard> leaderboard;
    std::shared_ptr<GameCenterManagedHandle> managed;
};

// What the internal calls hand over to.
void GameCenterAuthenticate();
bool GameCenterIsAuthenticated();
// Empty when Game Center is unavailable or the player has none.
std::string GameCenterLocalPlayerAlias();
std::string GameCenterLocalPlayerID();
bool GameCenterIsUnderage();
// Authenticated with a photo: the photo's texture; else a new 76 x 76 default image, kept.
ScriptingObjectPtr GameCenterLocalPlayerImage();
void GameCenterLoadFriends();
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterReportScore(int64_t score, const std::string& category);
// The top all-time score of the category, answered with ScoreLoaderCallbackWrapper.
void GameCenterLoadTopScore(const std::string& category);
void GameCenterShowAchievements();
// An empty category: every leaderboard, with no time scope set.
void GameCenterShowLeaderboard(const std::string& category, int timeScope);
void GameCenterResetAchievements();
void GameCenterSetCompletionBanner(bool show);

// A request for the managed leaderboard, its load, its state and its release.
GameCenterLeaderboardRequest* GameCenterCreateLeaderboardRequest(ScriptingObjectPtr managedLeaderboard,
                                                                 const std::vector<std::string>& playerIDs);
void GameCenterLoadLeaderboardScores(GameCenterLeaderboardRequest& request, const std::string& category, int from, int count,
                                     int playerScope, int timeScope);
bool GameCenterLeaderboardIsLoading(const GameCenterLeaderboardRequest& request);
void GameCenterReleaseLeaderboardRequest(GameCenterLeaderboardRequest* request);
// The requests alive (made and not yet released).
size_t GetGameCenterLeaderboardRequestCount();

// Forgets the layer's state (kit classes, cache, counters, images, queue): a test starts afresh.
void ResetGameCenterForTesting();
