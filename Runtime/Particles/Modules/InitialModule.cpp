/*
 * Gives new particles their start values, adds gravity each step and rebuilds the particles of
 * past emission steps. Start fills slots the storage already has, while StartFromRecord appends
 * slots for the particles still alive. Both take their values from DrawStartValues and store them
 * through WriteParticle, drawing on the one generator that Reseed sets, so the order of the calls
 * decides which values a particle gets.
 */
#include "Runtime/Particles/Modules/InitialModule.h"
#include <algorithm>
#include <atomic>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Particles/Modules/ClampStored.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemRecords.h"

namespace
{
uint32_t g_AutoRandomSeed = 4919;
// Jobs of several systems can ask for gravity at once.
std::atomic<bool> g_DefaultGravityWarned{false};

const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
// The two constants are reciprocals, so the inverse lifetime does not jump at the limit.
constexpr float kShortestLifetime = 1e-5f;
constexpr float kInverseOfShortestLifetime = 100000.0f;

Matrix4x4f EmitterMatrix(const ParticleSystemSettings& settings, const ParticleSystemState& state)
{
    // With moveWithTransform the particles are simulated in the emitter's own space, so
    // localToWorld must not be applied to them here.
    return settings.moveWithTransform ? Matrix4x4f() : state.localToWorld;
}
} // namespace

uint32_t NextAutoRandomSeed() { return ++g_AutoRandomSeed; }

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::CheckConsistency()
{
    startLifetime.scalar = ClampStored(startLifetime.scalar, 0.05f, 100000.0f);
    // The negated test also turns NaN into 0.
    if (!(startSize.scalar > 0.0f))
        startSize.scalar = 0.0f;
    // The flags depend on the keys only, which did not change.
    startLifetime.BuildPolynomials();
    startSize.BuildPolynomials();
    maxNumParticles = std::clamp(maxNumParticles, 0, kMaxParticleBudget);
}

void InitialModule::Reseed(const ParticleSystemSettings& settings)
{
    // A stored seed repeats the same sequence after each call; 0 takes a fresh seed each time.
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextAutoRandomSeed());
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings, const ParticleSystemState& state) const
{
    Vector3f gravity = kDefaultGravity;
    // Without a physics module the default stands in. The warning is skipped when the modifier is
    // 0, as gravity then has no effect, and exchange returns the old flag, so just one of several
    // concurrent jobs logs it.
    if (IPhysics* physics = GetIPhysics())
        gravity = physics->GetGravity();
    else if (gravityModifier != 0.0f && !g_DefaultGravityWarned.exchange(true))
        WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value for "
                      "gravity. Disable stripping in Player Settings to fix this.");
    gravity = gravity * gravityModifier;
    // Gravity is in world space up to here, while the velocities it is added to are in simulation
    // space.
    if (settings.moveWithTransform)
        gravity = state.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
                           uint64_t first, uint64_t end, float dt) const
{
    const Vector3f change = GetGravity(settings, state) * dt;
    // Compares squared lengths, so a change shorter than about 0.0001 is dropped and the loop
    // saved. At dt = 0.02 that is an acceleration below about 0.005.
    if (Dot(change, change) > 9.999999e-9f)
        for (uint64_t i = first; i < end; ++i)
            particles.velocity[i] = particles.velocity[i] + change;
    // Must run before the modules that accumulate: RotationModule::Apply uses +=, so without the
    // reset the spin would grow from step to step.
    std::fill(particles.animatedVelocity.begin() + first, particles.animatedVelocity.begin() + end, Vector3f());
    if (particles.UsesAngularVelocity())
        std::fill(particles.angularVelocity.begin() + first, particles.angularVelocity.begin() + end, 0.0f);
}

InitialModule::StartValues InitialModule::DrawStartValues(float t)
{
    // All four numbers are drawn up front in a fixed order, whatever the curves' modes. Making one
    // curve constant therefore does not shift the random values of the others.
    const uint32_t o1 = m_Random.Get(), o2 = m_Random.Get(), o3 = m_Random.Get(), o4 = m_Random.Get();
    StartValues values;
    values.color = startColor.Evaluate(t, XorshiftRandom::ToByte(o1));
    values.size = std::max(startSize.Evaluate(t, XorshiftRandom::ToFloat(o2)), 0.0f);
    values.lifetime = startLifetime.Evaluate(t, XorshiftRandom::ToFloat(o3));
    values.rotation = startRotation.Evaluate(t, XorshiftRandom::ToFloat(o4));
    return values;
}

namespace
{
// The fields every new particle gets, at slot i, from the emitter matrix and its start values.
void WriteParticle(ParticleStorage& particles, uint64_t i, const Matrix4x4f& emitter, ColorRGBA32 color, float size, float rotation,
                   float age, float invLifetime, uint32_t seed)
{
    particles.position[i] = emitter.GetPosition();
    // Only the emitter's z axis goes in here; startSpeed is not applied.
    particles.velocity[i] = emitter.GetAxisZ();
    particles.animatedVelocity[i] = Vector3f();
    particles.age[i] = age;
    particles.invStartLifetime[i] = invLifetime;
    particles.size[i] = size;
    particles.rotation[i] = rotation;
    if (particles.UsesAngularVelocity())
        particles.angularVelocity[i] = 0.0f;
    particles.color[i] = color;
    // The seed is kept with the particle because the lifetime modules derive their random values
    // from it at each step.
    particles.randomSeed[i] = seed;
    if (particles.UsesRotationAxes())
        particles.rotationAxis[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int a = 0; a < particles.GetEmitAccumulatorCount(); ++a)
        particles.emitAccumulator[a][i] = 0.0f;
}
} // namespace

void InitialModule::Start(const ParticleSystemSettings& settings, ParticleStorage& particles, const Matrix4x4f& emitterMatrix,
                          uint64_t first, float cycleTime)
{
    const float t = cycleTime / settings.lengthInSec;
    // The storage must already have been grown to include the new particles; first is the old
    // count.
    for (uint64_t i = first; i < particles.GetCount(); ++i)
    {
        const StartValues values = DrawStartValues(t);
        // Lifetimes at or below the limit, including 0, negative ones and NaN, take the fixed
        // inverse instead of a division.
        const float invLifetime = values.lifetime > kShortestLifetime ? 1.0f / values.lifetime : kInverseOfShortestLifetime;
        WriteParticle(particles, i, emitterMatrix, values.color, values.size, values.rotation, 0.0f, invLifetime, m_Random.Get());
    }
}

void InitialModule::StartFromRecord(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
                                    const EmissionRecord& record)
{
    const Matrix4x4f emitter = EmitterMatrix(settings, state);
    const float t = record.cycleTime / settings.lengthInSec;
    // A negative count becomes 0 before the conversion, which would otherwise make it enormous.
    const uint64_t count = record.count > 0 ? uint64_t(record.count) : 0;
    particles.Reserve(particles.GetCount() + count);
    for (uint64_t k = 0; k < count; ++k)
    {
        StartValues values = DrawStartValues(t);
        const float lifetime = std::max(values.lifetime, 0.0f);
        // Particles emitted by rate are spread over the step, those from bursts share one moment.
        // With elapsed 1.0, offset 0.5 and spacing 0.1, particle k = 2 is 1.25 s old.
        const float elapsed = k < record.rateCount ? record.elapsed + (float(k) + record.fractionalOffset) * record.spacing : record.elapsed;
        const float remaining = lifetime - elapsed;
        // The lifetime is itself one of the drawn values, so this test can only follow the draw.
        // When elapsed is not negative it also keeps a lifetime of 0 away from the divisions
        // below.
        if (remaining <= 0.0f)
            continue;
        const uint64_t i = particles.GetCount();
        particles.Resize(i + 1);
        // Age is stored as a percentage of the lifetime: 1.25 s out of 5 leaves 3.75, so the age
        // is (1 - 0.75) * 100 = 25.
        WriteParticle(particles, i, emitter, values.color, values.size, values.rotation, (1.0f - remaining / lifetime) * 100.0f,
                      1.0f / lifetime, m_Random.Get());
    }
}
