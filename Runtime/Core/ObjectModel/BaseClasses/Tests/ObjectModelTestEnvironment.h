#pragma once

// The class registry is process-wide: the class list registers once per test process, before the
// first test, and every suite relies on that. Safe to call again.
void EnsureClassRegistryForTests();

// The instance IDs of the first two run-time objects this process created (taken by the test
// environment before any test runs).
int FirstRuntimeInstanceIDOfProcess();
int SecondRuntimeInstanceIDOfProcess();
