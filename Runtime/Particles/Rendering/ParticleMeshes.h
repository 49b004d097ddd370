#pragma once
#include <cstdint>
#include "Runtime/Particles/Rendering/ParticleRenderParams.h"

class ChannelBindingMap;
class ParticleStorage;
struct ChannelFormat;
struct ParticleRenderData;

// Draws every particle of the storage as a copy of one of the renderer's cached meshes (the pass's
// mesh lists), moved, turned and scaled by the particle and tinted by its colour, in chunks of the
// device's dynamic buffer with 16-bit indices. The layout holds what the pass's shader reads.
void RenderMeshParticles(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                         const ChannelBindingMap& channels);

// The vertex channels of a mesh-particle pass: normals when the shader reads normals or tangents,
// tangents when it reads tangents, the first textureSets coordinate sets, always vertex and colour.
uint32_t MeshParticleLayoutMask(uint32_t shaderChannels, int textureSets);
// Which of meshCount meshes a particle is drawn with, for the particle's random value r in [0, 1]
// (from its seed, so the same every frame): the first j with j/m <= r <= (j+1)/m.
int ChooseParticleMesh(float r, int meshCount);
// The chunk limits: a chunk takes another particle while its index total is at most 31999 and
// (so that 16-bit indices never wrap) the particle's vertices still fit under 65536.
bool MeshChunkTakesParticle(uint32_t chunkVertices, uint32_t chunkIndices, uint32_t meshVertices);
