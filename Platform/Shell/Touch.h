#pragma once
#include <cstdint>
#include <vector>

namespace plat
{
// One finger on a view, as the platform reports it: locations in the view's points with y
// downwards, the phase in the platform's numbering. The same finger keeps its identifier from
// began to ended or cancelled.
struct Touch
{
    enum Phase : int32_t
    {
        kBegan = 0,
        kMoved = 1,
        kStationary = 2,
        kEnded = 3,
        kCancelled = 4,
    };
    uintptr_t identifier = 0;
    Phase phase = kBegan;
    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    int tapCount = 1;
    double timestamp = 0.0; // seconds of the monotonic clock
};
using TouchList = std::vector<Touch>;
}
