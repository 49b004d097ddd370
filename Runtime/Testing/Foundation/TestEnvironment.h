#pragma once

// The engine a test, benchmark or fuzz process runs on comes up in levels, each brought up by the
// testing library of its layer: the foundation (here), the object model, persistence and scripting.
// A level's Ensure function brings up the level below it first, does its own part once per
// process, and queues its teardown; the levels tear down in reverse when the process exits.

// The main thread's identity, the memory manager with the main thread's temporary allocator, the
// command line, the start-up list. The arguments are kept by pointer: main's argv, or none.
void EnsureFoundationTestEnvironment(int argc = 0, char** argv = nullptr);

// For the levels above the foundation, once they are up: the teardown runs at exit, before the
// teardowns of the levels below.
void AddTestEnvironmentTeardown(void (*teardown)());
