// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Runtime.InteropServices;

namespace OrlenEngine.SocialPlatforms.GameCenter
{
    using OrlenEngine.SocialPlatforms;

    // The records the Game Center layer fills; their platform calls come with the platform.
    public class GameCenterPlatform
    {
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
    }
}
