#pragma once
#include <cstdint>

class ChannelBindingMap;
class ParticleSystem;
class ParticleSystemRenderer;
struct BatchInstanceList;
struct ParticleQuadVertex;

// Draws count particles of the system and its renderer-less descendants (count as CountParticles
// gives it) with the renderer's settings. With a destination only the quads are written there
// (4 vertices a particle) and nothing is drawn; without one the pass gets its own buffer chunks
// and draws them. Main thread, after the particle jobs.
void RenderParticles(ParticleSystem& system, const ParticleSystemRenderer& renderer, const ChannelBindingMap& channels,
                     ParticleQuadVertex* destination, uint64_t count);
// Batched draws of the quad renderers of one pass: consecutive renderers share a chunk while their
// particles fit in it.
void RenderParticleBatches(const BatchInstanceList& instances, const ChannelBindingMap& channels);
// Rotation axes for the system and every renderer-less system below it (mesh particles need them).
void PrepareRotationAxes(ParticleSystem& system);
