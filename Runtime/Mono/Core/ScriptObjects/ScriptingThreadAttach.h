#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// Attaching foreign threads (callbacks of platform services) to the managed runtime with a use
// count per thread, so that nested callbacks on one thread attach once and detach once. The table
// holds four threads at a time; it is guarded by its own lock and may be used from any thread.

// The calling thread's managed thread (attached on first use); null when four other threads hold
// the table.
ScriptingThreadPtr AttachScriptingThreadCounted(ScriptingDomainPtr domain);
// Counts one use down and detaches the thread at zero; false when the thread holds no entry.
bool DetachScriptingThreadCounted();
