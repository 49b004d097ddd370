#pragma once
#include <cstdint>

namespace plat
{
// What this process holds of the machine's memory now, as the system and the C heap count it.
struct ProcessMemory
{
    uint64_t peakResidentBytes = 0; // the most it has had resident since it started
    uint64_t residentBytes = 0;
    // The C heap's blocks in use: those of its arenas and those it mapped for itself; what it keeps
    // freed for reuse is not counted (HeapPolicy.h), nor memory mapped by anything else.
    uint64_t heapInUseBytes = 0;
};

// Read from the kernel's status of this process and the C library's heap statistics; a figure
// whose source cannot be read is 0. Costs a file read and a walk of the heap's arenas.
ProcessMemory ReadProcessMemory();
}
