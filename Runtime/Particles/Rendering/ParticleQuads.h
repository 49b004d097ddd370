#pragma once
#include <cstdint>
#include "Runtime/Particles/Rendering/ParticleRenderParams.h"

class ParticleStorage;
struct ParticleRenderData;

// Four vertices for each particle of [first, first + count), written one particle after the other
// from destination, for the quad modes 0 to 3 (any other mode is drawn as mode 0).
void WriteQuads(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                ParticleQuadVertex* destination, uint64_t first, uint64_t count, int mode);
