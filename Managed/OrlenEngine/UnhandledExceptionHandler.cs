using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Unhandled managed exceptions. The engine calls RegisterUECatcher by name once, right after it
    // has opened the managed assemblies.
    internal sealed class UnhandledExceptionHandler
    {
        const string kOuterTitle = "Unhandled Exception: ";
        const string kInnerTitle = "Inner Exception: ";

        static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        // Runs on the thread whose exception went unhandled; the native side stops the process when
        // that is the main thread.
        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception e = args.ExceptionObject as Exception;
            if (e != null)
                PrintException(kOuterTitle, e);
            NativeUnhandledExceptionHandler();
        }

        // One error line for the exception and one for each inner exception, innermost last.
        static void PrintException(string title, Exception e)
        {
            Debug.LogError(title + e.ToString());
            if (e.InnerException != null)
                PrintException(kInnerTitle, e.InnerException);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void NativeUnhandledExceptionHandler();
    }
}
