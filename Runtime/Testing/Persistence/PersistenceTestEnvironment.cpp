/*
 * Brings the persistence level up at most once per process, behind a flag, and swaps the
 * persistent manager for a fresh one on request.
 */
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/Testing/Persistence/StoredSample.h"

namespace
{
bool gPersistenceUp = false;
}

void EnsurePersistenceTestEnvironment()
{
    if (gPersistenceUp)
        return;
    // Set before the steps below, so a nested call returns at once.
    gPersistenceUp = true;
    EnsureObjectModelTestEnvironment();
    RegisterStoredSampleClass();
    InitPersistentManager();
    AddTestEnvironmentTeardown(&CleanupPersistentManager);
}

void ResetPersistentManagerForTests()
{
    CleanupPersistentManager();
    InitPersistentManager();
}
