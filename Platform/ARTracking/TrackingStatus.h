#pragma once
#include <cstdint>

namespace ark
{
// A target's tracking status, as the kit reports it each frame and the managed trackables keep it.
// Detected is the first frame a target is found in, tracked every following one.
enum class TrackingStatus : int32_t
{
    NotFound = -1,
    Unknown = 0,
    Undefined = 1,
    Detected = 2,
    Tracked = 3,
    ExtendedTracked = 4,
};

inline bool IsFound(TrackingStatus status)
{
    return status == TrackingStatus::Detected || status == TrackingStatus::Tracked ||
           status == TrackingStatus::ExtendedTracked;
}
} // namespace ark
