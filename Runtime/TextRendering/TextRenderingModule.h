#pragma once
// The statically linked text module: it publishes the engine's text interface, expires cached
// layouts at each frame start and drops them when a scene loaded or the device's resources went.

// The module list's registration: initialise, the (empty) per-module step and cleanup.
void RegisterTextRenderingModule();
void InitializeTextRenderingModule();
void CleanupTextRenderingModule();
