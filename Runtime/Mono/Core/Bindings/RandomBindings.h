#pragma once

// The internal calls of the managed Random: one xorshift128 step of the process-wide state each.
// Main thread only: the state is not guarded.

// min * f + max * (1 - f) for the step's f in [0, 1]: both bounds are reached, in either order.
float Random_CUSTOM_Range(float min, float max);
// The step's f in [0, 1].
float Random_Get_Custom_PropValue();
