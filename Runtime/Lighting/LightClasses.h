#pragma once

// Registers the lighting library's classes; every process that links the library calls it before
// the class list runs.
void RegisterLightClassCallbacks();
