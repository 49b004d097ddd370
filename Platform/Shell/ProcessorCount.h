#pragma once

namespace plat
{
// The number of processors this process may run on (its affinity mask), queried once and cached. An override (tests, or the environment
// variable ORLEN_PROCESSOR_COUNT) replaces the queried value; 0 clears the override.
int GetProcessorCount();
void SetProcessorCountOverride(int count);
}

using plat::GetProcessorCount;
