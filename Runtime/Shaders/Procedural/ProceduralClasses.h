#pragma once

// The package, procedural material and procedural texture classes. No class list registers them
// (the player loads none); a process that wants them calls this before the class list runs, as
// the tests do.
void RegisterProceduralClassCallbacks();
