/*
 * Answers Game Center calls from an installed GameCenterService. One shared GameKitState, guarded
 * by its lock, holds that service, the queue its work runs on, the local player and the sign-in
 * flag. A server call goes through OnServiceThread; the queued work normally calls Request to
 * record itself and pick up a scripted failure, then copies or changes the service's data under
 * service.lock and runs the completion with no lock held. Photos and images bypass the service and
 * complete through the main RunLoop. Install a service first: without one, queued calls are
 * dropped and their completions do not run.
 */
#include "Platform/Shell/GameKit.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include "Platform/Shell/RunLoop.h"

namespace plat
{
namespace
{
// The installed service, its completion thread and the local player, swapped together.
struct GameKitState
{
    // Guards the members below. The mutex is not recursive, so code holding it must not call
    // helpers such as Service(), localPlayer() or isAuthenticated(), which lock it again.
    std::mutex lock;
    std::shared_ptr<GameCenterService> service;
    std::shared_ptr<OperationQueue> completions;
    std::shared_ptr<GKLocalPlayer> localPlayer;
    bool authenticated = false;
};

GameKitState& GameKit()
{
    // Built on first use; C++ makes the initialisation of a local static thread-safe, so the first
    // call may come from either thread.
    static GameKitState s_State;
    return s_State;
}

std::shared_ptr<GameCenterService> Service()
{
    std::lock_guard<std::mutex> guard(GameKit().lock);
    return GameKit().service;
}

// Runs the server's side of a request on the completion thread; nothing without a service.
void OnServiceThread(std::function<void(GameCenterService& service)> work)
{
    // Both pointers are copied under one lock, so the work runs on the queue that was installed
    // together with its service, even if another install follows at once.
    std::shared_ptr<GameCenterService> service;
    std::shared_ptr<OperationQueue> queue;
    {
        std::lock_guard<std::mutex> guard(GameKit().lock);
        service = GameKit().service;
        queue = GameKit().completions;
    }
    if (service == nullptr || queue == nullptr)
        return;
    // The lambda owns a reference to the service, which keeps it alive until the work has run,
    // whatever is installed meanwhile.
    queue->AddOperation([service, work = std::move(work)] { work(*service); });
}

// The request recorded; the failure scripted for the operation, if any.
GKErrorText Request(GameCenterService& service, const std::string& operation, const std::string& details = std::string())
{
    // Takes service.lock itself, so callers call it first and lock again afterwards for the data;
    // calling it with the lock held would deadlock.
    std::lock_guard<std::mutex> guard(service.lock);
    // The request is recorded before the failure lookup, so failed calls appear in the list too.
    // "reportScore" with details "board 42" is stored as "reportScore board 42".
    service.requests.push_back(details.empty() ? operation : operation + " " + details);
    // Failures are keyed by the bare operation name, without details: an entry for "reportScore"
    // fails reports to all categories.
    const auto failure = service.failures.find(operation);
    return failure != service.failures.end() ? GKErrorText(failure->second) : std::nullopt;
}

double SecondsSince1970()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string PercentText(double percent)
{
    // %g keeps six significant digits and drops trailing zeros: 80.0 gives "80" and 33.3333333
    // gives "33.3333". Even the longest such text fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", percent);
    return text;
}
} // namespace

void InstallGameCenterService(std::shared_ptr<GameCenterService> service)
{
    std::shared_ptr<OperationQueue> previous;
    {
        std::lock_guard<std::mutex> guard(GameKit().lock);
        // Moved out rather than overwritten, so that the old queue is not released while the lock
        // is held; its remaining work may need the same lock.
        previous = std::move(GameKit().completions);
        GameKit().service = service;
        GameKit().completions = service != nullptr ? std::make_shared<OperationQueue>() : nullptr;
        // The new local player starts with an empty record. Its ID and alias arrive only when a
        // sign-in succeeds and SetRecord copies them from the service.
        GameKit().localPlayer = service != nullptr ? std::make_shared<GKLocalPlayer>(GKPlayerRecord()) : nullptr;
        GameKit().authenticated = false;
    }
    // The old thread finishes what it has outside the lock.
    previous.reset();
}

std::shared_ptr<GameCenterService> GetGameCenterService() { return Service(); }

void WaitForGameCenterService()
{
    // The queue is copied and the lock released before waiting, because queued work such as
    // Authenticate takes this lock and could otherwise never finish.
    std::shared_ptr<OperationQueue> queue;
    {
        std::lock_guard<std::mutex> guard(GameKit().lock);
        queue = GameKit().completions;
    }
    if (queue != nullptr)
        queue->WaitUntilAllOperationsAreFinished();
}

bool LoadGameKitBundle(const std::string& path)
{
    // Nothing is read from disk: the path must match the constant exactly, and a service must be
    // installed.
    return path == kGameKitFrameworkPath && Service() != nullptr;
}

std::string GKPlayer::playerID() const
{
    // Returns a copy, since a reference could be read while SetRecord replaces the record on the
    // service's thread.
    std::lock_guard<std::mutex> guard(m_RecordLock);
    return m_Record.playerID;
}

std::string GKPlayer::alias() const
{
    std::lock_guard<std::mutex> guard(m_RecordLock);
    return m_Record.alias;
}

bool GKPlayer::isFriend() const
{
    std::lock_guard<std::mutex> guard(m_RecordLock);
    return m_Record.isFriend;
}

void GKPlayer::SetRecord(GKPlayerRecord record)
{
    std::lock_guard<std::mutex> guard(m_RecordLock);
    m_Record = std::move(record);
}

void GKPlayer::loadPhotoForSize(int, std::function<void(std::optional<GKImage> photo, GKErrorText error)> completion) const
{
    // The size is ignored, so all sizes give the same photo. The copy is taken under the lock, and
    // the completion later runs without it, free to call alias() or playerID().
    std::optional<GKImage> photo;
    {
        std::lock_guard<std::mutex> guard(m_RecordLock);
        photo = m_Record.photo;
    }
    RunLoop::Main().Post([photo = std::move(photo), completion = std::move(completion)] {
        if (photo)
            completion(photo, std::nullopt);
        else
            completion(std::nullopt, GKErrorText("The requested photo is not available."));
    });
}

void GKPlayer::loadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                         std::function<void(std::vector<std::shared_ptr<GKPlayer>> players, GKErrorText error)> completion)
{
    OnServiceThread([identifiers, completion = std::move(completion)](GameCenterService& service) {
        // Only the number of identifiers is recorded: three of them give "loadPlayers 3".
        const GKErrorText error = Request(service, "loadPlayers", std::to_string(identifiers.size()));
        std::vector<std::shared_ptr<GKPlayer>> players;
        if (!error)
        {
            std::lock_guard<std::mutex> guard(service.lock);
            // Players come back in the order asked for. Unknown identifiers are skipped without an
            // error, so the result can be shorter than the request and must be matched by
            // playerID, not by index. A repeated identifier yields a separate object each time.
            for (const std::string& identifier : identifiers)
            {
                const auto found = std::find_if(service.players.begin(), service.players.end(),
                                                [&](const GKPlayerRecord& player) { return player.playerID == identifier; });
                if (found != service.players.end())
                    players.push_back(std::make_shared<GKPlayer>(*found));
            }
        }
        completion(std::move(players), error);
    });
}

std::shared_ptr<GKLocalPlayer> GKLocalPlayer::localPlayer()
{
    std::lock_guard<std::mutex> guard(GameKit().lock);
    return GameKit().localPlayer;
}

bool GKLocalPlayer::isAuthenticated() const
{
    std::lock_guard<std::mutex> guard(GameKit().lock);
    // The flag belongs to the installed player, so the pointer comparison makes a player kept from
    // an earlier install report false.
    return GameKit().authenticated && GameKit().localPlayer.get() == this;
}

bool GKLocalPlayer::isUnderage() const
{
    const std::shared_ptr<GameCenterService> service = Service();
    // An underage account reads as false until the player is signed in.
    return service != nullptr && isAuthenticated() && service->underage;
}

void GKLocalPlayer::setAuthenticateHandler(AuthenticateHandler handler)
{
    // The handler is kept because it can run twice: once with the login view and again when
    // FinishGameCenterLogin ends the login. Setting a handler also starts a new authentication
    // each time.
    m_Handler = std::move(handler);
    Authenticate();
}

void GKLocalPlayer::authenticateWithCompletionHandler(std::function<void(GKErrorText error)> completion)
{
    setAuthenticateHandler([completion = std::move(completion)](std::shared_ptr<ViewController> loginView, GKErrorText error) {
        // The kit before 6.0 shows its own login: the completion hears only the outcome.
        if (loginView == nullptr)
            completion(error);
    });
}

void GKLocalPlayer::Authenticate()
{
    // A player that is no longer the installed one stops here: no request is recorded and its
    // handler is not called. Otherwise the shared pointer keeps the player alive until the queued
    // work has run.
    const std::shared_ptr<GKLocalPlayer> self = std::static_pointer_cast<GKLocalPlayer>(localPlayer());
    if (self.get() != this)
        return;
    OnServiceThread([self](GameCenterService& service) {
        const GKErrorText error = Request(service, "authenticate");
        // With a login needed, the handler gets the view and the work ends with the player still
        // signed out; FinishGameCenterLogin carries on from there. A player already signed in
        // skips the view and goes straight to success.
        if (!error && service.needsLogin && !self->isAuthenticated())
        {
            self->m_LoginView = std::make_shared<ViewController>();
            self->m_Handler(self->m_LoginView, std::nullopt);
            return;
        }
        if (!error)
        {
            // The scope ends before the handler is called, so the handler can call
            // isAuthenticated(), which takes the same lock. A failure leaves the flag as it was.
            std::lock_guard<std::mutex> guard(GameKit().lock);
            GameKit().authenticated = true;
        }
        if (!error)
            self->SetRecord(service.localPlayer);
        self->m_Handler(nullptr, error);
    });
}

void FinishGameCenterLogin()
{
    const std::shared_ptr<GKLocalPlayer> player = GKLocalPlayer::localPlayer();
    if (player == nullptr || player->m_LoginView == nullptr)
        return;
    // Clearing the view first makes a second call return early until authentication shows a new
    // one.
    player->m_LoginView.reset();
    OnServiceThread([player](GameCenterService& service) {
        // This step records no request and looks up no scripted failure; signsIn alone decides.
        // When it is false, the flag and the record stay unchanged and the handler gets the
        // cancellation text.
        GKErrorText error;
        if (service.signsIn)
        {
            {
                std::lock_guard<std::mutex> guard(GameKit().lock);
                GameKit().authenticated = true;
            }
            player->SetRecord(service.localPlayer);
        }
        else
            error = "The requested operation has been cancelled.";
        player->m_Handler(nullptr, error);
    });
}

void GKLocalPlayer::loadFriendsWithCompletionHandler(std::function<void(std::vector<std::string> identifiers, GKErrorText error)> completion) const
{
    OnServiceThread([completion = std::move(completion)](GameCenterService& service) {
        const GKErrorText error = Request(service, "loadFriends");
        std::vector<std::string> identifiers;
        if (!error)
        {
            std::lock_guard<std::mutex> guard(service.lock);
            identifiers = service.friendIDs;
        }
        completion(std::move(identifiers), error);
    });
}

void GKAchievement::loadAchievementsWithCompletionHandler(
    std::function<void(std::vector<std::shared_ptr<GKAchievement>> achievements, GKErrorText error)> completion)
{
    OnServiceThread([completion = std::move(completion)](GameCenterService& service) {
        const GKErrorText error = Request(service, "loadAchievements");
        std::vector<std::shared_ptr<GKAchievement>> achievements;
        if (!error)
        {
            std::lock_guard<std::mutex> guard(service.lock);
            // Each object holds its own copy, so setPercentComplete on it does not reach the
            // service until the achievement is reported.
            for (const GKAchievementRecord& record : service.achievements)
                achievements.push_back(std::make_shared<GKAchievement>(record));
        }
        completion(std::move(achievements), error);
    });
}

void GKAchievement::reportAchievementWithCompletionHandler(std::function<void(GKErrorText error)> completion)
{
    // The date is stamped on this object before the request is queued, so it changes even when the
    // report fails.
    m_Record.lastReportedDate = SecondsSince1970();
    // The copy fixes what is reported: changes made to the object after this call do not affect
    // the queued request. An achievement "ach.first" at 80 is recorded as "reportAchievement
    // ach.first 80", with " banner" added when the banner is on.
    const GKAchievementRecord record = m_Record;
    // The request names the completion banner when the achievement asks for one.
    const std::string details = record.identifier + " " + PercentText(record.percentComplete) + (m_ShowsCompletionBanner ? " banner" : "");
    OnServiceThread([record, details, completion = std::move(completion)](GameCenterService& service) {
        const GKErrorText error = Request(service, "reportAchievement", details);
        if (!error)
        {
            std::lock_guard<std::mutex> guard(service.lock);
            // A known identifier is overwritten and a new one appended, so repeated reports keep
            // one entry. The new percentage replaces the old even when it is lower.
            const auto found = std::find_if(service.achievements.begin(), service.achievements.end(),
                                            [&](const GKAchievementRecord& known) { return known.identifier == record.identifier; });
            if (found != service.achievements.end())
                *found = record;
            else
                service.achievements.push_back(record);
        }
        completion(error);
    });
}

void GKAchievement::resetAchievementsWithCompletionHandler(std::function<void(GKErrorText error)> completion)
{
    OnServiceThread([completion = std::move(completion)](GameCenterService& service) {
        const GKErrorText error = Request(service, "resetAchievements");
        if (!error)
        {
            std::lock_guard<std::mutex> guard(service.lock);
            // Only the service's list is emptied; GKAchievement objects loaded earlier keep their
            // values.
            service.achievements.clear();
        }
        completion(error);
    });
}

void GKAchievementDescription::loadImageWithCompletionHandler(std::function<void(std::optional<GKImage> image, GKErrorText error)> completion) const
{
    // No lock is needed here, unlike for a player's photo, because the record does not change
    // after construction.
    std::optional<GKImage> image = m_Record.image;
    RunLoop::Main().Post([image = std::move(image), completion = std::move(completion)] {
        if (image)
            completion(image, std::nullopt);
        else
            completion(std::nullopt, GKErrorText("The requested image is not available."));
    });
}

void GKAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(
    std::function<void(std::vector<std::shared_ptr<GKAchievementDescription>> descriptions, GKErrorText error)> completion)
{
    OnServiceThread([completion = std::move(completion)](GameCenterService& service) {
        const GKErrorText error = Request(service, "loadAchievementDescriptions");
        std::vector<std::shared_ptr<GKAchievementDescription>> descriptions;
        if (!error)
        {
            std::lock_guard<std::mutex> guard(service.lock);
            for (const GKAchievementDescriptionRecord& record : service.descriptions)
                descriptions.push_back(std::make_shared<GKAchievementDescription>(record));
        }
        completion(std::move(descriptions), error);
    });
}

void GKScore::reportScoreWithCompletionHandler(std::function<void(GKErrorText error)> completion)
{
    const GKScoreRecord record = m_Record;
    OnServiceThread([record, completion = std::move(completion)](GameCenterService& service) {
        // The score is only recorded as a request. It is not added to service.scores, so a later
        // loadScores does not return it.
        completion(Request(service, "reportScore", record.category + " " + std::to_string(record.value)));
    });
}

bool GKLeaderboard::isLoading() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Loading;
}

std::shared_ptr<GKScore> GKLeaderboard::localPlayerScore() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_LocalPlayerScore;
}

uint32_t GKLeaderboard::maxRange() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_MaxRange;
}

std::string GKLeaderboard::title() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Title;
}

void GKLeaderboard::loadScoresWithCompletionHandler(std::function<void(std::vector<std::shared_ptr<GKScore>> scores, GKErrorText error)> completion)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Loading = true;
    }
    // Keeps the leaderboard alive until the queued work ends. The object must already be owned by
    // a shared_ptr, or shared_from_this throws.
    const std::shared_ptr<GKLeaderboard> self = shared_from_this();
    OnServiceThread([self, completion = std::move(completion)](GameCenterService& service) {
        // The query's fields are read here, on the service's thread, so callers leave them alone
        // until the completion runs. A default query on "board" is recorded as "loadScores board 1
        // 10 0 2", and one limited to two players ends in " players 2". The scopes only appear in
        // this text and do not filter the scores.
        const std::string details = self->category + " " + std::to_string(self->range.location) + " " + std::to_string(self->range.length) +
                                    " " + std::to_string(self->playerScope) + " " + std::to_string(self->timeScope) +
                                    (self->m_PlayerIDs.empty() ? std::string() : " players " + std::to_string(self->m_PlayerIDs.size()));
        const GKErrorText error = Request(service, "loadScores", details);
        std::vector<std::shared_ptr<GKScore>> scores;
        std::shared_ptr<GKScore> local;
        uint32_t total = 0;
        std::string title;
        if (!error)
        {
            std::lock_guard<std::mutex> guard(service.lock);
            std::vector<GKScoreRecord> listed;
            // Indexing the map adds an empty list for an unknown category, which then loads as
            // zero scores without an error.
            for (const GKScoreRecord& score : service.scores[self->category])
            {
                if (self->m_PlayerIDs.empty() ||
                    std::find(self->m_PlayerIDs.begin(), self->m_PlayerIDs.end(), score.playerID) != self->m_PlayerIDs.end())
                    listed.push_back(score);
                // Checked apart from the player filter and before the range is cut, so the local
                // score is found even when it is not among the scores returned.
                if (score.playerID == service.localPlayer.playerID)
                    local = std::make_shared<GKScore>(score);
            }
            // Counts the scores left by the player filter, before the range is applied: 25 matches
            // with a length of 10 give 25.
            total = static_cast<uint32_t>(listed.size());
            // Locations count from 1 and anything lower is treated as 1. With 25 scores, location
            // 21 and length 10, first is 20 and the loop returns indexes 20 to 24, five scores. A
            // location past the end or a negative length returns none.
            const size_t first = static_cast<size_t>(std::max(self->range.location, 1) - 1);
            for (size_t i = first; i < listed.size() && i < first + static_cast<size_t>(std::max(self->range.length, 0)); ++i)
                scores.push_back(std::make_shared<GKScore>(listed[i]));
            const auto named = service.leaderboardTitles.find(self->category);
            title = named != service.leaderboardTitles.end() ? named->second : self->category;
        }
        {
            // Results are stored before the completion runs, so it already sees isLoading() false
            // and the new title and range. After an error the score is null, the range 0 and the
            // title empty, replacing those of an earlier load.
            std::lock_guard<std::mutex> guard(self->m_Lock);
            self->m_Loading = false;
            self->m_LocalPlayerScore = error ? nullptr : local;
            self->m_MaxRange = total;
            self->m_Title = title;
        }
        completion(std::move(scores), error);
    });
}

void CloseGameCenterView(GKGameCenterViewController& controller)
{
    // The callback is optional, and it runs directly on the caller's thread.
    if (controller.didFinish)
        controller.didFinish(controller);
}
}
