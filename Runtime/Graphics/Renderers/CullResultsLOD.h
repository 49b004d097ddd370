#pragma once
#include <cstdint>

class Camera;
struct CullResults;

// Fills results.lodData with one entry per LOD-manager slot (zeros where no manager lives) from
// the results' lodParameters, lets every manager drop its stale per-camera data, and points the
// culling parameters at the entries. `now` is seconds since start-up.
void ComputeCullResultsLODData(CullResults& results, const Camera* camera, float timeStep, double now);
