#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/Modules/ClampStored.h"

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampStored(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* limit : {&x, &y, &z, &magnitude})
    {
        limit->scalar = limit->scalar > 0.0f ? limit->scalar : 0.0f;
        limit->BuildPolynomials();
    }
}
