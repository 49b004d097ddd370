#pragma once

// Registers the UI library's classes (canvas renderer, canvas, canvas group) over their stand-ins,
// the libraries below it first, and hands the engine's module list the UI module. Idempotent.
void RegisterUIClasses();
