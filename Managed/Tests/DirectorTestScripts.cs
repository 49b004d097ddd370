// Script playables for the director's tests: each writes what the engine calls into one log.
using OrlenEngine.Experimental.Director;

namespace OrlenTests
{
    public static class DirectorLog
    {
        static string s_Text = "";
        public static void Add(string entry) { s_Text += (s_Text.Length == 0 ? "" : "|") + entry; }
        public static string Take() { string text = s_Text; s_Text = ""; return text; }
    }

    public class LoggingPlayable : Playable
    {
        void PrepareFrame(FrameData info) { DirectorLog.Add("PrepareFrame " + info.updateId + " " + info.time); }
        void ProcessFrame(FrameData info, object userData)
        {
            DirectorLog.Add("ProcessFrame " + info.updateId + " " + (userData == null ? "null" : userData.ToString()));
        }
        void OnSetTime(float time) { DirectorLog.Add("OnSetTime " + time); }
        void OnSetPlayState(int state) { DirectorLog.Add("OnSetPlayState " + state); }
    }

    // Its methods come from its parent, below the engine's Playable.
    public class DerivedLoggingPlayable : LoggingPlayable
    {
    }

    public class TimeOnlyPlayable : Playable
    {
        void OnSetTime(float time) { DirectorLog.Add("TimeOnly " + time); }
    }

    public class SilentPlayable : Playable
    {
    }
}
