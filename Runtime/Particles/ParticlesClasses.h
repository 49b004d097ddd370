#pragma once

// The particle classes (the system and its renderer) and the particle module, in place of their
// stand-ins; the lighting and the layers below it first.
void RegisterParticlesClasses();
