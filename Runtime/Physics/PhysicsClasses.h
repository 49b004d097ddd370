#pragma once

// Registers the physics library's classes (the physics manager) before the class list runs; once.
void RegisterPhysicsClasses();
