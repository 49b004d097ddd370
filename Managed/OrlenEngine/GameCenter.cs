// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System.Runtime.InteropServices;

namespace OrlenEngine.SocialPlatforms.GameCenter
{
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
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public OrlenEngine.Texture image;
    }
}
