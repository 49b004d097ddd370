// Case tables of the social platform's records and their conversion from the Game Center layer's
// value records, run by SocialPlatformScriptingTests: each returns its failed cases, one a line.
using System;
using System.Text;
using OrlenEngine;
using OrlenEngine.SocialPlatforms;
using OrlenEngine.SocialPlatforms.GameCenter;

namespace OrlenTests.Social
{
    public static class SocialCases
    {
        private static void Check(StringBuilder failures, bool condition, string what)
        {
            if (!condition)
                failures.Append(what).Append('\n');
        }

        public static string Defaults()
        {
            var failures = new StringBuilder();
            var profile = new UserProfile();
            Check(failures, profile.state == UserState.Offline && (int)profile.state == 3, "a new profile is offline (3)");
            Check(failures, profile.image != null && profile.image.width == 32 && profile.image.height == 32, "a new profile has a 32 x 32 image");
            Check(failures, profile.id == UserProfile.DefaultID && !profile.isFriend, "a new profile has the default ID");
            var local = new LocalUser();
            Check(failures, local.friends != null && local.friends.Length == 0 && !local.authenticated && !local.underage, "a new local user");
            var board = new Leaderboard();
            Check(failures, board.range.from == 1 && board.range.count == 10, "a new leaderboard's range is 1, 10");
            Check(failures, board.userScope == UserScope.Global && (int)board.timeScope == 2, "a new leaderboard's scopes are 0 and 2");
            Check(failures, board.GetUserFilter().Length == 0 && board.scores.Length == 0 && !board.loading, "a new leaderboard is empty");
            Check(failures, board.localUserScore.leaderboardID == board.id && board.localUserScore.value == 0, "its local score");
            var achievement = new Achievement("a", 50.0);
            Check(failures, !achievement.completed && !achievement.hidden && achievement.lastReportedDate == DateTime.MinValue, "a short achievement");
            var score = new Score("board", 7);
            Check(failures, score.rank == -1 && score.formattedValue == "" && score.userID == UserProfile.DefaultID, "a short score");
            return failures.ToString();
        }

        public static string Conversions()
        {
            var failures = new StringBuilder();
            var scoreData = new GcScoreData { m_Category = "best", m_ValueLow = 2147483648u, m_ValueHigh = 0, m_Date = 0, m_FormattedValue = "2G",
                                              m_PlayerID = "p1", m_Rank = 3 };
            Score score = scoreData.ToScore();
            Check(failures, score.value == 2147483648L, "the low half is unsigned: " + score.value);
            Check(failures, score.date == new DateTime(1970, 1, 1, 0, 0, 0), "date 0 is 1970-01-01");
            Check(failures, score.leaderboardID == "best" && score.userID == "p1" && score.rank == 3 && score.formattedValue == "2G", "the score's fields");
            scoreData.m_ValueHigh = -1;
            scoreData.m_ValueLow = 0xFFFFFFFEu;
            Check(failures, scoreData.ToScore().value == -2L, "both halves make the 64-bit value");

            var achievementData = new GcAchievementData { m_Identifier = "first", m_PercentCompleted = 12.5, m_Completed = 0, m_Hidden = 2,
                                                          m_LastReportedDate = -86400 };
            Achievement achievement = achievementData.ToAchievement();
            Check(failures, achievement.lastReportedDate == new DateTime(1969, 12, 31, 0, 0, 0), "a negative date is before 1970");
            Check(failures, !achievement.completed && achievement.hidden && achievement.percentCompleted == 12.5, "the achievement's flags");

            var profileData = new GcUserProfileData { userName = "ann", userID = "G:1", isFriend = 1 };
            UserProfile profile = profileData.ToUserProfile();
            Check(failures, profile.isFriend && profile.state == UserState.Offline && profile.userName == "ann", "a friend's profile");
            profileData.isFriend = 2;
            Check(failures, !profileData.ToUserProfile().isFriend, "only 1 makes a friend");

            var descriptionData = new GcAchievementDescriptionData { m_Identifier = "d", m_Title = "T", m_Hidden = 0, m_Points = 10 };
            AchievementDescription description = descriptionData.ToAchievementDescription();
            Check(failures, !description.hidden && description.points == 10 && description.title == "T", "the description's fields");
            return failures.ToString();
        }

        public static string TextForms()
        {
            var failures = new StringBuilder();
            var profile = new UserProfile("ann", "G:1", true, UserState.Online, null);
            Check(failures, profile.ToString() == "G:1 - ann - True - Online", "profile text: " + profile);
            var board = new Leaderboard();
            board.SetScores(null);
            bool threw = false;
            try
            {
                board.ToString();
            }
            catch (NullReferenceException)
            {
                threw = true;
            }
            Check(failures, threw, "a leaderboard without a score array has no text form");
            return failures.ToString();
        }
    }
}
