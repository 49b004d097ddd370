#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

// The engine's start-up order: main thread identity, the memory manager with the main thread's
// temporary allocator, the command line, the start-up list. Each foundation service adds its call here.
void InitializeEngineFoundationForTests(int argc, char** argv)
{
    RecordMainThreadID();
    GetMemoryManager().ThreadInitialize(0);
    SetupCommandLine(argc, argv);
    ExecuteInitializations();
}

void CleanupEngineFoundationForTests()
{
    ExecuteCleanups();
    // The memory manager's shutdown frame step. Its ThreadCleanup is deliberately not called: the
    // test framework's static objects still release their blocks after this returns, and once the
    // manager has shut down such releases are ignored (leaked) by design.
    GetMemoryManager().FrameMaintenance(true);
}
