#pragma once

// The loading layer's scripting hook (ILoadingScriptingDomain) over the scripting backend: the
// preload thread attaches to the runtime's domain for its whole life, so that script behaviours
// read there get their instances and fields. The runtime installs it once it runs and removes it
// before it shuts down. Main thread only.
void InstallPreloadThreadScripting();
void RemovePreloadThreadScripting();
