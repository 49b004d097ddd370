#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ClampStored.h"

void CollisionModule::CheckConsistency()
{
    dampen = ClampStored(dampen, 0.0f, 1.0f);
    bounce = ClampStored(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampStored(energyLossOnCollision, 0.0f, 1.0f);
    if (!(particleRadius >= 0.01f))
        particleRadius = 0.01f;
}
