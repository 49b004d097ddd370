#pragma once

// The persistence level of the test environment (Runtime/Testing/Foundation/TestEnvironment.h):
// the object model level, then the sample stored class registered and a persistent manager,
// installed for the object model too.
void EnsurePersistenceTestEnvironment();

// Replaces the persistent manager with an empty one; the read manager and its thread go with the
// old one. For tests that must neither see nor leave the files and IDs of other tests.
void ResetPersistentManagerForTests();
