/*
 * Holds the one constant-initialised hook table, usable even by dynamic initialisers.
 */
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
constinit PlayerLoopHooks gPlayerLoopHooks;
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return gPlayerLoopHooks;
}
