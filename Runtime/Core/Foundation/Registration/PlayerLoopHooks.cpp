#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"

namespace
{
constinit PlayerLoopHooks gPlayerLoopHooks;
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return gPlayerLoopHooks;
}
