#pragma once

// Brings up what every engine test process needs before the first test: the main thread's
// identity, the memory manager with the main thread's temporary allocator, the start-up list.
// Called once by the shared test main; tears down in reverse at exit.
void InitializeEngineFoundationForTests(int argc, char** argv);
void CleanupEngineFoundationForTests();
