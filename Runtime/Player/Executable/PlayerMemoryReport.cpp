#include "Runtime/Player/Executable/PlayerMemoryReport.h"
#include "Platform/Shell/ProcessMemory.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

PlayerMemoryReading SettleAndReadPlayerMemory()
{
    // What only the collector still keeps, and the native records its finalizers own, go first:
    // a run that made more garbage must not look as if it held more.
    if (IsScriptingRuntimeRunning())
        FinalizeUnreachableScriptingObjects();
    PlayerMemoryReading reading;
    const ScriptingHeapSize managed = GetScriptingHeapSize();
    reading.managedHeapBytes = uint64_t(managed.heapBytes);
    reading.managedUsedBytes = uint64_t(managed.usedBytes);
    reading.engineInUseBytes = GetMemoryManager().GetTotalAllocatedMemorySize();
    // Last: the readings above allocate nothing the C heap would count against the run.
    const plat::ProcessMemory process = plat::ReadProcessMemory();
    reading.peakResidentBytes = process.peakResidentBytes;
    reading.residentBytes = process.residentBytes;
    reading.heapInUseBytes = process.heapInUseBytes;
    return reading;
}

void PrintPlayerMemoryReport()
{
    const PlayerMemoryReading reading = SettleAndReadPlayerMemory();
    PrintfConsole(ORLEN_PLAYER_MEMORY_REPORT_FORMAT(PRIu64) "\n", reading.peakResidentBytes, reading.residentBytes, reading.heapInUseBytes,
                  reading.engineInUseBytes, reading.managedHeapBytes, reading.managedUsedBytes);
}
