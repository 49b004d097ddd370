using System;

namespace OrlenEngine
{
    // Unhandled managed exceptions. The engine calls RegisterUECatcher by name once, right after it
    // has opened the managed assemblies.
    internal sealed class UnhandledExceptionHandler
    {
        static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        // Logging the exception and stopping the main thread arrive with the managed Debug entry and
        // the handler's internal call.
        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            GC.KeepAlive(args.ExceptionObject);
        }
    }
}
