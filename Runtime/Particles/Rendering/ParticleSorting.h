#pragma once
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

class ParticleStorage;
struct ParticleRenderData;

// Reorders the particles (and their render data, when given) for the sort mode: by the distance to
// the plane of M's third row, most negative first (1); youngest first (2); oldest first (3). Keys
// compare as raw 32-bit patterns, larger first; equal keys keep no particular order.
void SortParticles(const Matrix4x4f& m, ParticleStorage& storage, int mode, ParticleRenderData* data);
