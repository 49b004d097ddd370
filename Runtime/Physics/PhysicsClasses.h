#pragma once

// Registers the physics library's classes (the physics manager and the colliders) and hands the
// physics module to the module list, before the class list runs; once.
void RegisterPhysicsClasses();
