/*
 * Carries calls from the managed GameCenterPlatform and GcLeaderboard classes to the native Game
 * Center functions, turning managed strings and arrays into native copies on the way in and native
 * strings into managed ones on the way out. The platform calls keep no state here. A leaderboard
 * instead owns a native request through a pointer stored in its managed object: a score load
 * replaces it, the loading query reads it, and disposal releases and clears it. Loads return
 * nothing to their caller; their answers arrive later through methods invoked on the managed side.
 */
#include "Runtime/Mono/ScriptBindings/GameCenterBindings.h"
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptBindings/GameCenter.h"

namespace
{
// Copies the elements in order, duplicates included, so the result no longer depends on the
// managed array. An array of length 0 gives an empty vector.
std::vector<std::string> StringsOf(ScriptingArrayPtr array)
{
    std::vector<std::string> strings;
    const int length = GetScriptingArrayLength(array);
    strings.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        strings.push_back(ScriptingStringToUtf8(GetScriptingArrayStringElement(array, i)));
    return strings;
}

// The cast checks nothing, so the field must hold only null or a pointer stored by NewRequestFor.
// It is null after a Dispose, which is why the loading query and Dispose test the result.
GameCenterLeaderboardRequest* RequestOf(ScriptingObjectPtr self)
{
    return static_cast<GameCenterLeaderboardRequest*>(GetNativePointerFromScriptingWrapper(self));
}

// A new request in self's first field, in place of (and releasing) any earlier one.
GameCenterLeaderboardRequest& NewRequestFor(ScriptingObjectPtr self, const std::vector<std::string>& userIDs)
{
    // The old pointer has to be read and released before the field is overwritten below, as the
    // field is the only place this file keeps it.
    GameCenterReleaseLeaderboardRequest(RequestOf(self));
    GameCenterLeaderboardRequest* request = GameCenterCreateLeaderboardRequest(self, userIDs);
    SetNativePointerOnScriptingWrapper(self, request);
    // The reference stays valid until the next load or Dispose on the same object, so callers use
    // it at once and don't store it.
    return *request;
}
} // namespace

void GameCenterPlatform_CUSTOM_Internal_Authenticate() { GameCenterAuthenticate(); }
bool GameCenterPlatform_CUSTOM_Internal_Authenticated() { return GameCenterIsAuthenticated(); }
// The temporary string lives until the end of the full expression, so the pointer from c_str() is
// valid for the whole conversion.
ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserName() { return NewScriptingString(GameCenterLocalPlayerAlias().c_str()); }
ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserID() { return NewScriptingString(GameCenterLocalPlayerID().c_str()); }
bool GameCenterPlatform_CUSTOM_Internal_Underage() { return GameCenterIsUnderage(); }
ScriptingObjectPtr GameCenterPlatform_CUSTOM_Internal_UserImage() { return GameCenterLocalPlayerImage(); }
void GameCenterPlatform_CUSTOM_Internal_LoadFriends() { GameCenterLoadFriends(); }
void GameCenterPlatform_CUSTOM_Internal_LoadAchievementDescriptions() { GameCenterLoadAchievementDescriptions(); }
void GameCenterPlatform_CUSTOM_Internal_LoadAchievements() { GameCenterLoadAchievements(); }

void GameCenterPlatform_CUSTOM_Internal_ReportProgress(ScriptingStringPtr identifier, double progress)
{
    // Progress is passed on unscaled and is received as a percentage: 50.0 means half done, 0.5
    // only half of one percent.
    GameCenterReportProgress(ScriptingStringToUtf8(identifier), progress);
}

void GameCenterPlatform_CUSTOM_Internal_ReportScore(int64_t score, ScriptingStringPtr category)
{
    GameCenterReportScore(score, ScriptingStringToUtf8(category));
}

void GameCenterPlatform_CUSTOM_Internal_LoadScores(ScriptingStringPtr category) { GameCenterLoadTopScore(ScriptingStringToUtf8(category)); }
void GameCenterPlatform_CUSTOM_Internal_ShowAchievementsUI() { GameCenterShowAchievements(); }
void GameCenterPlatform_CUSTOM_Internal_ShowLeaderboardUI() { GameCenterShowLeaderboard(std::string(), 2); }
void GameCenterPlatform_CUSTOM_Internal_LoadUsers(ScriptingArrayPtr userIDs) { GameCenterLoadUsers(StringsOf(userIDs)); }
void GameCenterPlatform_CUSTOM_Internal_ResetAllAchievements() { GameCenterResetAchievements(); }
void GameCenterPlatform_CUSTOM_Internal_ShowDefaultAchievementBanner(bool show) { GameCenterSetCompletionBanner(show); }

void GameCenterPlatform_CUSTOM_Internal_ShowSpecificLeaderboardUI(ScriptingStringPtr leaderboardID, int32_t timeScope)
{
    GameCenterShowLeaderboard(ScriptingStringToUtf8(leaderboardID), timeScope);
}

void GcLeaderboard_CUSTOM_Internal_LoadScores(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t from, int32_t count,
                                              int32_t userScope, int32_t timeScope)
{
    // The empty list means no player filter, so here the range and player scope come from the
    // caller.
    GameCenterLoadLeaderboardScores(NewRequestFor(self, {}), ScriptingStringToUtf8(category), from, count, userScope, timeScope);
}

// Filtered by players: always the first ten ranks of the global scope.
void GcLeaderboard_CUSTOM_Internal_LoadScoresWithUsers(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t timeScope,
                                                       ScriptingArrayPtr userIDs)
{
    // The time scope comes before the user array in the managed call but goes last here, after the
    // fixed range and scope.
    GameCenterLoadLeaderboardScores(NewRequestFor(self, StringsOf(userIDs)), ScriptingStringToUtf8(category), 1, 10, 0, timeScope);
}

bool GcLeaderboard_CUSTOM_Loading(ScriptingObjectPtr self)
{
    const GameCenterLeaderboardRequest* request = RequestOf(self);
    // The null test must come first, since the request is dereferenced after it; a disposed
    // leaderboard therefore reports false.
    return request != nullptr && GameCenterLeaderboardIsLoading(*request);
}

void GcLeaderboard_CUSTOM_Dispose(ScriptingObjectPtr self)
{
    GameCenterLeaderboardRequest* request = RequestOf(self);
    if (request == nullptr)
        return;
    GameCenterReleaseLeaderboardRequest(request);
    // Without this reset, a later loading query would read a released request and a second Dispose
    // would release it again; with it, the second Dispose returns early.
    SetNativePointerOnScriptingWrapper(self, nullptr);
}
