#pragma once

// The object model level of the test environment (Runtime/Testing/Foundation/TestEnvironment.h):
// the foundation, then the engine's class list registered (with placeholders for the classes of
// libraries above whose real classes the caller has not registered) with its derived-from matrix, the
// manager slots resolved, the class state of game objects and behaviours (the active lists, the
// behaviour managers), and the first two run-time objects of the process made and destroyed.
void EnsureObjectModelTestEnvironment();

// The instance IDs of those first two run-time objects.
int FirstRuntimeInstanceIDOfProcess();
int SecondRuntimeInstanceIDOfProcess();
