#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include <cstdio>
#include <cstdlib>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
// One entry per level; a fixed table, since the last teardown shuts the allocators down.
constexpr int kMaxTeardowns = 16;
void (*gTeardowns[kMaxTeardowns])() = {};
int gTeardownCount = 0;
bool gFoundationUp = false;

void TearDownFoundation()
{
    ExecuteCleanups();
    // The memory manager's shutdown frame step. Its ThreadCleanup is deliberately not called: the
    // test framework's static objects still release their blocks after this returns, and once the
    // manager has shut down such releases are ignored (leaked) by design.
    GetMemoryManager().FrameMaintenance(true);
}

void TearDownEveryLevel()
{
    while (gTeardownCount > 0)
        gTeardowns[--gTeardownCount]();
}
} // namespace

void EnsureFoundationTestEnvironment(int argc, char** argv)
{
    if (gFoundationUp)
        return;
    gFoundationUp = true;
    // The engine's start-up order. Each foundation service adds its call here.
    RecordMainThreadID();
    GetMemoryManager().ThreadInitialize(0);
    SetupCommandLine(argc, argv);
    ExecuteInitializations();
    AddTestEnvironmentTeardown(&TearDownFoundation);
    // Registered after the test framework's and the allocators' static objects exist, so the
    // levels go down before those objects are destroyed.
    std::atexit(&TearDownEveryLevel);
}

void AddTestEnvironmentTeardown(void (*teardown)())
{
    if (gTeardownCount == kMaxTeardowns)
    {
        std::fputs("Too many test environment levels\n", stderr);
        std::abort();
    }
    gTeardowns[gTeardownCount++] = teardown;
}
