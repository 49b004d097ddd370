// Scripts of the Game Center tests: each operation notes what its callback heard in one log line;
// GameCenterTests drives them, runs the kit's completions and the frames, and reads the log.
using System;
using System.Text;
using OrlenEngine;
using OrlenEngine.SocialPlatforms;
using OrlenEngine.SocialPlatforms.GameCenter;

namespace OrlenTests.Social
{
    public static class GameCenterScript
    {
        static readonly GameCenterPlatform s_Platform = new GameCenterPlatform();
        static readonly StringBuilder s_Log = new StringBuilder();
        static Leaderboard s_Board;

        static void Note(string line) { s_Log.Append(line).Append('\n'); }

        static string ImageText(Texture2D image) { return image != null ? image.width + "x" + image.height : "none"; }

        static string[] Ids(string ids) { return ids.Length == 0 ? new string[0] : ids.Split(','); }

        public static string TakeLog()
        {
            string text = s_Log.ToString();
            s_Log.Length = 0;
            return text;
        }

        public static void Authenticate() { s_Platform.Authenticate(s_Platform.localUser, ok => Note("authenticate " + ok)); }

        public static string LocalUserText()
        {
            LocalUser user = s_Platform.localUser;
            return user.userName + "|" + user.id + "|" + user.authenticated + "|" + user.underage + "|" + ImageText(user.image);
        }

        public static void LoadFriends()
        {
            s_Platform.LoadFriends(s_Platform.localUser, ok => {
                var text = new StringBuilder("friends " + ok);
                foreach (UserProfile friend in s_Platform.localUser.friends)
                    text.Append(' ').Append(friend.userName).Append('/').Append(friend.id).Append('/').Append(friend.isFriend).Append('/')
                        .Append(ImageText(friend.image));
                Note(text.ToString());
            });
        }

        public static void LoadUsers(string ids)
        {
            s_Platform.LoadUsers(Ids(ids), users => {
                var text = new StringBuilder("users " + users.Length);
                foreach (UserProfile user in users)
                    text.Append(' ').Append(user.userName).Append('/').Append(ImageText(user.image));
                Note(text.ToString());
            });
        }

        public static void ReportScore(long value, string board) { s_Platform.ReportScore(value, board, ok => Note("score " + ok)); }

        public static void ReportProgress(string id, double percent) { s_Platform.ReportProgress(id, percent, ok => Note("progress " + ok)); }

        public static void ShowBanner(bool show) { GameCenterPlatform.ShowDefaultAchievementBanner(show); }

        public static void ResetAll() { GameCenterPlatform.ResetAllAchievements(ok => Note("reset " + ok)); }

        public static void LoadAchievements()
        {
            s_Platform.LoadAchievements(achievements => {
                var text = new StringBuilder("achievements " + achievements.Length);
                foreach (Achievement achievement in achievements)
                    text.Append(' ').Append(achievement.id).Append('/').Append(achievement.percentCompleted).Append('/').Append(achievement.completed)
                        .Append('/').Append(achievement.lastReportedDate.ToString("yyyy-MM-dd"));
                Note(text.ToString());
            });
        }

        public static void LoadDescriptions()
        {
            s_Platform.LoadAchievementDescriptions(descriptions => {
                var text = new StringBuilder("descriptions " + descriptions.Length);
                foreach (AchievementDescription description in descriptions)
                    text.Append(' ').Append(description.id).Append('/').Append(description.title).Append('/').Append(description.points).Append('/')
                        .Append(ImageText(description.image));
                Note(text.ToString());
            });
        }

        static string ScoreText(Score score)
        {
            return score.leaderboardID + "/" + score.value + "/" + score.userID + "/" + score.rank + "/" + score.formattedValue + "/" +
                   score.date.ToString("yyyy-MM-dd");
        }

        public static void LoadTopScores(string category)
        {
            s_Platform.LoadScores(category, scores => {
                var text = new StringBuilder("top " + scores.Length);
                foreach (Score score in scores)
                    text.Append(' ').Append(ScoreText(score));
                Note(text.ToString());
            });
        }

        public static void LoadBoard(string category, string users, int from, int count)
        {
            s_Board = s_Platform.CreateLeaderboard();
            s_Board.id = category;
            s_Board.range = new OrlenEngine.SocialPlatforms.Range(from, count);
            s_Board.SetUserFilter(Ids(users));
            s_Platform.LoadScores(s_Board, ok => Note("board " + ok));
        }

        public static bool BoardLoading() { return s_Platform.GetLoading(s_Board); }

        public static bool NeverLoadedBoardLoading() { return s_Platform.GetLoading(new Leaderboard()); }

        public static string BoardText()
        {
            var text = new StringBuilder(s_Board.title + " max " + s_Board.maxRange + " local " + ScoreText(s_Board.localUserScore));
            foreach (Score score in s_Board.scores)
                text.Append(' ').Append(ScoreText(score));
            return text.ToString();
        }

        public static void ShowAchievements() { s_Platform.ShowAchievementsUI(); }

        public static void ShowBoard(string id) { GameCenterPlatform.ShowLeaderboardUI(id, TimeScope.Week); }
    }
}
