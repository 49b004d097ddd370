// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine.SocialPlatforms.GameCenter
{
    using OrlenEngine.SocialPlatforms;

    // The social platform over Game Center. Every operation keeps the script's callback in its slot
    // and starts the work through an internal call; the engine answers later by calling the callback
    // entries below by name, which convert its records and call the stored callback.
    public class GameCenterPlatform
    {
        static Action<bool> s_AuthenticateCallback;
        static Action<bool> s_FriendsCallback;
        static Action<AchievementDescription[]> s_AchievementDescriptionLoaderCallback;
        static Action<Achievement[]> s_AchievementLoaderCallback;
        static Action<bool> s_ProgressCallback;
        static Action<bool> s_ScoreCallback;
        static Action<Score[]> s_ScoreLoaderCallback;
        static Action<bool> s_LeaderboardCallback;
        static Action<UserProfile[]> s_UsersCallback;
        static AchievementDescription[] s_adCache;
        static UserProfile[] s_friends;
        static UserProfile[] s_users;
        static Action<bool> s_ResetAchievements;
        static LocalUser m_LocalUser;
        static List<GcLeaderboard> m_GcBoards;

        static GameCenterPlatform()
        {
            s_AuthenticateCallback = null;
            s_FriendsCallback = null;
            s_AchievementDescriptionLoaderCallback = null;
            s_AchievementLoaderCallback = null;
            s_ProgressCallback = null;
            s_ScoreCallback = null;
            s_ScoreLoaderCallback = null;
            s_LeaderboardCallback = null;
            s_UsersCallback = null;
            s_adCache = new AchievementDescription[0];
            s_friends = new UserProfile[0];
            s_users = new UserProfile[0];
            s_ResetAchievements = null;
            m_GcBoards = new List<GcLeaderboard>();
        }

        public GameCenterPlatform()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_Authenticate();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern bool Internal_Authenticated();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern string Internal_UserName();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern string Internal_UserID();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern bool Internal_Underage();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern Texture2D Internal_UserImage();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_LoadFriends();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_LoadAchievementDescriptions();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_LoadAchievements();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_ReportProgress(string id, double progress);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_ReportScore(long score, string category);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_LoadScores(string category);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_ShowAchievementsUI();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_ShowLeaderboardUI();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_LoadUsers(string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_ResetAllAchievements();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_ShowDefaultAchievementBanner(bool value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] internal static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);

        public LocalUser localUser
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalUser();
                if (Internal_Authenticated() && m_LocalUser.id == UserProfile.DefaultID)
                    PopulateLocalUser();
                return m_LocalUser;
            }
        }

        public void Authenticate(LocalUser user, Action<bool> callback)
        {
            s_AuthenticateCallback = callback;
            Internal_Authenticate();
        }

        public void LoadFriends(LocalUser user, Action<bool> callback)
        {
            s_FriendsCallback = callback;
            Internal_LoadFriends();
        }

        public void LoadAchievementDescriptions(Action<AchievementDescription[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new AchievementDescription[0]);
                return;
            }
            s_AchievementDescriptionLoaderCallback = callback;
            Internal_LoadAchievementDescriptions();
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_ProgressCallback = callback;
            Internal_ReportProgress(id, progress);
        }

        public void LoadAchievements(Action<Achievement[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new Achievement[0]);
                return;
            }
            s_AchievementLoaderCallback = callback;
            Internal_LoadAchievements();
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_ScoreCallback = callback;
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string category, Action<Score[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new Score[0]);
                return;
            }
            s_ScoreLoaderCallback = callback;
            Internal_LoadScores(category);
        }

        public void LoadScores(object board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_LeaderboardCallback = callback;
            Leaderboard leaderboard = (Leaderboard)board;
            GcLeaderboard wrapper = new GcLeaderboard(leaderboard);
            m_GcBoards.Add(wrapper);
            if (leaderboard.GetUserFilter().Length > 0)
                wrapper.Internal_LoadScoresWithUsers(leaderboard.id, (int)leaderboard.timeScope, leaderboard.GetUserFilter());
            else
                wrapper.Internal_LoadScores(leaderboard.id, leaderboard.range.from, leaderboard.range.count, (int)leaderboard.userScope,
                                            (int)leaderboard.timeScope);
        }

        public bool GetLoading(object board)
        {
            if (!VerifyAuthentication())
                return false;
            foreach (GcLeaderboard wrapper in m_GcBoards)
            {
                if (wrapper.Contains((Leaderboard)board))
                    return wrapper.Loading();
            }
            return false;
        }

        public void LoadUsers(string[] userIds, Action<UserProfile[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new UserProfile[0]);
                return;
            }
            s_UsersCallback = callback;
            Internal_LoadUsers(userIds);
        }

        public void ShowAchievementsUI() { Internal_ShowAchievementsUI(); }
        public void ShowLeaderboardUI() { Internal_ShowLeaderboardUI(); }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            s_ResetAchievements = callback;
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementBanner(bool show) { Internal_ShowDefaultAchievementBanner(show); }

        public static void ShowLeaderboardUI(string leaderboardID, TimeScope timeScope)
        {
            Internal_ShowSpecificLeaderboardUI(leaderboardID, (int)timeScope);
        }

        public Leaderboard CreateLeaderboard() { return new Leaderboard(); }
        public Achievement CreateAchievement() { return new Achievement(); }

        bool VerifyAuthentication()
        {
            if (!localUser.authenticated)
            {
                Debug.Log("Not authenticated: the local user must authenticate before this operation.");
                return false;
            }
            return true;
        }

        static void PopulateLocalUser()
        {
            m_LocalUser.SetAuthenticated(Internal_Authenticated());
            m_LocalUser.SetUserName(Internal_UserName());
            m_LocalUser.SetUserID(Internal_UserID());
            m_LocalUser.SetUnderage(Internal_Underage());
            m_LocalUser.SetImage(Internal_UserImage());
        }

        // The engine's answers, called by name.

        static void AuthenticateCallbackWrapper(int result)
        {
            if (s_AuthenticateCallback == null)
                return;
            PopulateLocalUser();
            s_AuthenticateCallback(result == 1);
        }

        static void TriggerFriendsCallbackWrapper(int result) { FriendsCallbackWrapper(result); }

        static void FriendsCallbackWrapper(int result)
        {
            if (s_friends != null)
                m_LocalUser.SetFriends(s_friends);
            if (s_FriendsCallback != null)
                s_FriendsCallback(result == 1);
        }

        static void ClearFriends(int size) { SafeClearArray(ref s_friends, size); }
        static void SetFriends(GcUserProfileData data, int number) { data.AddToArray(ref s_friends, number); }
        static void SetFriendImage(Texture2D texture, int number) { SafeSetUserImage(ref s_friends, texture, number); }

        static void ClearUsers(int size) { SafeClearArray(ref s_users, size); }
        static void SetUser(GcUserProfileData data, int number) { data.AddToArray(ref s_users, number); }
        static void SetUserImage(Texture2D texture, int number) { SafeSetUserImage(ref s_users, texture, number); }

        static void TriggerUsersCallbackWrapper()
        {
            if (s_UsersCallback != null)
                s_UsersCallback(s_users);
        }

        static void ClearAchievementDescriptions(int size)
        {
            if (s_adCache == null || s_adCache.Length != size)
                s_adCache = new AchievementDescription[size];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            s_adCache[number] = data.ToAchievementDescription();
        }

        static void SetAchievementDescriptionImage(Texture2D texture, int number)
        {
            if (s_adCache.Length <= number || number < 0)
            {
                Debug.Log("Achievement description number " + number + " is invalid: its image is not set.");
                return;
            }
            s_adCache[number].SetImage(texture);
        }

        static void TriggerAchievementDescriptionCallback()
        {
            if (s_AchievementDescriptionLoaderCallback == null || s_adCache == null)
                return;
            if (s_adCache.Length == 0)
                Debug.Log("No achievement descriptions were returned.");
            s_AchievementDescriptionLoaderCallback(s_adCache);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            if (s_AchievementLoaderCallback == null)
                return;
            if (result.Length == 0)
                Debug.Log("No achievements were returned.");
            Achievement[] achievements = new Achievement[result.Length];
            for (int i = 0; i < result.Length; ++i)
                achievements[i] = result[i].ToAchievement();
            s_AchievementLoaderCallback(achievements);
        }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            if (s_ScoreLoaderCallback == null)
                return;
            Score[] scores = new Score[result.Length];
            for (int i = 0; i < result.Length; ++i)
                scores[i] = result[i].ToScore();
            s_ScoreLoaderCallback(scores);
        }

        static void ProgressCallbackWrapper(bool success)
        {
            if (s_ProgressCallback != null)
                s_ProgressCallback(success);
        }

        static void ScoreCallbackWrapper(bool success)
        {
            if (s_ScoreCallback != null)
                s_ScoreCallback(success);
        }

        static void LeaderboardCallbackWrapper(bool success)
        {
            if (s_LeaderboardCallback != null)
                s_LeaderboardCallback(success);
        }

        static void TriggerResetAchievementCallback(bool result)
        {
            if (s_ResetAchievements != null)
                s_ResetAchievements(result);
        }

        internal static void SafeClearArray(ref UserProfile[] array, int size)
        {
            if (array == null || array.Length != size)
                array = new UserProfile[size];
        }

        internal static void SafeSetUserImage(ref UserProfile[] array, Texture2D texture, int number)
        {
            if (array.Length <= number || number < 0)
            {
                Debug.Log("Invalid texture when setting a user image.");
                Debug.Log("User number " + number + " is out of range: the image is not set.");
                return;
            }
            array[number].SetImage(texture);
        }
    }

    // One leaderboard query of a script and its native request (the first field, the engine's).
    [StructLayout(LayoutKind.Sequential)]
    public class GcLeaderboard
    {
        IntPtr m_InternalLeaderboard;
        Leaderboard m_GenericLeaderboard;

        internal GcLeaderboard(Leaderboard board)
        {
            m_GenericLeaderboard = board;
        }

        ~GcLeaderboard()
        {
            Dispose();
        }

        internal bool Contains(Leaderboard board) { return m_GenericLeaderboard == board; }

        internal void SetScores(GcScoreData[] scoreDatas)
        {
            if (m_GenericLeaderboard == null)
                return;
            Score[] scores = new Score[scoreDatas.Length];
            for (int i = 0; i < scoreDatas.Length; ++i)
                scores[i] = scoreDatas[i].ToScore();
            m_GenericLeaderboard.SetScores(scores);
        }

        internal void SetLocalScore(GcScoreData scoreData)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetLocalUserScore(scoreData.ToScore());
        }

        internal void SetMaxRange(uint maxRange)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetMaxRange(maxRange);
        }

        internal void SetTitle(string title)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetTitle(title);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern void Internal_LoadScores(string category, int from, int count, int userScope, int timeScope);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern void Internal_LoadScoresWithUsers(string category, int timeScope, string[] userIDs);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern bool Loading();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern void Dispose();
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string m_Identifier;
        public double m_PercentCompleted;
        public int m_Completed;
        public int m_Hidden;
        public int m_LastReportedDate;

        public Achievement ToAchievement()
        {
            return new Achievement(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0, UnixDate.At(m_LastReportedDate));
        }
    }

    // Dates of the Game Center records: whole seconds from 1970-01-01 00:00:00.
    internal static class UnixDate
    {
        public static DateTime At(int seconds)
        {
            return new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(seconds);
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string m_Identifier;
        public string m_Title;
        public OrlenEngine.Texture m_Image;
        public string m_AchievedDescription;
        public string m_UnachievedDescription;
        public int m_Hidden;
        public int m_Points;

        public AchievementDescription ToAchievementDescription()
        {
            return new AchievementDescription(m_Identifier, m_Title, m_Image as Texture2D, m_AchievedDescription, m_UnachievedDescription, m_Hidden != 0,
                                              m_Points);
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public uint m_ValueLow;
        public int m_ValueHigh;
        public int m_Date;
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;

        // The 64-bit value from its halves, the low one unsigned.
        public Score ToScore()
        {
            long value = ((long)m_ValueHigh << 32) + (long)m_ValueLow;
            return new Score(m_Category, value, m_PlayerID, UnixDate.At(m_Date), m_FormattedValue, m_Rank);
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public OrlenEngine.Texture image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(userName, userID, isFriend == 1, UserState.Offline, image as Texture2D);
        }

        // Stores the profile at the index; an index outside the array is logged and stores nothing.
        public void AddToArray(ref UserProfile[] array, int number)
        {
            if (array.Length > number && number >= 0)
                array[number] = ToUserProfile();
            else
                Debug.Log("Index number " + number + " is out of range for a user array of " + array.Length + ".");
        }
    }
}
