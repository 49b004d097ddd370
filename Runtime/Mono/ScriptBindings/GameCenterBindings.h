#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed Game Center platform (GameCenterPlatform, static) and its
// leaderboard wrapper (GcLeaderboard, whose first field holds its GameCenterLeaderboardRequest).
// Each converts its arguments and hands over to the shell's Game Center layer (GameCenter.h); the
// answers come later as calls of the managed classes' methods by name. Main thread.
void GameCenterPlatform_CUSTOM_Internal_Authenticate();
bool GameCenterPlatform_CUSTOM_Internal_Authenticated();
ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserName();
ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserID();
bool GameCenterPlatform_CUSTOM_Internal_Underage();
ScriptingObjectPtr GameCenterPlatform_CUSTOM_Internal_UserImage();
void GameCenterPlatform_CUSTOM_Internal_LoadFriends();
void GameCenterPlatform_CUSTOM_Internal_LoadAchievementDescriptions();
void GameCenterPlatform_CUSTOM_Internal_LoadAchievements();
void GameCenterPlatform_CUSTOM_Internal_ReportProgress(ScriptingStringPtr identifier, double progress);
void GameCenterPlatform_CUSTOM_Internal_ReportScore(int64_t score, ScriptingStringPtr category);
void GameCenterPlatform_CUSTOM_Internal_LoadScores(ScriptingStringPtr category);
void GameCenterPlatform_CUSTOM_Internal_ShowAchievementsUI();
void GameCenterPlatform_CUSTOM_Internal_ShowLeaderboardUI();
void GameCenterPlatform_CUSTOM_Internal_LoadUsers(ScriptingArrayPtr userIDs);
void GameCenterPlatform_CUSTOM_Internal_ResetAllAchievements();
void GameCenterPlatform_CUSTOM_Internal_ShowDefaultAchievementBanner(bool show);
void GameCenterPlatform_CUSTOM_Internal_ShowSpecificLeaderboardUI(ScriptingStringPtr leaderboardID, int32_t timeScope);
void GcLeaderboard_CUSTOM_Internal_LoadScores(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t from, int32_t count,
                                              int32_t userScope, int32_t timeScope);
void GcLeaderboard_CUSTOM_Internal_LoadScoresWithUsers(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t timeScope,
                                                       ScriptingArrayPtr userIDs);
bool GcLeaderboard_CUSTOM_Loading(ScriptingObjectPtr self);
void GcLeaderboard_CUSTOM_Dispose(ScriptingObjectPtr self);
