#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Particles/ParticleCollisionEvent.h"

// The particles of one system as parallel arrays (label "DynamicArray"), one entry per particle; the count is the length
// of the position array and every array in use has that length. The rotation axes, angular
// velocities and emission accumulators exist only while a module asks for them.
class ParticleStorage
{
public:
    static constexpr int kMaxEmitAccumulators = 2;

    uint64_t GetCount() const { return position.size(); }
    // The length of every array in use; capacities grow as needed and never shrink.
    void Resize(uint64_t count);
    void Reserve(uint64_t count);

    // Particle j's entries into slot i, in every array in use.
    void Copy(uint64_t i, uint64_t j);
    void Swap(uint64_t i, uint64_t j);
    // All of source's particles into [at, at + source count); the caller has resized. Angular
    // velocities when this storage keeps them, the axes and accumulators when asked; entries
    // the source does not keep start as a new particle's would (axis (0, 1, 0), zeros).
    void AppendFrom(const ParticleStorage& source, uint64_t at, bool withAxes, bool withAccumulators);

    // Switching an optional array on fills it for the particles already alive.
    void EnableRotationAxes();
    void EnableAngularVelocity();
    bool UsesRotationAxes() const { return m_UsesRotationAxes; }
    bool UsesAngularVelocity() const { return m_UsesAngularVelocity; }
    // Arrays beyond the count in use stay allocated; raising the count zero-fills the new ones.
    void SetEmitAccumulatorCount(int count);
    int GetEmitAccumulatorCount() const { return m_EmitAccumulatorCount; }
    // Switching off empties and frees both event buffers.
    void SetUsesCollisionEvents(bool on);
    bool UsesCollisionEvents() const { return m_UsesCollisionEvents; }
    dynamic_array<ParticleCollisionEvent>& GetCollisionEvents(int buffer) { return m_CollisionEvents[buffer]; }
    const dynamic_array<ParticleCollisionEvent>& GetCollisionEvents(int buffer) const { return m_CollisionEvents[buffer]; }
    int GetCurrentCollisionEventBuffer() const { return m_CurrentCollisionEventBuffer; }
    void SetCurrentCollisionEventBuffer(int buffer) { m_CurrentCollisionEventBuffer = buffer & 1; }

    // Points every array in use at count particles packed one array after the other in a block of
    // at most GetMaxBytesPerParticle() bytes each; the block stays the caller's.
    void ViewExternal(void* block, uint64_t count);
    // The block size per particle of the arrays in use, and its largest value.
    uint32_t GetBytesPerParticle() const;
    static constexpr uint32_t GetMaxBytesPerParticle() { return 84; }
    // What the owned arrays hold in memory: every capacity, the optional arrays and event buffers
    // included, viewed arrays not.
    uint64_t GetReservedBytes() const;

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity; // from the velocity-family modules, this step
    dynamic_array<Vector3f> rotationAxis;
    dynamic_array<float> rotation;        // radians
    dynamic_array<float> angularVelocity; // radians per second
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> age;             // percent of the lifetime; dead past 100
    dynamic_array<float> invStartLifetime; // 1 / start lifetime in seconds
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];

private:
    template<class F>
    void ForEachArrayInUse(F&& visit);

    bool m_UsesRotationAxes = false;
    bool m_UsesAngularVelocity = false;
    bool m_UsesCollisionEvents = false;
    int32_t m_EmitAccumulatorCount = 0;
    int32_t m_CurrentCollisionEventBuffer = 0;
    dynamic_array<ParticleCollisionEvent> m_CollisionEvents[2];
};
