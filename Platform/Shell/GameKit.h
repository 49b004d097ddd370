#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "Platform/Threads/OperationQueue.h"
#include "Platform/Shell/ViewController.h"

// The Game Center kit as the shell's Game Center layer uses it: a framework bundle loaded at run
// time, the local player with its authentication handler, players with photos, achievements and
// their descriptions, scores and leaderboards, and the two Game Center view controllers. A desktop
// has no Game Center account: what the servers would answer comes from a GameCenterService a
// process installs (tests script one); without one the framework does not load and every class is
// missing. Completion handlers run on the service's own thread, as the kit's may run on any; the
// photo and image loads complete on the main queue, where their images become textures.
namespace plat
{
inline constexpr const char* kGameKitFrameworkPath = "/System/Library/Frameworks/GameKit.framework";

// A picture: its size in points and its PNG representation.
struct GKImage
{
    float width = 0.0f;
    float height = 0.0f;
    std::vector<uint8_t> png;
};

struct GKPlayerRecord
{
    std::string playerID;
    std::string alias;
    bool isFriend = false;
    std::optional<GKImage> photo; // none: the photo load fails
};

struct GKAchievementDescriptionRecord
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
    std::optional<GKImage> image; // none: the image load fails
};

struct GKAchievementRecord
{
    std::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    double lastReportedDate = 0.0; // seconds since 1970
};

struct GKScoreRecord
{
    std::string category;
    int64_t value = 0;
    double date = 0.0; // seconds since 1970
    std::string formattedValue;
    std::string playerID;
    int rank = 0;
};

// What Game Center's servers answer, scripted. Requests are recorded in order ("authenticate",
// "reportAchievement ach.first 80", "reportScore board 42", ...). An operation named in `failures`
// completes with that error description instead ("loadFriends", "loadPlayers", "loadAchievements",
// "loadAchievementDescriptions", "reportAchievement", "reportScore", "loadScores",
// "resetAchievements", "authenticate").
struct GameCenterService
{
    GKPlayerRecord localPlayer;
    bool underage = false;
    // Authentication shows the login view first; the player signs in when the view is dismissed
    // with FinishGameCenterLogin.
    bool needsLogin = false;
    bool signsIn = true;
    // Identifiers of the local player's friends, and every player the service knows.
    std::vector<std::string> friendIDs;
    std::vector<GKPlayerRecord> players;
    std::vector<GKAchievementDescriptionRecord> descriptions;
    std::vector<GKAchievementRecord> achievements;
    // Scores per leaderboard category, best first; the local player's by playerID.
    std::map<std::string, std::vector<GKScoreRecord>> scores;
    std::map<std::string, std::string> leaderboardTitles;
    std::map<std::string, std::string> failures;

    std::vector<std::string> requests;
    std::mutex lock;
};

// Installs the service (null: none, the framework is missing again). The service's thread runs the
// completions until the next install.
void InstallGameCenterService(std::shared_ptr<GameCenterService> service);
std::shared_ptr<GameCenterService> GetGameCenterService();
// Runs every completion queued so far (tests wait for the service this way).
void WaitForGameCenterService();
// Loads the framework bundle: true when the path is the kit's and a service is installed.
bool LoadGameKitBundle(const std::string& path);

using GKErrorText = std::optional<std::string>; // none: success

class GKPlayer
{
public:
    explicit GKPlayer(GKPlayerRecord record) : m_Record(std::move(record)) {}
    virtual ~GKPlayer() = default;
    // The local player's record changes when it signs in, on the kit's thread: read under a lock.
    std::string playerID() const;
    std::string alias() const;
    bool isFriend() const;
    // Size 0 is the small photo. The completion gets the photo or an error.
    void loadPhotoForSize(int size, std::function<void(std::optional<GKImage> photo, GKErrorText error)> completion) const;
    static void loadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                          std::function<void(std::vector<std::shared_ptr<GKPlayer>> players, GKErrorText error)> completion);

protected:
    void SetRecord(GKPlayerRecord record);

    mutable std::mutex m_RecordLock;
    GKPlayerRecord m_Record;
};

class GKLocalPlayer : public GKPlayer
{
public:
    // The one local player of the installed service (null without one).
    static std::shared_ptr<GKLocalPlayer> localPlayer();

    explicit GKLocalPlayer(GKPlayerRecord record) : GKPlayer(std::move(record)) {}
    bool isAuthenticated() const;
    bool isUnderage() const;
    // The kit from 6.0 on calls the handler with a login view controller to present (the handler
    // runs again when the login finishes) or with none, authenticated or with an error.
    using AuthenticateHandler = std::function<void(std::shared_ptr<ViewController> loginView, GKErrorText error)>;
    static bool respondsToSetAuthenticateHandler() { return true; }
    void setAuthenticateHandler(AuthenticateHandler handler);
    void authenticateWithCompletionHandler(std::function<void(GKErrorText error)> completion);
    void loadFriendsWithCompletionHandler(std::function<void(std::vector<std::string> identifiers, GKErrorText error)> completion) const;

private:
    friend void FinishGameCenterLogin();
    void Authenticate();

    AuthenticateHandler m_Handler;
    std::shared_ptr<ViewController> m_LoginView;
};

// The user closes the login view: the service signs the player in (or not) and the handler runs again.
void FinishGameCenterLogin();

class GKAchievement
{
public:
    explicit GKAchievement(std::string identifier) { m_Record.identifier = std::move(identifier); }
    explicit GKAchievement(GKAchievementRecord record) : m_Record(std::move(record)) {}
    const std::string& identifier() const { return m_Record.identifier; }
    double percentComplete() const { return m_Record.percentComplete; }
    void setPercentComplete(double percent) { m_Record.percentComplete = percent; }
    bool isCompleted() const { return m_Record.percentComplete >= 100.0; }
    bool isHidden() const { return m_Record.hidden; }
    double lastReportedDate() const { return m_Record.lastReportedDate; }
    bool showsCompletionBanner() const { return m_ShowsCompletionBanner; }
    void setShowsCompletionBanner(bool shows) { m_ShowsCompletionBanner = shows; }

    static void loadAchievementsWithCompletionHandler(std::function<void(std::vector<std::shared_ptr<GKAchievement>> achievements, GKErrorText error)> completion);
    void reportAchievementWithCompletionHandler(std::function<void(GKErrorText error)> completion);
    static void resetAchievementsWithCompletionHandler(std::function<void(GKErrorText error)> completion);

private:
    GKAchievementRecord m_Record;
    bool m_ShowsCompletionBanner = false;
};

class GKAchievementDescription
{
public:
    explicit GKAchievementDescription(GKAchievementDescriptionRecord record) : m_Record(std::move(record)) {}
    const std::string& identifier() const { return m_Record.identifier; }
    const std::string& title() const { return m_Record.title; }
    const std::string& achievedDescription() const { return m_Record.achievedDescription; }
    const std::string& unachievedDescription() const { return m_Record.unachievedDescription; }
    bool isHidden() const { return m_Record.hidden; }
    int maximumPoints() const { return m_Record.maximumPoints; }
    void loadImageWithCompletionHandler(std::function<void(std::optional<GKImage> image, GKErrorText error)> completion) const;
    static void loadAchievementDescriptionsWithCompletionHandler(
        std::function<void(std::vector<std::shared_ptr<GKAchievementDescription>> descriptions, GKErrorText error)> completion);

private:
    GKAchievementDescriptionRecord m_Record;
};

class GKScore
{
public:
    explicit GKScore(std::string category) { m_Record.category = std::move(category); }
    explicit GKScore(GKScoreRecord record) : m_Record(std::move(record)) {}
    const std::string& category() const { return m_Record.category; }
    int64_t value() const { return m_Record.value; }
    void setValue(int64_t value) { m_Record.value = value; }
    double date() const { return m_Record.date; }
    const std::string& formattedValue() const { return m_Record.formattedValue; }
    const std::string& playerID() const { return m_Record.playerID; }
    int rank() const { return m_Record.rank; }
    void reportScoreWithCompletionHandler(std::function<void(GKErrorText error)> completion);

private:
    GKScoreRecord m_Record;
};

struct GKRange
{
    int location = 1;
    int length = 10;
};

// A leaderboard query. Player scope 0 is global, 1 friends; time scope 0 today, 1 week, 2 all time.
class GKLeaderboard : public std::enable_shared_from_this<GKLeaderboard>
{
public:
    GKLeaderboard() = default;
    // A query limited to those players.
    explicit GKLeaderboard(std::vector<std::string> playerIDs) : m_PlayerIDs(std::move(playerIDs)) {}

    std::string category;
    int timeScope = 2;
    int playerScope = 0;
    GKRange range;

    const std::vector<std::string>& playerIDs() const { return m_PlayerIDs; }
    bool isLoading() const;
    // After a load: the local player's score when it has one, the number of scores there are, the title.
    std::shared_ptr<GKScore> localPlayerScore() const;
    uint32_t maxRange() const;
    std::string title() const;
    void loadScoresWithCompletionHandler(std::function<void(std::vector<std::shared_ptr<GKScore>> scores, GKErrorText error)> completion);

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_PlayerIDs;
    bool m_Loading = false;
    std::shared_ptr<GKScore> m_LocalPlayerScore;
    uint32_t m_MaxRange = 0;
    std::string m_Title;
};

// The system's achievement and leaderboard screens; the delegate hears when the user closes them
// (CloseGameCenterView, the desktop has no user to tap Done).
class GKGameCenterViewController : public ViewController
{
public:
    std::function<void(GKGameCenterViewController& controller)> didFinish;
};
class GKAchievementViewController : public GKGameCenterViewController
{
};
class GKLeaderboardViewController : public GKGameCenterViewController
{
public:
    std::string category;
    int timeScope = 2;
};
void CloseGameCenterView(GKGameCenterViewController& controller);
}
