/*
 * Both calls advance one shared generator state, so a call to either changes what the other
 * returns next.
 */
#include "Runtime/Mono/Core/Bindings/RandomBindings.h"
#include "Runtime/Core/Foundation/Math/Random.h"

float Random_CUSTOM_Range(float min, float max)
{
    const float f = RandomBitsToFloat01(RandomStepUInt32(GetGlobalRandomState()));
    // The weight f belongs to min: bounds 2 and 10 with f = 0.25 give 0.5 + 7.5 = 8.
    return min * f + max * (1.0f - f);
}

float Random_Get_Custom_PropValue()
{
    return RandomBitsToFloat01(RandomStepUInt32(GetGlobalRandomState()));
}
