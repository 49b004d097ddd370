#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed Resources class.

// Queues the unloading of unused assets and answers a managed AsyncOperation (made without running
// a constructor) that owns the operation's first reference; null when the scripting API has no
// AsyncOperation class, in which case nothing keeps the queued operation beyond the queue.
ScriptingObjectPtr Resources_CUSTOM_UnloadUnusedAssets();
