#pragma once

// Registers the classes of this library (the renderer base, the mesh filter and the mesh renderer) and, first, those of the libraries below
// it, for the processes that link it: before the class list runs. Once per process, however many
// libraries above call it.
void RegisterRenderersClasses();
