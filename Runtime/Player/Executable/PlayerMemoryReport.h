#pragma once
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

// What the player holds at the end of a run ("-memoryreport"), read after the same settle every
// time: a full managed collection whose finalizers have run, then the process's resident sizes,
// the C heap's blocks in use, the engine allocators' bytes in use and the managed heap. Tools
// that repeat an action N and 4N times compare these figures (the soak benchmark).
struct PlayerMemoryReading
{
    uint64_t peakResidentBytes = 0;
    uint64_t residentBytes = 0;
    uint64_t heapInUseBytes = 0;   // the C heap's blocks in use (ProcessMemory.h)
    uint64_t engineInUseBytes = 0; // MemoryManager::GetTotalAllocatedMemorySize
    uint64_t managedHeapBytes = 0;
    uint64_t managedUsedBytes = 0; // after the collection: what is reachable
};

// The report's one line, as printed and as read back.
#define ORLEN_PLAYER_MEMORY_REPORT_FORMAT(conversion)                                                                                  \
    "Memory held at the end: peak resident %" conversion " B, resident %" conversion " B, C heap in use %" conversion                  \
    " B, engine allocators in use %" conversion " B, managed heap %" conversion " B of which %" conversion " B in use"

// The settle, then the figures; main thread, at the end of the run (managed finalizers run here).
PlayerMemoryReading SettleAndReadPlayerMemory();
// The settle and the figures as the report's line on the console.
void PrintPlayerMemoryReport();

// The figures of a report line; false for any other line.
inline bool ReadPlayerMemoryReportLine(const char* line, PlayerMemoryReading& reading)
{
    return std::sscanf(line, ORLEN_PLAYER_MEMORY_REPORT_FORMAT(SCNu64), &reading.peakResidentBytes, &reading.residentBytes,
                       &reading.heapInUseBytes, &reading.engineInUseBytes, &reading.managedHeapBytes, &reading.managedUsedBytes) == 6;
}

// The figures of the first report line in a player's output; false when it has none.
inline bool FindPlayerMemoryReport(const std::string& output, PlayerMemoryReading& reading)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (ReadPlayerMemoryReportLine(line.c_str(), reading))
            return true;
    return false;
}
