using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace OrlenEngine
{
    // Turns managed call stacks and exception chains into the text the console shows under a
    // message, one line per frame: "Namespace.Class:Method(ParamType, ParamType) (at file:line)".
    // The engine calls these by name from native code.
    public static class StackTraceUtility
    {
        // Frames of this class carry no location: it is the engine's coroutine plumbing.
        const string kLocationlessClass = "SetupCoroutine";
        const string kLocationlessNamespace = "OrlenEngine";

        const string kLocationOpen = " (at ";
        const string kLocationClose = ")";
        const string kNewLine = "\n";

        // Runtime frame lines: "at Namespace.Class.Method (Type name) [0x00012] in file:line".
        const string kDroppedLinePrefix = "--- End of ";
        const string kStopPrefix = "OrlenEngine.SetupCoroutine:";
        const string kWrapperNative = "(wrapper managed-to-native)";
        const string kWrapperInvoke = "(wrapper runtime-invoke)";
        const string kWrapperDelegate = "(wrapper delegate-invoke)";
        const string kEnclosedOpen = "[";
        const string kEnclosedClose = "]";
        const string kFramePrefix = "at ";
        const string kOffsetMarker = "[0x";
        const string kUnknownFile = "  in <filename unknown>:0";
        // What is left of " [0x..] in " once the offset is gone: becomes the location opener.
        const string kFileToken = "  in ";

        const string kHeadingSeparator = ": ";
        const string kRethrowHeading = "Rethrow as ";

        static readonly string[] s_SystemFramePrefixes =
        {
            "OrlenEngine.Debug:",
            "OrlenEngine.Logger:",
            "OrlenEngine.DebugLogHandler:",
            "OrlenEngine.StackTraceUtility:",
            "System.",
            "Mono.",
        };

        internal static string projectFolder = "";

        static void SetProjectFolder(string folder)
        {
            projectFolder = folder;
        }

        public static string ExtractStackTrace()
        {
            StackTrace trace = new StackTrace(1, true);
            return FormatStackTrace(trace);
        }

        static bool IsSystemFrameLine(object line)
        {
            string text = (string)line;
            foreach (string prefix in s_SystemFramePrefixes)
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            return false;
        }

        public static string ExtractStringFromException(object exception)
        {
            string message = "";
            string stackTrace = "";
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + kNewLine + stackTrace;
        }

        static void ExtractStringFromExceptionInternal(object exceptiono, out string message, out string stackTrace)
        {
            if (exceptiono == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            Exception exception = exceptiono as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");

            StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string traceText = "";
            while (exception != null)
            {
                if (String.IsNullOrEmpty(traceText))
                    traceText = exception.StackTrace;
                else
                    traceText = exception.StackTrace + kNewLine + traceText;

                string heading = exception.GetType().Name;
                string exceptionMessage = exception.Message ?? "";
                if (exceptionMessage.Trim().Length != 0)
                    heading = heading + kHeadingSeparator + exceptionMessage;
                message = heading;
                if (exception.InnerException != null)
                    traceText = kRethrowHeading + heading + kNewLine + traceText;
                exception = exception.InnerException;
            }
            builder.Append(traceText + kNewLine);
            StackTrace trace = new StackTrace(1, true);
            builder.Append(FormatStackTrace(trace));
            stackTrace = builder.ToString();
        }

        static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith(kDroppedLinePrefix, StringComparison.Ordinal))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kStopPrefix, StringComparison.Ordinal))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemFrameLine(line))
                {
                    if (IsSystemFrameLine(lines[i + 1]))
                        continue;
                    int cut = line.IndexOf(kLocationOpen, StringComparison.Ordinal);
                    if (cut != -1)
                        line = line.Substring(0, cut);
                }
                if (line.IndexOf(kWrapperNative, StringComparison.Ordinal) != -1)
                    continue;
                if (line.IndexOf(kWrapperInvoke, StringComparison.Ordinal) != -1)
                    continue;
                if (line.IndexOf(kWrapperDelegate, StringComparison.Ordinal) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kEnclosedOpen, StringComparison.Ordinal) &&
                    line.EndsWith(kEnclosedClose, StringComparison.Ordinal))
                    continue;
                if (line.StartsWith(kFramePrefix, StringComparison.Ordinal))
                    line = line.Remove(0, 3);

                int offset = line.IndexOf(kOffsetMarker, StringComparison.Ordinal);
                int offsetEnd = -1;
                if (offset != -1)
                    offsetEnd = line.IndexOf(kEnclosedClose, offset, StringComparison.Ordinal);
                if (offset != -1 && offsetEnd > offset)
                    line = line.Remove(offset, offsetEnd - offset + 1);

                line = line.Replace(kUnknownFile, "");
                line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');

                int file = line.LastIndexOf(kFileToken, StringComparison.Ordinal);
                if (file != -1)
                {
                    line = line.Remove(file, 5);
                    line = line.Insert(file, kLocationOpen);
                    line = line.Insert(line.Length, kLocationClose);
                }
                builder.Append(line + kNewLine);
            }
            return builder.ToString();
        }

        static string FormatStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; i++)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;

                string nameSpace = type.Namespace;
                if (!String.IsNullOrEmpty(nameSpace))
                {
                    builder.Append(nameSpace);
                    builder.Append(".");
                }
                builder.Append(type.Name);
                builder.Append(":");
                builder.Append(method.Name);
                builder.Append("(");
                ParameterInfo[] parameters = method.GetParameters();
                for (int j = 0; j < parameters.Length; j++)
                {
                    if (j != 0)
                        builder.Append(", ");
                    builder.Append(parameters[j].ParameterType.Name);
                }
                builder.Append(")");

                string fileName = frame.GetFileName();
                if (fileName != null)
                {
                    if (type.Name == kLocationlessClass && type.Namespace == kLocationlessNamespace)
                    {
                        builder.Append(kNewLine);
                        continue;
                    }
                    builder.Append(kLocationOpen);
                    if (fileName.StartsWith(projectFolder, StringComparison.Ordinal))
                        fileName = fileName.Substring(projectFolder.Length);
                    builder.Append(fileName);
                    builder.Append(":");
                    builder.Append(frame.GetFileLineNumber().ToString());
                    builder.Append(kLocationClose);
                }
                builder.Append(kNewLine);
            }
            return builder.ToString();
        }
    }
}
