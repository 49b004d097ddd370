#pragma once

// Registers the classes of the libraries below the GUI module, then hands the engine's module list
// the immediate-mode GUI module. The module defines no engine classes of its own. Idempotent.
void RegisterIMGUIModuleLibrary();
