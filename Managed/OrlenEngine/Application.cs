using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    }

    public sealed class Application
    {
        public delegate void LogCallback(string condition, string stackTrace, LogType type);

        // Nothing in this assembly sets them: they stay null unless set from outside the class.
#pragma warning disable 0649
        private static LogCallback mainThreadLogHandler;
        private static LogCallback anyThreadLogHandler;
#pragma warning restore 0649

        // Stops the player after the current frame.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void Quit();

        public static extern int loadedLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // The level is loaded during the next frame.
        public static void LoadLevel(int index) { LoadLevelAsync(null, index, false, true); }
        public static void LoadLevel(string name) { LoadLevelAsync(name, -1, false, true); }

        // Null when there is no such level.
        public static AsyncOperation LoadLevelAsync(int index) { return LoadLevelAsync(null, index, false, false); }
        public static AsyncOperation LoadLevelAsync(string levelName) { return LoadLevelAsync(levelName, -1, false, false); }
        public static AsyncOperation LoadLevelAdditiveAsync(int index) { return LoadLevelAsync(null, index, true, false); }
        public static AsyncOperation LoadLevelAdditiveAsync(string levelName) { return LoadLevelAsync(levelName, -1, true, false); }

        // By name the index is -1; by index the name is null.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal static extern AsyncOperation LoadLevelAsync(string monoLevelName, int index, bool additive, bool mustCompleteNextFrame);

        public static extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern bool isEditor
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern int platform
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static bool isMobilePlatform
        {
            get
            {
                switch (platform)
                {
                    case 8:
                    case 11:
                    case 21:
                    case 22:
                    case 23:
                    case 26:
                    case 30:
                        return true;
                    default:
                        return false;
                }
            }
        }

        public static extern bool runInBackground
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public static extern string dataPath
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern string orlenVersion
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // The platform opens http, https and mailto URLs in the desktop's own program.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void OpenURL(string url);

        public static extern int systemLanguage
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // Called by the engine for every log entry; on the main thread `invokedOnMainThread` is true.
        private static void CallLogCallback(string logString, string stackTrace, LogType type, bool invokedOnMainThread)
        {
            if (invokedOnMainThread)
            {
                LogCallback handler = mainThreadLogHandler;
                if (handler != null)
                    handler(logString, stackTrace, type);
            }
            LogCallback threadedHandler = anyThreadLogHandler;
            if (threadedHandler != null)
                threadedHandler(logString, stackTrace, type);
        }
    }
}
