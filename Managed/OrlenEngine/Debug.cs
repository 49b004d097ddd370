using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Script logging. Levels of Internal_Log: 0 log, 1 warning, 2 error.
    public sealed class Debug
    {
        // What Log and LogError print for a null message.
        const string kNullMessage = "Null";

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal static extern void Internal_Log(int level, string msg, Object obj);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal static extern void Internal_LogException(Exception exception, Object obj);

        public static void Log(object message) { Internal_Log(0, message != null ? message.ToString() : kNullMessage, null); }
        public static void Log(object message, Object context) { Internal_Log(0, message.ToString(), context); }

        public static void LogError(object message) { Internal_Log(2, message != null ? message.ToString() : kNullMessage, null); }
        public static void LogError(object message, Object context) { Internal_Log(2, message.ToString(), context); }

        public static void LogWarning(object message) { Internal_Log(1, message.ToString(), null); }
        public static void LogWarning(object message, Object context) { Internal_Log(1, message.ToString(), context); }

        public static void LogException(Exception exception) { Internal_LogException(exception, null); }
        public static void LogException(Exception exception, Object context) { Internal_LogException(exception, context); }
    }
}
