#include "Runtime/Core/Foundation/Utilities/TicksToNanoseconds.h"
#include "Platform/Shell/MonotonicClock.h"

uint64_t TicksToNanoseconds(uint64_t ticks)
{
    // Thread-safe static initialisation: racing first calls agree on the same values.
    static const plat::MonotonicTimeBase timeBase = plat::GetMonotonicTimeBase();
    if (timeBase.denominator == 0)
        return 0;
    // 128-bit product: hours of ticks times a large numerator would overflow 64 bits.
    const unsigned __int128 product = static_cast<unsigned __int128>(ticks) * timeBase.numerator;
    return static_cast<uint64_t>(product / timeBase.denominator);
}
