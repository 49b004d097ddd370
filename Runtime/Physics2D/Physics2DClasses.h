#pragma once

// Registers the 2-D physics library's classes (the 2-D settings) and hands the 2-D physics module
// to the module list, before the class list runs; once.
void RegisterPhysics2DClasses();
