#pragma once

// The unload pass's managed side (IUnloadScripting) over the scripting backend: the engine objects
// the managed heap keeps alive are the wrappers its reachability pass reaches, filtered on the
// managed class bound to the class ID the collector names (through IComponentScripting; with none
// installed no managed class is bound and nothing managed keeps an object alive). The runtime
// installs it once it runs and removes it before it shuts down. Main thread only.
void InstallManagedUnloadScripting();
void RemoveManagedUnloadScripting();
