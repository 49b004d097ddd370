#pragma once

// Delivers the engine's log entries to the scripts' log handlers (OrlenEngine.Application's
// CallLogCallback, which calls the main-thread handler and then the any-thread one). Installed
// once the runtime runs and the engine assembly is open; main-thread entries only.
void InstallManagedLogCallback();
void RemoveManagedLogCallback();
