#pragma once
// Marks a function whose branches follow the engine's own tables rather than its input (a walk
// over every bucket of a hash table): coverage-guided fuzzing learns nothing from them, and in a
// fuzz build their instrumentation would run on every bucket of every input. Only the fuzz build
// (clang) instruments for coverage.
#if defined(__clang__)
#define ORLEN_NO_FUZZ_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define ORLEN_NO_FUZZ_COVERAGE
#endif
