/*
 * Connects the managed Game Center platform to Apple's GameKit. A typical call checks that a local
 * player can be had, starts a kit request and returns; the kit's completion later turns the answer
 * into managed records. Data is passed by invoking managed methods directly on the completion's
 * thread, while many closing signals are queued and delivered one at a time by
 * GameCenterDeliverQueuedCallback. Shared state sits in one process-wide record under a lock, and
 * the queue has its own. A leaderboard request is created, loaded as often as needed, then
 * released by its owner.
 */
#include "Runtime/Mono/ScriptBindings/GameCenter.h"
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/GameKit.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/SystemLogConsole.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Decoding/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptObjects/ScriptingThreadAttach.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
using plat::GKErrorText;

// The records handed to managed code, laid out as the managed structs.
struct ScriptingGcUserProfileData
{
    // Flags are 32-bit integers holding 0 or 1; another type or order would shift the fields after
    // it for the managed side.
    ScriptingStringPtr userName;
    ScriptingStringPtr userID;
    int32_t isFriend;
    // Null when the record is sent; the picture follows through SetUserImage or SetFriendImage.
    ScriptingObjectPtr image;
};

struct ScriptingGcAchievementDescriptionData
{
    ScriptingStringPtr identifier;
    ScriptingStringPtr title;
    // Null at first as well, and filled in later by SetAchievementDescriptionImage.
    ScriptingObjectPtr image;
    ScriptingStringPtr achievedDescription;
    ScriptingStringPtr unachievedDescription;
    int32_t hidden;
    int32_t points;
};

struct ScriptingGcAchievementData
{
    ScriptingStringPtr identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    // Whole seconds since 1970, made by SecondsSince1970.
    int32_t lastReportedDate;
};
// With 8-byte pointers the fields take 8 + 8 + 3 * 4 = 28 bytes, rounded up to 32 by the 8-byte
// alignment. Array elements are spaced by this size, so a difference would misplace each element
// after the first.
static_assert(sizeof(ScriptingGcAchievementData) == 32, "the managed GcAchievementData's size");

struct ScriptingGcScoreData
{
    ScriptingStringPtr category;
    // The 64-bit score travels as two halves, the upper one signed; ScoreRecordOf splits it.
    uint32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingStringPtr formattedValue;
    ScriptingStringPtr playerID;
    int32_t rank;
};
// The first four fields end at 20 and are padded to 24 for the next pointer; two pointers reach
// 40, rank 44, and alignment makes it 48.
static_assert(sizeof(ScriptingGcScoreData) == 48, "the managed GcScoreData's size");

// Chooses between the friends and the users methods of the managed platform. The numbers
// themselves are not sent to scripts.
enum class UserCondition
{
    Users = 0,
    Friends = 1,
};

// The layer's state. Kit completions arrive on the kit's thread while scripts call in on the main
// thread: every field is read and written under the lock, which is never held across a call into
// managed code or the kit.
struct GameCenterState
{
    // Not recursive: code that holds it must not call a function that takes it, such as
    // IsGameCenterAvailable or LocalPlayer.
    std::mutex lock;
    // Set once availability has been worked out, so `available` means nothing while this is false.
    bool created = false;
    bool available = false;
    // An ID and not a pointer, so a texture destroyed in the meantime is simply not found. 0 means
    // none.
    int localUserImageID = 0;
    // Kept apart from the map because a loaded cache may be empty, for a player without any
    // achievements.
    bool hasAchievementCache = false;
    // Keyed by achievement identifier. The percentages here decide whether a report is worth
    // sending.
    std::map<std::string, std::shared_ptr<plat::GKAchievement>> achievementCache;
    // Read when an achievement the cache lacks is made; cached ones keep the setting they have.
    bool defaultBanner = false;
    // Photo answers received so far, failed ones included; the last answer of a batch sets it back
    // to 0.
    int photoCount = 0;
    // The same count for the images of achievement descriptions.
    int descriptionImageCount = 0;
    // Held while the screen is open and dropped when the kit reports that it finished.
    std::shared_ptr<plat::GKGameCenterViewController> achievementsView;
    std::shared_ptr<plat::GKGameCenterViewController> leaderboardView;
    // Every request alive: the managed platform keeps its leaderboards for the program's life, so
    // their requests live as long, held from here as well as from the managed objects.
    std::set<GameCenterLeaderboardRequest*> requests;
};

// Lives for the process (never destroyed: kit completions and the managed platform's leaderboards
// may outlast static destruction).
GameCenterState& GameCenterLayer()
{
    // A function-local static is initialised once even when two threads arrive together.
    static GameCenterState* const s_State = new GameCenterState;
    return *s_State;
}

// The kit's classes load with the framework; an accessor tries again while they are missing.
bool LoadGameKit()
{
    return plat::LoadGameKitBundle(plat::kGameKitFrameworkPath);
}

// The first call's answer is kept, a negative one too, until ResetGameCenterForTesting clears
// `created`.
bool IsGameCenterAvailable()
{
    GameCenterState& state = GameCenterLayer();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.created)
    {
        state.created = true;
        // The order matters: the framework has to be loaded before its player class can be asked
        // for a local player.
        state.available = LoadGameKit() && plat::GKLocalPlayer::localPlayer() != nullptr && plat::IsSystemVersionAtLeast("4.1");
    }
    return state.available;
}

// Null tells callers that Game Center can't be used at all. A player that is returned need not be
// signed in; that is a separate test.
std::shared_ptr<plat::GKLocalPlayer> LocalPlayer()
{
    return IsGameCenterAvailable() ? plat::GKLocalPlayer::localPlayer() : nullptr;
}

void LogGameCenter(const std::string& text)
{
    plat::SystemLog(text.c_str());
}

// Managed code from any thread: a thread other than the main one is attached for the call (counted,
// so nested calls on the kit's thread attach once).
template<class Call>
void WithScriptingThread(Call call)
{
    // Worked out once, so that the attach and the detach below stay paired.
    const bool attach = !CurrentThreadIsMainThread();
    if (attach)
        AttachScriptingThreadCounted(GetScriptingDomain());
    call();
    if (attach)
        DetachScriptingThreadCounted();
}

// Invokes the named method of GameCenterPlatform (static), or of `target`, with the arguments the
// builder adds; a method the class lacks is skipped.
template<class AddArguments>
void InvokeGameCenterMethodOn(ScriptingObjectPtr target, const char* method, AddArguments addArguments)
{
    // The target's own class for an instance method, the platform class for a static one.
    ScriptingClassPtr klass = target != nullptr ? GetScriptingObjectClass(target) : GetCommonScriptingClasses().gameCenterPlatform;
    ScriptingInvocation invocation(klass, method);
    if (invocation.method.IsNull())
        return;
    invocation.target = target;
    // The builder runs before Invoke, so anything whose address it hands over must outlive the
    // builder itself.
    addArguments(invocation.arguments);
    invocation.Invoke();
}

template<class AddArguments>
void InvokeGameCenterMethod(const char* method, AddArguments addArguments)
{
    // The builder runs inside the attached section, so it may create managed strings, arrays and
    // textures on the kit's thread too.
    WithScriptingThread([&] { InvokeGameCenterMethodOn(nullptr, method, addArguments); });
}

// Short form for methods with a single integer. The managed method has run by the time this
// returns, unlike with QueueGameCenterCallback.
void InvokeGameCenterMethod(const char* method, int32_t value)
{
    InvokeGameCenterMethod(method, [&](ScriptingArguments& arguments) { arguments.AddInt(value); });
}

// Runs no managed code itself: the call is made when the queue is next delivered. Without a value
// the method is invoked with no argument.
void QueueGameCenterCallback(const char* method, int32_t value = GameCenterCallbackQueue::kNoArgument)
{
    GetGameCenterCallbackQueue().Push(method, value);
}

int32_t SecondsSince1970(double seconds)
{
    // Rounds down, also below zero: 12.9 gives 12 and -0.5 gives -1, where a plain cast would give
    // 0. The seconds have to fit 32 signed bits.
    return static_cast<int32_t>(std::floor(seconds));
}

// Goes through a C string, so text after a zero character is dropped. The calling thread must be
// attached.
ScriptingStringPtr ManagedString(const std::string& text) { return NewScriptingString(text.c_str()); }

// A 2-D texture of the image's size in 32-bit ARGB without mip maps, its PNG loaded into it; null
// when it cannot be made. Main thread.
ScriptingObjectPtr TextureFromImage(const plat::GKImage& image)
{
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    if (!texture->InitTexture(static_cast<int>(image.width), static_cast<int>(image.height), static_cast<TextureFormat>(kTexFormatARGB32), 0, 1, -1, 0))
    {
        // No wrapper exists yet, so nobody else could release the texture.
        DestroyObject(texture);
        return nullptr;
    }
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
    // An image without PNG data keeps the texture as InitTexture left it.
    if (!image.png.empty())
        LoadImageIntoTexture(*texture, image.png.data(), image.png.size(), false, false);
    return GetOrCreateScriptingWrapper(texture);
}

ScriptingObjectPtr MakeDefaultUserImage()
{
    // 76 by 76 with no PNG data, so only the blank texture is made.
    return TextureFromImage(plat::GKImage{76.0f, 76.0f, {}});
}

ScriptingObjectPtr TextureFromPlayerPhoto(const std::optional<plat::GKImage>& photo, const GKErrorText&)
{
    // The error isn't consulted: a missing photo is enough to fall back to the default picture.
    return photo ? TextureFromImage(*photo) : MakeDefaultUserImage();
}


// The Game Center screens and the login view show modally over the key window's root controller
// (presented from the main queue: the kit may answer on its own thread).
void PresentOnRootViewController(const std::shared_ptr<plat::ViewController>& controller)
{
    // The controller is captured by value, which keeps it alive until the posted block runs.
    plat::RunLoop::Main().Post([controller] {
        // Without a key window or a root controller nothing is shown and nobody is told.
        if (plat::Window* window = plat::Application::Shared().GetKeyWindow(); window != nullptr && window->GetRootViewController())
            window->GetRootViewController()->PresentViewController(controller, true);
    });
}

void DismissFromRootViewController()
{
    // Unlike presenting, this isn't posted: it runs at once on the caller's thread.
    if (plat::Window* window = plat::Application::Shared().GetKeyWindow(); window != nullptr && window->GetRootViewController())
        window->GetRootViewController()->DismissViewController(true);
}

// --- Friends and users --------------------------------------------------------------------------

class PlayerWrapper
{
public:
    // Needs a usable local player, since the pointer isn't tested here; GameCenterLoadFriends
    // checks for a signed-in one first.
    static void loadFriends()
    {
        const std::shared_ptr<plat::GKLocalPlayer> player = LocalPlayer();
        player->loadFriendsWithCompletionHandler([](std::vector<std::string> identifiers, GKErrorText) {
            // The kit gives identifiers only, so a second request fetches the players. An empty
            // list ends in the early trigger of loadUsers.
            loadUsers(identifiers, UserCondition::Friends);
        });
    }

    static void loadUsers(const std::vector<std::string>& identifiers, UserCondition condition)
    {
        if (identifiers.empty())
        {
            // There is nothing to ask the kit for, but the script still waits for its callback.
            triggerCallback(condition);
            return;
        }
        plat::GKPlayer::loadPlayersForIdentifiers(identifiers, [condition](std::vector<std::shared_ptr<plat::GKPlayer>> players, GKErrorText error) {
            // With no players to show, the managed list is left as it was, because the Clear call
            // is made in processUsers.
            if (error || players.empty())
                triggerCallback(condition);
            else
                processUsers(players, condition);
        });
    }

private:
    // Works in three steps: the managed list is cleared with the new count, each record is sent
    // with its index, then the photos are requested. The closing trigger waits for the last photo.
    static void processUsers(const std::vector<std::shared_ptr<plat::GKPlayer>>& players, UserCondition condition)
    {
        const bool friends = condition == UserCondition::Friends;
        const int count = static_cast<int>(players.size());
        const bool photos = plat::IsSystemVersionAtLeast("5.0");
        InvokeGameCenterMethod(friends ? "ClearFriends" : "ClearUsers", count);
        for (int i = 0; i < count; ++i)
        {
            // Declared outside the builder because AddStruct gets its address and the invocation
            // runs only after the builder has returned.
            ScriptingGcUserProfileData record;
            InvokeGameCenterMethod(friends ? "SetFriends" : "SetUser", [&](ScriptingArguments& arguments) {
                record = {ManagedString(players[size_t(i)]->alias()), ManagedString(players[size_t(i)]->playerID()),
                          players[size_t(i)]->isFriend() ? 1 : 0, nullptr};
                arguments.AddStruct(&record);
                arguments.AddInt(i);
            });
        }
        // Photos need system version 5.0. Without photo requests no completion would send the
        // trigger, so it is queued here.
        if (!photos || count == 0)
        {
            triggerCallback(condition);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            // The index is captured because answers may come in another order than the requests;
            // it tells the managed side whose picture this is.
            players[size_t(i)]->loadPhotoForSize(0, [i, count, friends, condition](std::optional<plat::GKImage> photo, GKErrorText error) {
                InvokeGameCenterMethod(friends ? "SetFriendImage" : "SetUserImage", [&](ScriptingArguments& arguments) {
                    arguments.AddObject(TextureFromPlayerPhoto(photo, error));
                    arguments.AddInt(i);
                });
                bool last = false;
                {
                    std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
                    // With three players the answers count 1, 2, 3, and the one that reaches 3
                    // resets the count and sends the trigger. Counting and resetting under one
                    // lock lets a single answer see itself as last.
                    last = ++GameCenterLayer().photoCount >= count;
                    if (last)
                        GameCenterLayer().photoCount = 0;
                }
                // Queued after this answer's own image was sent, and outside the lock.
                if (last)
                    triggerCallback(condition);
            });
        }
    }

    static void triggerCallback(UserCondition condition)
    {
        // The friends method takes an integer and gets 1; the users method is called without an
        // argument.
        if (condition == UserCondition::Friends)
            QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
        else
            QueueGameCenterCallback("TriggerUsersCallbackWrapper");
    }
};

// --- Achievements -------------------------------------------------------------------------------

class AchievementWrapper
{
public:
    // Follows the same pattern as the users: clear with the count, send the records, then request
    // the images and trigger after the last. A failure and an empty answer each end early with
    // their own trigger.
    static void loadAchievementDescriptions()
    {
        plat::GKAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(
            [](std::vector<std::shared_ptr<plat::GKAchievementDescription>> descriptions, GKErrorText error) {
                if (error)
                {
                    LogGameCenter("Failed to load achievement descriptions " + *error);
                    // Both calls are queued, so the clear reaches the script before the trigger.
                    QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                    QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                    return;
                }
                const int count = static_cast<int>(descriptions.size());
                if (count == 0)
                {
                    // Without descriptions there are no image answers to count, so the trigger
                    // must come from here.
                    QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                    return;
                }
                InvokeGameCenterMethod("ClearAchievementDescriptions", count);
                for (int i = 0; i < count; ++i)
                {
                    const plat::GKAchievementDescription& description = *descriptions[size_t(i)];
                    // Outlives the builder, as the user record does, because its address is used
                    // by the later Invoke.
                    ScriptingGcAchievementDescriptionData record;
                    InvokeGameCenterMethod("SetAchievementDescription", [&](ScriptingArguments& arguments) {
                        record = {ManagedString(description.identifier()),
                                  ManagedString(description.title()),
                                  nullptr,
                                  ManagedString(description.achievedDescription()),
                                  ManagedString(description.unachievedDescription()),
                                  description.isHidden() ? 1 : 0,
                                  description.maximumPoints()};
                        arguments.AddStruct(&record);
                        arguments.AddInt(i);
                    });
                    description.loadImageWithCompletionHandler([i, count](std::optional<plat::GKImage> image, GKErrorText imageError) {
                        bool last = false;
                        {
                            std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
                            // A failed image counts too; otherwise the total would never be
                            // reached and the trigger never sent.
                            last = ++GameCenterLayer().descriptionImageCount >= count;
                            if (last)
                                GameCenterLayer().descriptionImageCount = 0;
                        }
                        // On failure the image call is left out and the record keeps its null
                        // image.
                        if (!imageError && image)
                        {
                            InvokeGameCenterMethod("SetAchievementDescriptionImage", [&](ScriptingArguments& arguments) {
                                arguments.AddObject(TextureFromImage(*image));
                                arguments.AddInt(i);
                            });
                        }
                        if (last)
                            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                    });
                }
            });
    }

    static void loadAchievements()
    {
        plat::GKAchievement::loadAchievementsWithCompletionHandler([](std::vector<std::shared_ptr<plat::GKAchievement>> achievements, GKErrorText error) {
            if (error)
            {
                LogGameCenter("Failed to load achievements " + *error);
                // The script then gets an empty array, so its callback comes on failure too. The
                // cache stays as it was.
                achievements.clear();
            }
            else
            {
                // The guard ends with this block, before managed code is invoked below.
                std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
                GameCenterLayer().achievementCache.clear();
                for (const std::shared_ptr<plat::GKAchievement>& achievement : achievements)
                    GameCenterLayer().achievementCache[achievement->identifier()] = achievement;
                GameCenterLayer().hasAchievementCache = true;
            }
            InvokeGameCenterMethod("AchievementCallbackWrapper", [&](ScriptingArguments& arguments) {
                // The element size given here must equal the managed struct's size, which the
                // assert beside the record pins to 32.
                ScriptingArrayPtr array = NewScriptingArray(GetCommonScriptingClasses().gcAchievementData, sizeof(ScriptingGcAchievementData),
                                                            static_cast<int>(achievements.size()));
                for (size_t i = 0; i < achievements.size(); ++i)
                {
                    const plat::GKAchievement& achievement = *achievements[i];
                    char line[512];
                    // A longer line is cut to 511 characters and the terminator; only the log is
                    // affected.
                    std::snprintf(line, sizeof(line), "Nr %d: %s - %d - %d", static_cast<int>(i), achievement.identifier().c_str(),
                                  achievement.isCompleted() ? 1 : 0, SecondsSince1970(achievement.lastReportedDate()));
                    LogGameCenter(line);
                    auto& element = *static_cast<ScriptingGcAchievementData*>(
                        GetScriptingArrayElementPtr(array, static_cast<int>(i), sizeof(ScriptingGcAchievementData)));
                    element = {ManagedString(achievement.identifier()), achievement.percentComplete(), achievement.isCompleted() ? 1 : 0,
                               achievement.isHidden() ? 1 : 0, SecondsSince1970(achievement.lastReportedDate())};
                }
                arguments.AddArray(array);
            });
        });
    }

    static void reportProgress(double percent, const std::string& identifier)
    {
        bool cached = false;
        {
            std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
            cached = GameCenterLayer().hasAchievementCache;
        }
        if (cached)
            reportProgressWithCache(percent, identifier);
        plat::GKAchievement::loadAchievementsWithCompletionHandler(
            [percent, identifier](std::vector<std::shared_ptr<plat::GKAchievement>> achievements, GKErrorText error) {
                if (error)
                    return;
                {
                    std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
                    // Another load may have filled the cache meanwhile. Its objects are kept,
                    // since their percentages may have been raised by reports since then.
                    if (!GameCenterLayer().hasAchievementCache)
                    {
                        for (const std::shared_ptr<plat::GKAchievement>& achievement : achievements)
                            GameCenterLayer().achievementCache[achievement->identifier()] = achievement;
                        GameCenterLayer().hasAchievementCache = true;
                    }
                }
                reportProgressWithCache(percent, identifier);
            });
    }

    static void showAchievementsUI()
    {
        auto controller = std::make_shared<plat::GKAchievementViewController>();
        // Set before the controller is presented, so that closing the screen finds its handler.
        controller->didFinish = [](plat::GKGameCenterViewController&) { achievementViewControllerDidFinish(); };
        {
            std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
            // The layer's reference keeps the controller alive while its screen is open.
            GameCenterLayer().achievementsView = controller;
        }
        PresentOnRootViewController(controller);
    }

    static void achievementViewControllerDidFinish()
    {
        {
            std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
            GameCenterLayer().achievementsView.reset();
        }
        // Done after the lock is released, because this calls into the window's controller.
        DismissFromRootViewController();
    }

private:
    // Reports the new percent of the cached achievement when it raises it (one the cache lacks is
    // made); "ProgressCallbackWrapper" is queued with the outcome.
    static void reportProgressWithCache(double percent, const std::string& identifier)
    {
        // Chosen under the lock and reported after it is released. Null means that there is
        // nothing new to report.
        std::shared_ptr<plat::GKAchievement> toReport;
        {
            std::unique_lock<std::mutex> guard(GameCenterLayer().lock);
            std::map<std::string, std::shared_ptr<plat::GKAchievement>>& cache = GameCenterLayer().achievementCache;
            auto found = cache.find(identifier);
            if (found == cache.end())
            {
                std::printf("Looking for %s, cache count is %zu\n", identifier.c_str(), cache.size());
                found = cache.find(identifier);
            }
            if (found != cache.end())
            {
                plat::GKAchievement& achievement = *found->second;
                // With 40 cached, a report of 60 goes on, while 40 or 30 stops here. An
                // achievement at 100 accepts no further report.
                if (achievement.percentComplete() >= 100.0 || achievement.percentComplete() >= percent)
                    std::printf("Already reported %s\n", identifier.c_str());
                else
                {
                    // The cached object itself is raised, so the next report is compared with this
                    // percentage before the kit has answered.
                    achievement.setPercentComplete(percent);
                    toReport = found->second;
                }
            }
            else
            {
                toReport = std::make_shared<plat::GKAchievement>(identifier);
                toReport->setPercentComplete(percent);
                // The banner setting needs system version 5.0. The layer's default is read under
                // the guard already held.
                if (plat::IsSystemVersionAtLeast("5.0"))
                    toReport->setShowsCompletionBanner(GameCenterLayer().defaultBanner);
                // Cached at once, so a second report for the same identifier finds this object and
                // makes no other.
                cache[identifier] = toReport;
            }
        }
        if (toReport == nullptr)
        {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        toReport->reportAchievementWithCompletionHandler([](GKErrorText error) { QueueGameCenterCallback("ProgressCallbackWrapper", error ? 0 : 1); });
    }
};

// --- Leaderboards -------------------------------------------------------------------------------

ScriptingGcScoreData ScoreRecordOf(const plat::GKScore& score)
{
    // Unsigned, so that mask and shift work on the plain bits: 5000000000 gives high 1 and low
    // 705032704, and -1 gives high -1 and low 0xFFFFFFFF.
    const uint64_t value = static_cast<uint64_t>(score.value());
    return {ManagedString(score.category()), static_cast<uint32_t>(value & 0xFFFFFFFFu), static_cast<int32_t>(value >> 32),
            SecondsSince1970(score.date()),  ManagedString(score.formattedValue()),   ManagedString(score.playerID()),
            score.rank()};
}

// Loads the leaderboard's scores; with a managed GcLeaderboard the results go to it and
// "LeaderboardCallbackWrapper" is queued, without one to "ScoreLoaderCallbackWrapper".
void LoadScores(const std::shared_ptr<plat::GKLeaderboard>& leaderboard, std::shared_ptr<GameCenterManagedHandle> managedLeaderboard)
{
    // The captures keep the leaderboard and the managed handle alive until the kit answers, even
    // if the request is released during the load.
    leaderboard->loadScoresWithCompletionHandler([leaderboard, managedLeaderboard](std::vector<std::shared_ptr<plat::GKScore>> scores, GKErrorText error) {
        // One attached section spans the whole answer, because the array made first is still used
        // by the later invocations.
        WithScriptingThread([&] {
            // A failure gives a zero-length array, which the score loader receives as its answer.
            ScriptingArrayPtr array = NewScriptingArray(GetCommonScriptingClasses().gcScoreData, sizeof(ScriptingGcScoreData),
                                                        error ? 0 : static_cast<int>(scores.size()));
            if (error)
                LogGameCenter("Failed to load scores " + *error);
            else
            {
                for (size_t i = 0; i < scores.size(); ++i)
                {
                    char line[512];
                    std::snprintf(line, sizeof(line), "Nr %d: %s - %s - %d", static_cast<int>(i), scores[i]->playerID().c_str(),
                                  scores[i]->formattedValue().c_str(), SecondsSince1970(scores[i]->date()));
                    LogGameCenter(line);
                    *static_cast<ScriptingGcScoreData*>(GetScriptingArrayElementPtr(array, static_cast<int>(i), sizeof(ScriptingGcScoreData))) =
                        ScoreRecordOf(*scores[i]);
                }
            }
            ScriptingObjectPtr target = managedLeaderboard != nullptr ? managedLeaderboard->Get() : nullptr;
            // The missing handle, not a missing target, marks a top-score request, whose array
            // goes to the static method.
            if (managedLeaderboard == nullptr)
            {
                InvokeGameCenterMethodOn(nullptr, "ScoreLoaderCallbackWrapper", [&](ScriptingArguments& arguments) { arguments.AddArray(array); });
                return;
            }
            if (error)
            {
                // On failure the managed leaderboard isn't touched; it only learns the outcome.
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
                return;
            }
            // Scores, local score, maximum range and title are all set before the success signal
            // is queued, so a script sees a complete leaderboard in its callback.
            InvokeGameCenterMethodOn(target, "SetScores", [&](ScriptingArguments& arguments) { arguments.AddArray(array); });
            // Sent only when the kit has a score for the local player; otherwise SetLocalScore
            // isn't invoked.
            if (const std::shared_ptr<plat::GKScore> local = leaderboard->localPlayerScore())
            {
                ScriptingGcScoreData record = ScoreRecordOf(*local);
                InvokeGameCenterMethodOn(target, "SetLocalScore", [&](ScriptingArguments& arguments) { arguments.AddStruct(&record); });
            }
            // The unsigned maximum goes in the argument's 32 bits as they stand.
            const uint32_t maxRange = leaderboard->maxRange();
            InvokeGameCenterMethodOn(target, "SetMaxRange", [&](ScriptingArguments& arguments) { arguments.AddInt(static_cast<int32_t>(maxRange)); });
            InvokeGameCenterMethodOn(target, "SetTitle", [&](ScriptingArguments& arguments) { arguments.AddString(leaderboard->title().c_str()); });
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
        });
    });
}

class LeaderboardWrapper
{
public:
    // Shows the kit's leaderboard screen. The time scope is applied only together with a category;
    // with an empty category the controller keeps its defaults for both.
    static void showLeaderboardUI(const std::string& category, int timeScope)
    {
        auto controller = std::make_shared<plat::GKLeaderboardViewController>();
        controller->didFinish = [](plat::GKGameCenterViewController&) { leaderboardViewControllerDidFinish(); };
        if (!category.empty())
        {
            controller->category = category;
            controller->timeScope = timeScope;
        }
        {
            std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
            GameCenterLayer().leaderboardView = controller;
        }
        PresentOnRootViewController(controller);
    }

    // Mirrors the achievements screen: the reference is dropped under the lock and the view
    // dismissed after it.
    static void leaderboardViewControllerDidFinish()
    {
        {
            std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
            GameCenterLayer().leaderboardView.reset();
        }
        DismissFromRootViewController();
    }
};

// --- Authentication -----------------------------------------------------------------------------

void HandleAuthentication(const std::shared_ptr<plat::ViewController>& loginView, const GKErrorText&)
{
    if (loginView != nullptr)
    {
        // No outcome is sent yet: the kit calls the authentication handler again once the player
        // has dealt with the login view.
        PresentOnRootViewController(loginView);
        return;
    }
    const std::shared_ptr<plat::GKLocalPlayer> player = plat::GKLocalPlayer::localPlayer();
    if (player == nullptr || !player->isAuthenticated())
    {
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    // The photo is fetched before success is announced, so the image is already stored when the
    // script is told. A failed photo still ends in success, with the default picture.
    player->loadPhotoForSize(0, [](std::optional<plat::GKImage> photo, GKErrorText error) {
        WithScriptingThread([&] {
            // Worked out before the lock is taken, because making the texture and its wrapper
            // reaches into managed code.
            const int imageID = GetInstanceIDFromScriptingWrapper(TextureFromPlayerPhoto(photo, error));
            std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
            GameCenterLayer().localUserImageID = imageID;
        });
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
    });
}
} // namespace

// A garbage collector handle stands in for the bare pointer because the object is used later, from
// a kit completion.
GameCenterManagedHandle::GameCenterManagedHandle(ScriptingObjectPtr object) : handle(TakeScriptingGCHandle(object)) {}

GameCenterManagedHandle::~GameCenterManagedHandle()
{
    // Requests and running loads share this object through shared_ptr, so the release happens when
    // the last of them lets go.
    ReleaseScriptingGCHandle(handle);
}

ScriptingObjectPtr GameCenterManagedHandle::Get() const
{
    // Handle 0 stands for no object.
    return handle != 0 ? GetScriptingGCHandleTarget(handle) : nullptr;
}

// May be called from any thread. The name is stored as a pointer, so it must outlive the entry;
// callers here pass string literals.
void GameCenterCallbackQueue::Push(const char* method, int32_t value)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Entries.push_back({method, value});
}

bool GameCenterCallbackQueue::TakeFront(Entry& entry)
{
    // The empty test and the removal share one lock, so two takers can't get the same entry. When
    // the queue is empty, `entry` is left alone.
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_Entries.empty())
        return false;
    entry = m_Entries.front();
    m_Entries.pop_front();
    return true;
}

size_t GameCenterCallbackQueue::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // A snapshot: another thread may push or take as soon as the lock is released.
    return m_Entries.size();
}

void GameCenterCallbackQueue::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Entries.clear();
}

GameCenterCallbackQueue& GetGameCenterCallbackQueue()
{
    static GameCenterCallbackQueue s_Queue;
    return s_Queue;
}

// Delivers the oldest entry only. A queued clear and its trigger therefore need two calls, and
// arrive in the order they were pushed.
void GameCenterDeliverQueuedCallback()
{
    GameCenterCallbackQueue::Entry entry;
    if (!GetGameCenterCallbackQueue().TakeFront(entry))
        return;
    // Outside the queue's lock: the managed callback may start work that queues again.
    InvokeGameCenterMethod(entry.method, [&](ScriptingArguments& arguments) {
        if (entry.value != GameCenterCallbackQueue::kNoArgument)
            arguments.AddInt(entry.value);
    });
}

// Ends in one of three ways: unavailable answers 0 and already signed in answers 1, both during
// this call; otherwise the kit is asked and HandleAuthentication queues the outcome later.
void GameCenterAuthenticate()
{
    const std::shared_ptr<plat::GKLocalPlayer> player = LocalPlayer();
    if (player == nullptr)
    {
        InvokeGameCenterMethod("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (player->isAuthenticated())
    {
        InvokeGameCenterMethod("AuthenticateCallbackWrapper", 1);
        return;
    }
    // The player stores the handler, so a strong reference inside it would make the player keep
    // itself alive.
    const std::weak_ptr<plat::GKLocalPlayer> weakPlayer = player;
    // Where the kit lacks the handler, the older call is used. It brings no login view, hence the
    // null passed on.
    if (plat::GKLocalPlayer::respondsToSetAuthenticateHandler())
    {
        player->setAuthenticateHandler([weakPlayer](std::shared_ptr<plat::ViewController> loginView, GKErrorText error) {
            if (weakPlayer.lock() != nullptr)
                HandleAuthentication(loginView, error);
        });
    }
    else
        player->authenticateWithCompletionHandler([](GKErrorText error) { HandleAuthentication(nullptr, error); });
}

bool GameCenterIsAuthenticated()
{
    const std::shared_ptr<plat::GKLocalPlayer> player = LocalPlayer();
    return player != nullptr && player->isAuthenticated();
}

std::string GameCenterLocalPlayerAlias()
{
    const std::shared_ptr<plat::GKLocalPlayer> player = LocalPlayer();
    // An empty string stands for no player, so callers can't tell it from an empty alias.
    return player != nullptr ? player->alias() : std::string();
}

std::string GameCenterLocalPlayerID()
{
    const std::shared_ptr<plat::GKLocalPlayer> player = LocalPlayer();
    return player != nullptr ? player->playerID() : std::string();
}

bool GameCenterIsUnderage()
{
    const std::shared_ptr<plat::GKLocalPlayer> player = LocalPlayer();
    return player != nullptr && player->isUnderage();
}

ScriptingObjectPtr GameCenterLocalPlayerImage()
{
    int imageID = 0;
    {
        std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
        imageID = GameCenterLayer().localUserImageID;
    }
    // Looked up afresh because the texture may have been destroyed since its ID was stored.
    Object* kept = imageID != 0 ? FindInstanceIDInMap(imageID) : nullptr;
    if (GameCenterIsAuthenticated() && kept != nullptr)
        return GetOrCreateScriptingWrapper(kept);
    // Made before the lock is taken, since it creates a managed wrapper. Its ID then replaces the
    // stored one.
    ScriptingObjectPtr image = MakeDefaultUserImage();
    std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
    GameCenterLayer().localUserImageID = GetInstanceIDFromScriptingWrapper(image);
    return image;
}

void GameCenterLoadFriends()
{
    if (!GameCenterIsAuthenticated())
    {
        // Scripts hear the refusal during this call, not through the queue.
        InvokeGameCenterMethod("FriendsCallbackWrapper", 0);
        return;
    }
    PlayerWrapper::loadFriends();
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs)
{
    PlayerWrapper::loadUsers(playerIDs, UserCondition::Users);
}

void GameCenterLoadAchievementDescriptions()
{
    if (LocalPlayer() == nullptr)
    {
        // Queued in the same order as a failed load, so a script sees the same two calls in both
        // cases.
        QueueGameCenterCallback("ClearAchievementDescriptions", 0);
        QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
        return;
    }
    AchievementWrapper::loadAchievementDescriptions();
}

void GameCenterLoadAchievements()
{
    if (LocalPlayer() == nullptr)
    {
        InvokeGameCenterMethod("AchievementCallbackWrapper", [](ScriptingArguments& arguments) {
            // An empty array and not null, so the managed side gets the same kind of argument as
            // after a load.
            arguments.AddArray(NewScriptingArray(GetCommonScriptingClasses().gcAchievementData, sizeof(ScriptingGcAchievementData), 0));
        });
        return;
    }
    AchievementWrapper::loadAchievements();
}

void GameCenterReportProgress(const std::string& identifier, double percent)
{
    if (LocalPlayer() == nullptr)
    {
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    AchievementWrapper::reportProgress(percent, identifier);
}

void GameCenterReportScore(int64_t score, const std::string& category)
{
    if (LocalPlayer() == nullptr)
    {
        QueueGameCenterCallback("ScoreCallbackWrapper", 0);
        return;
    }
    auto report = std::make_shared<plat::GKScore>(category);
    report->setValue(score);
    // The completion captures the score object itself, which keeps it alive until the kit has
    // answered.
    report->reportScoreWithCompletionHandler([report](GKErrorText error) { QueueGameCenterCallback("ScoreCallbackWrapper", error ? 0 : 1); });
}

void GameCenterLoadTopScore(const std::string& category)
{
    if (LocalPlayer() == nullptr)
    {
        InvokeGameCenterMethod("ScoreLoaderCallbackWrapper", [](ScriptingArguments& arguments) {
            arguments.AddArray(NewScriptingArray(GetCommonScriptingClasses().gcScoreData, sizeof(ScriptingGcScoreData), 0));
        });
        return;
    }
    auto leaderboard = std::make_shared<plat::GKLeaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = 2;
    // Start and length, as in GameCenterLoadLeaderboardScores: one score, beginning at the first
    // rank.
    leaderboard->range = {1, 1};
    // No managed leaderboard, so the result goes to the score loader's callback.
    LoadScores(leaderboard, nullptr);
}

void GameCenterShowAchievements()
{
    // Without a usable player the call does nothing, and no callback tells the script.
    if (LocalPlayer() != nullptr)
        AchievementWrapper::showAchievementsUI();
}

void GameCenterShowLeaderboard(const std::string& category, int timeScope)
{
    if (LocalPlayer() != nullptr)
        LeaderboardWrapper::showLeaderboardUI(category, timeScope);
}

void GameCenterResetAchievements()
{
    if (LocalPlayer() == nullptr)
    {
        QueueGameCenterCallback("TriggerResetAchievementCallback", 0);
        return;
    }
    plat::GKAchievement::resetAchievementsWithCompletionHandler(
        [](GKErrorText error) { QueueGameCenterCallback("TriggerResetAchievementCallback", error ? 0 : 1); });
}

void GameCenterSetCompletionBanner(bool show)
{
    std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
    // Affects achievements that are added to the cache from now on.
    GameCenterLayer().defaultBanner = show;
}

// The caller gets a bare pointer and ends its life with GameCenterReleaseLeaderboardRequest. With
// player IDs the leaderboard covers just those players.
GameCenterLeaderboardRequest* GameCenterCreateLeaderboardRequest(ScriptingObjectPtr managedLeaderboard, const std::vector<std::string>& playerIDs)
{
    auto* request = new GameCenterLeaderboardRequest;
    request->leaderboard = playerIDs.empty() ? std::make_shared<plat::GKLeaderboard>() : std::make_shared<plat::GKLeaderboard>(playerIDs);
    request->managed = std::make_shared<GameCenterManagedHandle>(managedLeaderboard);
    // Taken only for the insertion, when the request is already complete.
    std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
    GameCenterLayer().requests.insert(request);
    return request;
}

void GameCenterLoadLeaderboardScores(GameCenterLeaderboardRequest& request, const std::string& category, int from, int count,
                                     int playerScope, int timeScope)
{
    plat::GKLeaderboard& leaderboard = *request.leaderboard;
    leaderboard.category = category;
    leaderboard.timeScope = timeScope;
    leaderboard.playerScope = playerScope;
    // The second number is a length, not an end: from 11 with count 10 asks for ranks 11 to 20.
    leaderboard.range = {from, count};
    if (LocalPlayer() == nullptr)
    {
        // The settings above are stored even when the load is refused, and the refusal comes
        // through the queue.
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        return;
    }
    // Passes shares of both objects, so the load doesn't depend on the request staying alive.
    LoadScores(request.leaderboard, request.managed);
}

size_t GetGameCenterLeaderboardRequestCount()
{
    std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
    return GameCenterLayer().requests.size();
}

bool GameCenterLeaderboardIsLoading(const GameCenterLeaderboardRequest& request)
{
    // A request without a leaderboard counts as not loading.
    return request.leaderboard != nullptr && request.leaderboard->isLoading();
}

void GameCenterReleaseLeaderboardRequest(GameCenterLeaderboardRequest* request)
{
    if (request == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(GameCenterLayer().lock);
        // Taken out of the set before the delete, so the set holds no pointer to freed memory.
        GameCenterLayer().requests.erase(request);
    }
    delete request;
}

// Puts the layer back to its first-use state, so the next call tests availability again. The
// registered requests stay, because their owners still hold and release them.
void ResetGameCenterForTesting()
{
    // Cleared before the state's lock is taken, so the two locks aren't held together.
    GetGameCenterCallbackQueue().Clear();
    GameCenterState& state = GameCenterLayer();
    std::lock_guard<std::mutex> guard(state.lock);
    state.created = false;
    state.available = false;
    state.localUserImageID = 0;
    state.hasAchievementCache = false;
    state.achievementCache.clear();
    state.defaultBanner = false;
    state.photoCount = 0;
    state.descriptionImageCount = 0;
    state.achievementsView.reset();
    state.leaderboardView.reset();
}
