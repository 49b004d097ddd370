#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include <cstddef>

// Zero-initialised static storage: every list is empty before any start-up code runs.
namespace
{
constinit CallbackListRegistry gCallbackListRegistry;
}

// The list numbers are part of the engine's contract; keep the layout in step with them.
static_assert(offsetof(CallbackListRegistry, afterCulling) / sizeof(CallbackArray<void (*)()>) == 23);
static_assert(offsetof(CallbackListRegistry, graphicsDeviceEvents) / sizeof(CallbackArray<void (*)()>) == 35);
static_assert(sizeof(CallbackListRegistry) == kCallbackListCount * sizeof(CallbackArray<void (*)()>));

CallbackListRegistry& GetCallbackListRegistry()
{
    return gCallbackListRegistry;
}
