/*
 * Holds the stored cycle length, start delay and speed to their ranges, changing the fields in
 * place.
 */
#include "Runtime/Particles/ParticleSystemRecords.h"
#include <cmath>
#include "Runtime/Particles/Modules/ClampStored.h"

void ParticleSystemSettings::CheckConsistency()
{
    lengthInSec = ClampStored(lengthInSec, 0.1f, 100000.0f);
    startDelay = ClampStored(startDelay, 0.0f, INFINITY);
    speed = ClampStored(speed, 0.0f, INFINITY);
}
