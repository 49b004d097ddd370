#pragma once
#include <cstdint>

// Every seam a lower library declares for a higher one to fill enters this census when its
// definition is linked: the seam macros of InterfaceSlot.h register each slot, hook and test hook,
// and the registries a higher library adds to (the player loop's hooks, the collector's scan
// shortcuts, the static modules) register themselves once. The player's composition table names a
// row for every seam here but the test hooks, and its test checks the two against each other.
enum class SeamKind : uint8_t
{
    kInterface, // an interface object: Get<I>() / Set<I>(I*)
    kHook,      // a function or object pointer the layer above fills: Get<Name>() / Set<Name>(value)
    kTestHook,  // a replacement point for tests only: Get<Name>() / Set<Name>ForTesting(value)
    kRegistry,  // a table the layer above adds entries to (one composition row per entry)
};

struct SeamCensusEntry
{
    const char* name;
    const char* file; // the source that defines it
    SeamKind kind;
};

// Entries in registration (static construction) order; the census is constant-initialised, so a
// registration works from any static constructor.
int GetSeamCensusCount();
const SeamCensusEntry& GetSeamCensusEntry(int index);
const SeamCensusEntry* FindSeamCensusEntry(const char* name);
const char* GetSeamKindName(SeamKind kind);
// The library whose folder holds the entry's source (the declaring library), from the build's
// table of library folders; "" when none does.
const char* GetSeamLibrary(const SeamCensusEntry& entry);

// A static object of this type enters a seam in the census while static constructors run.
struct SeamCensusRegistration
{
    SeamCensusRegistration(const char* name, const char* file, SeamKind kind);
};
