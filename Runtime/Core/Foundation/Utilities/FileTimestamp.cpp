#include "Runtime/Core/Foundation/Utilities/FileTimestamp.h"

FileTimestamp FileTimestampFromSeconds(int64_t seconds)
{
    const uint64_t bits = static_cast<uint64_t>(seconds);
    FileTimestamp stamp;
    stamp.secondsLow = static_cast<uint32_t>(bits);
    stamp.secondsHigh = static_cast<uint16_t>(bits >> 32);
    stamp.reserved = 0;
    return stamp;
}
