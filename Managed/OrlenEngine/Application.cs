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

        // The platform opens http, https and mailto URLs in the desktop's own program.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenURL(string url);

        // Nothing in this assembly sets them: they stay null unless set from outside the class.
#pragma warning disable 0649
        private static LogCallback mainThreadLogHandler;
        private static LogCallback anyThreadLogHandler;
#pragma warning restore 0649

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
