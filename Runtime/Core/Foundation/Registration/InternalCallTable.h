#pragma once
#include <cstddef>

// The internal calls of the build, as the generated registration stubs record them: one managed
// method name ("OrlenEngine.Class::Method") per native function. The scripting layer hands the
// table to the managed runtime before it starts. Registration runs on the main thread at start-up.

// The name is kept by pointer: it must outlive the table (the stubs pass string literals).
void RegisterInternalCall(const char* name, const void* function);

// The native function registered under that exact name, or null.
const void* FindInternalCall(const char* name);
size_t GetInternalCallCount();
// In registration order; null past the end.
const char* GetInternalCallName(size_t index);
const void* GetInternalCallFunction(size_t index);
void ClearInternalCalls();
