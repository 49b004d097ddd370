#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

// The scripting level of the test environment (Runtime/Testing/Foundation/TestEnvironment.h): the
// persistence level, then the embedded runtime started as the app starts it (one argument, the
// empty string) over the folder of the test script assembly, the script manager's assemblies
// loaded by the process's script manager, a MonoManager awoken as after loading (the engine's
// scripting API OrlenEngine.dll first, then the test script assembly, the UI library and its test
// scripts), and
// HOME pointed at a temporary folder. Internal calls registered before this are installed as the
// runtime starts.
//
// The runtime stays up until the process exits, where the engine's shutdown of it runs (what
// scripts own natively is freed; Mono's own clean-up, which waits two seconds for threads that
// never report, does not). Threads that may call scripts start through the runtime's thread pair
// from then on, as in the player. Under ThreadSanitizer it runs too, with the runtime's own
// (uninstrumented) synchronisation suppressed by .ci/tsan.supp.
void EnsureScriptingTestEnvironment();

// Runs `body` on a new thread started as the engine starts threads that may call scripts, and
// waits for it to end.
void RunOnNewScriptingThread(const std::function<void()>& body);

// The opened test script assembly; null when the runtime did not start or the assembly did not open.
ScriptingImagePtr GetTestScriptImage();
// The UI library's test scripts, opened after the UI library itself.
ScriptingImagePtr GetUITestScriptImage();

// The resolution names ("OrlenEngine.Class::Method(Arguments)") of every internal call that the
// engine's scripting API declares, and the registered names of the engine's own calls (those of
// the OrlenEngine namespace, whichever library registered them).
std::vector<std::string> CollectEngineAssemblyInternalCalls();
std::vector<std::string> CollectRegisteredEngineInternalCalls();

// The absolute paths of the engine's scripting API and of the test script assembly.
std::string GetEngineAssemblyPathForTests();
std::string GetTestScriptAssemblyPath();
