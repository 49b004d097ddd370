#pragma once

// Registers the classes of this library (the camera, the graphics and quality settings and the
// skybox component) and, first, those of the libraries below it, for the processes that link it:
// before the class list runs. Once per process, however many libraries above call it.
void RegisterCamerasClasses();
