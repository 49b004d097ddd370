/*
 * Starts the app: it prepares the user defaults, hooks the terminate handler, records the system
 * version, hands the command line to the engine and gives control to the platform's main loop.
 * OrlenShellMain runs these steps in order and leaves the handler and the ShellState flags to
 * OrlenShellInit; the splash screen reads two of those flags later. Log text goes out through
 * plat::ForwardConsoleToSystemLog, either directly or by way of the sink given to the engine.
 */
#include "Classes/ShellMain.h"
#include <csignal>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <string>
#include <typeinfo>
#include "Classes/EngineEntryPoints.h"
#include "Classes/GameControllerInput.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/SystemLogConsole.h"
#include "Platform/Shell/UserDefaults.h"

namespace
{
std::terminate_handler g_KeptTerminateHandler = nullptr;

void WriteShellSystemLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteShellSystemLogLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    plat::ForwardConsoleToSystemLog(3, format, args);
    va_end(args);
}

std::string CallStackSymbols()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; symbols != nullptr && i < count; ++i)
    {
        text += symbols[i];
        text += '\n';
    }
    // backtrace_symbols returns one allocated block, so a single free releases all the strings;
    // freeing null does nothing.
    std::free(symbols);
    return text;
}

// Runs as the terminate handler, so it must not return: after logging to stderr and the system log
// it calls the handler kept by OrlenShellInit, and aborts if that one comes back. Without a
// current exception, or with one not derived from std::exception, the name stays "unknown" and the
// reason empty.
void LogUncaughtShellException()
{
    std::string name = "unknown", reason;
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::exception& exception)
        {
            name = typeid(exception).name();
            reason = exception.what();
        }
        catch (...)
        {
        }
    }
    const std::string stack = CallStackSymbols();
    std::fprintf(stderr, "Uncaught exception: %s: %s\n%s", name.c_str(), reason.c_str(), stack.c_str());
    WriteShellSystemLogLine("Uncaught exception: %s: %s\n%s", name.c_str(), reason.c_str(), stack.c_str());
    if (g_KeptTerminateHandler != nullptr)
        g_KeptTerminateHandler();
    std::abort();
}

// The program's constant data: the shell reports where the statically linked modules begin.
const char kShellModuleMarker[] = "OrlenShellModules";
}

int OrlenSystemLogSink(int channel, const char* format, va_list args)
{
    return plat::ForwardConsoleToSystemLog(channel, format, args);
}

bool InstallSystemLogSinkUnlessFileOutput(FILE* output)
{
    std::fputc('\n', output);
    std::fflush(output);
    // ftell gives -1 on a pipe or terminal; an empty regular file stands at 1 after the newline,
    // so no sink is installed.
    if (std::ftell(output) >= 0)
        return false;
    OrlenSetLogSink(&OrlenSystemLogSink);
    return true;
}

void OrlenShellInit()
{
    // Call this once: a second call would keep LogUncaughtShellException as its own predecessor,
    // and it would call itself.
    g_KeptTerminateHandler = std::set_terminate(&LogUncaughtShellException);

    ShellState& state = GetShellState();
    state.systemAtLeast70 = plat::IsSystemVersionAtLeast("7.0");
    state.systemAtLeast80 = plat::IsSystemVersionAtLeast("8.0");
    state.systemAtLeast81 = plat::IsSystemVersionAtLeast("8.1");
    state.systemAtLeast90 = plat::IsSystemVersionAtLeast("9.0");

    OrlenLoadGameControllerFramework();
}

int OrlenShellMain(int argc, char** argv)
{
    // The platform's own preparation: where the user defaults live and the preferred languages.
    if (const char* library = OrlenLibraryPath())
        plat::GetStandardUserDefaults().SetFilePath(plat::UserDefaults::DefaultFilePath(std::string(library) + "/Orlen"));
    plat::SeedPreferredLanguages();
    plat::Application::RegisterDelegateClass("OrlenAppController", [] { return std::make_unique<OrlenAppController>(); });

    OrlenShellInit();
    OrlenPassCommandLine(argc, argv);
    WriteShellSystemLogLine("-> registered mono modules %p\n", static_cast<const void*>(kShellModuleMarker));
    GetShellState().gyroscopeFeature = false;
    // With SIGPIPE ignored, writing to a closed pipe or socket fails with EPIPE instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    plat::ApplicationMain(argc, argv, OrlenAppControllerClassName());
    return 0;
}
