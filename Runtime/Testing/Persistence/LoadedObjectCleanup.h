#pragma once

// Destroys every object a load left in memory: objects read from files have positive instance
// IDs, the process's own negative ones. Destroying one can take others with it (a game object
// its components), so each ID is looked up again before it is destroyed.
void DestroyObjectsReadFromFiles();
