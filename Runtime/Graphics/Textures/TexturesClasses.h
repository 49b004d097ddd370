#pragma once

// Registers the classes of this library (the texture base, 2D, cube, 3D, render and camera
// textures) and, first, those of the libraries below it, for the processes that link it: before
// the class list runs. Once per process, however many libraries above call it.
void RegisterTexturesClasses();
