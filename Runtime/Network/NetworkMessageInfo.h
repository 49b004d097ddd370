#pragma once
#include <cstdint>
#include "Runtime/Network/NetworkViewID.h"

// What a script learns of an arriving state or call: when it was sent (seconds, -1 unknown),
// who sent it (player ID, -1 unknown) and the view it concerns.
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};
