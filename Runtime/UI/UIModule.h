#pragma once

// The UI module of the engine's module list. Its three module callbacks do nothing: the module's
// real start-up is the Canvas class's (the registry and its hooks).
void RegisterUIModule();
