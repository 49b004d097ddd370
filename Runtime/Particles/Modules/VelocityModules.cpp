/*
 * Changes particle velocities, and in closed form positions, by velocity curves, force curves,
 * wind and a speed limit. Velocity and force each have two routes: Apply advances a range by one
 * step, while ApplyClosedForm uses the curves' integrals to add the whole effect up to each
 * particle's present age. Curve velocities gather in animatedVelocity, and forces and wind in
 * velocity; the limit looks at the sum of both but writes only velocity. Seeded picks are the same
 * on both routes, so a particle follows the same blend of curves. Wind records must be prepared
 * before the external forces are applied.
 */
#include "Runtime/Particles/Modules/VelocityModules.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Graphics/Renderers/WindSources.h"
#include "Runtime/Particles/Modules/ClampStored.h"
#include "Runtime/Particles/ParticleStorage.h"

namespace
{
// Each module adds its own offset to the particle's seed, so one particle gets unrelated picks in
// different modules. Changing an offset changes how every seeded effect of that module looks.
constexpr uint32_t kVelocityRandomOffset = static_cast<uint32_t>(-520366028);
constexpr uint32_t kForceRandomOffset = 306581307u;
constexpr uint32_t kClampVelocityRandomOffset = 322376503u;
constexpr float kSmallestDirection = 1e-5f;

// The matrix that turns a module's vectors into the simulation space (directions only), or null
// when the module works in the simulation's own space.
const Matrix4x4f* ModuleToSimulation(const ParticleSystemSettings& settings, const ParticleSystemState& state, bool inWorldSpace)
{
    // When this is set, positions and velocities are stored in the emitter's local space,
    // otherwise in world space. A matrix is needed only when that differs from the space of the
    // module's vectors.
    const bool localSimulation = settings.moveWithTransform;
    if (!localSimulation && !inWorldSpace)
        return &state.localToWorld;
    if (localSimulation && inWorldSpace)
        return &state.worldToLocal;
    return nullptr;
}

// The inverse of the matrix above: the simulation space into the module's.
const Matrix4x4f* SimulationToModule(const ParticleSystemSettings& settings, const ParticleSystemState& state, bool inWorldSpace)
{
    const Matrix4x4f* toSimulation = ModuleToSimulation(settings, state, inWorldSpace);
    if (toSimulation == nullptr)
        return nullptr;
    // Tells the two matrices apart by address, which works because ModuleToSimulation returns
    // pointers into this same state. The pointers are good only as long as the state lives.
    return toSimulation == &state.localToWorld ? &state.worldToLocal : &state.localToWorld;
}

Vector3f Turn(const Matrix4x4f* matrix, const Vector3f& v) { return matrix != nullptr ? matrix->MultiplyVector3(v) : v; }

// The particle's three picks for a module: successive outputs of one generator seeded with its seed
// plus the module's offset, so the same on every step.
struct AxisRandoms
{
    float r[3];
};

AxisRandoms ParticleAxisRandoms(uint32_t seed, uint32_t offset)
{
    XorshiftRandom random(seed + offset);
    AxisRandoms picks;
    for (float& r : picks.r)
        r = random.GetFloat();
    return picks;
}

bool AllConstant(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    // Lets callers work out one vector for the whole range instead of drawing picks and evaluating
    // curves for each particle.
    return x.minMaxState == kMinMaxCurveConstant && y.minMaxState == kMinMaxCurveConstant && z.minMaxState == kMinMaxCurveConstant;
}

Vector3f EvaluateAxes(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, float t, const AxisRandoms& picks)
{
    return Vector3f(x.Evaluate(t, picks.r[0]), y.Evaluate(t, picks.r[1]), z.Evaluate(t, picks.r[2]));
}

// The speed after the limit: the excess over L shrinks by the share e.
float LimitSpeed(float speed, float limit, float e) { return speed > limit ? limit * e + speed * (1.0f - e) : speed; }

// The first (and for forces the second) integral of the three axes' curves, blended per particle
// between their min and max forms: the closed-form simulation of the velocity-family modules.
template<class Form>
struct AxisIntegrals
{
    Form maxForm[3];
    Form minForm[3];
    Form maxDouble[3];
    Form minDouble[3];

    void Prepare(bool withDouble)
    {
        // The conversions overwrite the coefficients in place, so the copies for the double
        // integrals must be taken before ToIntegral runs; taken later, they would start from a
        // form that is already integrated.
        for (int a = 0; a < 3; ++a)
        {
            maxDouble[a] = maxForm[a];
            minDouble[a] = minForm[a];
            maxForm[a].ToIntegral();
            minForm[a].ToIntegral();
            if (withDouble)
            {
                maxDouble[a].ToDoubleIntegral();
                minDouble[a].ToDoubleIntegral();
            }
        }
    }
    Vector3f Integral(float t, const AxisRandoms& picks) const
    {
        // A pick stays fixed for the particle's life, so blending the two integrals equals
        // integrating the blended curve. With integrals 2 and 6 and a pick of 0.25 the result is
        // 0.75·2 + 0.25·6 = 3.
        float v[3];
        for (int a = 0; a < 3; ++a)
            v[a] = (1.0f - picks.r[a]) * minForm[a].EvaluateIntegral(t) + picks.r[a] * maxForm[a].EvaluateIntegral(t);
        return Vector3f(v[0], v[1], v[2]);
    }
    Vector3f DoubleIntegral(float t, const AxisRandoms& picks) const
    {
        float v[3];
        for (int a = 0; a < 3; ++a)
            v[a] = (1.0f - picks.r[a]) * minDouble[a].EvaluateDoubleIntegral(t) + picks.r[a] * maxDouble[a].EvaluateDoubleIntegral(t);
        return Vector3f(v[0], v[1], v[2]);
    }
};

// Runs visit(integrals) with the two-segment forms when all three axes have them, else with
// segmented forms built for this call.
template<class Visit>
void WithAxisIntegrals(const MinMaxCurve* axes[3], bool withDouble, Visit&& visit)
{
    // One form type serves all three axes, so a single axis without the two-segment form sends all
    // of them to the segmented one.
    if (axes[0]->isPolynomial && axes[1]->isPolynomial && axes[2]->isPolynomial)
    {
        AxisIntegrals<TwoSegmentPolynomial> integrals;
        for (int a = 0; a < 3; ++a)
        {
            // Copies are converted, which leaves the curve's own forms unintegrated for Evaluate.
            integrals.maxForm[a] = axes[a]->polyMax;
            integrals.minForm[a] = axes[a]->polyMin;
        }
        integrals.Prepare(withDouble);
        visit(integrals);
        return;
    }
    AxisIntegrals<SegmentedPolynomial> integrals;
    for (int a = 0; a < 3; ++a)
        axes[a]->BuildSegmented(integrals.maxForm[a], integrals.minForm[a]);
    // The forms are built and integrated once, before visit runs its loop over the particles.
    integrals.Prepare(withDouble);
    visit(integrals);
}

// The box of a per-axis range, carried into local space when the module works in world space.
void DisplacementBox(MinMaxAABB& box, const PolynomialRange ranges[3], float scale, bool inWorldSpace, const Matrix4x4f& localToWorld)
{
    // The ranges are in normalised time, so the caller's scale turns them into distance: the
    // lifetime for a velocity, its square for a force.
    MinMaxAABB local(Vector3f(ranges[0].lowest * scale, ranges[1].lowest * scale, ranges[2].lowest * scale),
                     Vector3f(ranges[0].highest * scale, ranges[1].highest * scale, ranges[2].highest * scale));
    if (inWorldSpace)
    {
        Matrix4x4f worldToLocal;
        InvertMatrix4x4General3D(localToWorld, worldToLocal);
        // The box holds displacements, not positions, so the translation is cleared; otherwise an
        // emitter far from the origin would push the box away by its own position.
        worldToLocal[12] = worldToLocal[13] = worldToLocal[14] = 0.0f;
        TransformAABBByCorners(local, worldToLocal, box);
        return;
    }
    box = local;
}
} // namespace

// Velocity over lifetime ----------------------------------------------------------------------------

void VelocityModule::Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
                           uint64_t first, uint64_t end)
{
    const Matrix4x4f* toSimulation = ModuleToSimulation(settings, state, inWorldSpace);
    if (AllConstant(x, y, z))
    {
        // Equal for every particle, so it is turned only once. The loop adds it to
        // animatedVelocity, keeping whatever is already there.
        const Vector3f velocity = Turn(toSimulation, Vector3f(x.scalar, y.scalar, z.scalar));
        for (uint64_t i = first; i < end; ++i)
            particles.animatedVelocity[i] = particles.animatedVelocity[i] + velocity;
        return;
    }
    for (uint64_t i = first; i < end; ++i)
    {
        const AxisRandoms picks = ParticleAxisRandoms(particles.randomSeed[i], kVelocityRandomOffset);
        // Age is stored as a percentage of the lifetime: an age of 25 evaluates the curves at
        // 0.25.
        const Vector3f velocity = EvaluateAxes(x, y, z, particles.age[i] * 0.01f, picks);
        particles.animatedVelocity[i] = particles.animatedVelocity[i] + Turn(toSimulation, velocity);
    }
}

void VelocityModule::ApplyClosedForm(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles)
{
    const Matrix4x4f* toSimulation = ModuleToSimulation(settings, state, inWorldSpace);
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    WithAxisIntegrals(axes, false, [&](const auto& integrals) {
        for (uint64_t i = 0; i < particles.GetCount(); ++i)
        {
            const float t = particles.age[i] * 0.01f;
            // The integral runs over normalised time, so the lifetime brings it back to distance.
            // A constant speed of 2 at half of a 4-second life gives 2·0.5·4 = 4 units, the same
            // as 2 seconds at speed 2. The stored inverse must not be zero.
            const float lifetime = 1.0f / particles.invStartLifetime[i];
            const AxisRandoms picks = ParticleAxisRandoms(particles.randomSeed[i], kVelocityRandomOffset);
            particles.position[i] = particles.position[i] + Turn(toSimulation, integrals.Integral(t, picks) * lifetime);
            // The travel so far is already in the position; this adds only the curve's velocity at
            // the present age.
            particles.animatedVelocity[i] = particles.animatedVelocity[i] + Turn(toSimulation, EvaluateAxes(x, y, z, t, picks));
        }
    });
}

void VelocityModule::GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& localToWorld, float maxLifetime) const
{
    const PolynomialRange ranges[3] = {x.IntegralRange(), y.IntegralRange(), z.IntegralRange()};
    DisplacementBox(box, ranges, maxLifetime, inWorldSpace, localToWorld);
}

// Force over lifetime -------------------------------------------------------------------------------

void ForceModule::Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
                        uint64_t first, uint64_t end, float dt)
{
    const Matrix4x4f* toSimulation = ModuleToSimulation(settings, state, inWorldSpace);
    // Tested before the constant case so that three draws are used for each particle even when the
    // curves ignore them. Taking the constant path first would shift the sequence for later steps.
    if (randomizePerFrame)
    {
        // New picks for every particle on every step, in particle order, whatever the states.
        for (uint64_t i = first; i < end; ++i)
        {
            AxisRandoms picks;
            for (float& r : picks.r)
                r = random.GetFloat();
            const Vector3f force = EvaluateAxes(x, y, z, particles.age[i] * 0.01f, picks);
            particles.velocity[i] = particles.velocity[i] + Turn(toSimulation, force) * dt;
        }
        return;
    }
    if (AllConstant(x, y, z))
    {
        // The force acts as an acceleration, with no mass involved: a force of 3 over a step of
        // 0.02 adds 0.06 to the velocity.
        const Vector3f change = Turn(toSimulation, Vector3f(x.scalar, y.scalar, z.scalar)) * dt;
        for (uint64_t i = first; i < end; ++i)
            particles.velocity[i] = particles.velocity[i] + change;
        return;
    }
    for (uint64_t i = first; i < end; ++i)
    {
        const AxisRandoms picks = ParticleAxisRandoms(particles.randomSeed[i], kForceRandomOffset);
        const Vector3f force = EvaluateAxes(x, y, z, particles.age[i] * 0.01f, picks);
        particles.velocity[i] = particles.velocity[i] + Turn(toSimulation, force) * dt;
    }
}

void ForceModule::ApplyClosedForm(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles)
{
    const Matrix4x4f* toSimulation = ModuleToSimulation(settings, state, inWorldSpace);
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    WithAxisIntegrals(axes, true, [&](const auto& integrals) {
        for (uint64_t i = 0; i < particles.GetCount(); ++i)
        {
            const float t = particles.age[i] * 0.01f;
            const float lifetime = 1.0f / particles.invStartLifetime[i];
            const AxisRandoms picks = ParticleAxisRandoms(particles.randomSeed[i], kForceRandomOffset);
            particles.velocity[i] = particles.velocity[i] + Turn(toSimulation, integrals.Integral(t, picks) * lifetime);
            // Integrating twice over normalised time calls for the lifetime squared. A constant
            // force of 2 at half of a 4-second life gives 2·0.125·16 = 4 units, matching ½·2·2².
            // Travel from the start velocity is not part of this sum.
            particles.position[i] =
                particles.position[i] + Turn(toSimulation, integrals.DoubleIntegral(t, picks) * (lifetime * lifetime));
        }
    });
}

void ForceModule::GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& localToWorld, float maxLifetime) const
{
    const PolynomialRange ranges[3] = {x.DoubleIntegralRange(), y.DoubleIntegralRange(), z.DoubleIntegralRange()};
    DisplacementBox(box, ranges, maxLifetime * maxLifetime, inWorldSpace, localToWorld);
}

// External forces -----------------------------------------------------------------------------------

void ExternalForcesModule::PrepareWindRecords(const ParticleSystemSettings&, ParticleSystemState& state) const
{
    // Takes a snapshot of the wind sources in world space, so that Apply needs no game objects or
    // transforms. Later changes to a source show only after the next call.
    state.windRecords.clear();
    WindSourceListNode& sources = GetWindSourceList();
    state.windRecords.reserve(uint64_t(CountInList(sources)));
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the time is 0 and all three cosines are 1: windMain 2 with a pulse
    // magnitude of 0.5 then gives 2·(1 + 0.5·3·0.333) = 2.999.
    const float theta0 = float(time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0) * 3.14159265f;
    ForEachInList(sources, [&](WindSource& source) {
        Transform* transform = source.gameObject != nullptr ? source.gameObject->GetTransformComponent() : nullptr;
        // Returns from the lambda only, so this source is skipped and the walk goes on; the
        // reserved count is therefore an upper limit.
        if (transform == nullptr)
            return;
        // At a frequency of 1 the three cosines below repeat every 2, about 5.33 and 40 seconds.
        const float theta = theta0 * source.windPulseFrequency;
        WindRecord record;
        record.position = transform->GetPosition();
        record.direction = transform->GetLocalToWorldMatrix().GetAxisZ();
        record.mode = source.mode;
        record.radius = source.radius;
        // The pulse sums three slow cosines; 0.333, not a third, is the pulse's own factor.
        record.strength = source.windMain *
                          (1.0f + source.windPulseMagnitude * (std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) * 0.333f);
        state.windRecords.push_back(record);
    });
}

// Gives the memory back as well, unlike the clear at the start of PrepareWindRecords, which is
// followed by a refill.
void ExternalForcesModule::ReleaseWindRecords(ParticleSystemState& state) { state.windRecords.clear_dealloc(); }

void ExternalForcesModule::Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
                                 uint64_t first, uint64_t end, float dt) const
{
    const Matrix4x4f identity;
    // The records are in world space, so a local simulation has to bring their directions and
    // centres into its own space first.
    const Matrix4x4f& worldToSimulation = settings.moveWithTransform ? state.worldToLocal : identity;
    const AABB bounds((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    for (const WindRecord& record : state.windRecords)
    {
        const float strength = record.strength * multiplier;
        if (record.mode == WindSource::kDirectional)
        {
            const Vector3f change = worldToSimulation.MultiplyVector3(record.direction) * (strength * dt);
            for (uint64_t i = first; i < end; ++i)
                particles.velocity[i] = particles.velocity[i] + change;
        }
        else if (record.mode == WindSource::kSpherical)
        {
            const Vector3f centre = worldToSimulation.MultiplyPoint3(record.position);
            // One test against the particles' box spares the loop for a source out of reach. The
            // box is compared with a centre in simulation space, so it has to be in that space and
            // cover the particles.
            if (!IntersectSphereAABB(bounds, centre, record.radius))
                continue;
            for (uint64_t i = first; i < end; ++i)
            {
                const Vector3f toCentre = centre - particles.position[i];
                const float distance = Magnitude(toCentre);
                // A particle practically at the centre gets no push, which avoids dividing by a
                // distance near zero.
                const Vector3f direction = distance > kSmallestDirection ? toCentre * (1.0f / distance) : Vector3f();
                // The strength falls off as 1 − q²: full at the centre, 0.75 at half the radius
                // and 0 at the rim. The clamp holds it at 0 beyond the rim, where the factor would
                // otherwise turn negative.
                const float q = std::clamp(distance / record.radius, 0.0f, 1.0f);
                particles.velocity[i] = particles.velocity[i] + direction * (strength * (1.0f - q * q) * dt);
            }
        }
    }
}

// Limit velocity over lifetime ----------------------------------------------------------------------

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampStored(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* limit : {&x, &y, &z, &magnitude})
    {
        // A negative or NaN limit becomes 0. This comes before BuildPolynomials, so that whatever
        // it derives from the scalar uses the corrected value.
        limit->scalar = limit->scalar > 0.0f ? limit->scalar : 0.0f;
        limit->BuildPolynomials();
    }
}

void ClampVelocityModule::Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
                                uint64_t first, uint64_t end, float dt)
{
    // The share of the excess to remove, with dampen taken as the share per thirtieth of a second.
    // For dampen 0.5 a step of 1/30 removes 0.5; a step of 1/60 removes about 0.293, and two of
    // those leave 0.707² = 0.5, so the slowdown does not depend on the step length.
    const float e = 1.0f - std::pow(1.0f - dampen, 30.0f * dt);
    if (!separateAxis)
    {
        for (uint64_t i = first; i < end; ++i)
        {
            const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
            const float speed = Magnitude(v);
            const float limit = magnitude.Evaluate(particles.age[i] * 0.01f, ParticleRandom01(particles.randomSeed[i], kClampVelocityRandomOffset));
            const Vector3f direction = speed > kSmallestDirection ? v * (1.0f / speed) : Vector3f();
            // The limit applies to the total motion, so the animated part is taken off again and
            // the two still add up to the limited speed. A speed of 10 with limit 4 and e = 0.5
            // becomes 4·0.5 + 10·0.5 = 7. An animated part above the limit can leave a velocity
            // that points against it.
            particles.velocity[i] = direction * LimitSpeed(speed, limit, e) - particles.animatedVelocity[i];
        }
        return;
    }
    const Matrix4x4f* toSimulation = ModuleToSimulation(settings, state, inWorldSpace);
    const Matrix4x4f* toModule = SimulationToModule(settings, state, inWorldSpace);
    for (uint64_t i = first; i < end; ++i)
    {
        // Per-axis limits hold along the module's axes, so the total velocity is turned into that
        // space, limited there and turned back.
        const Vector3f v = Turn(toModule, particles.velocity[i] + particles.animatedVelocity[i]);
        const AxisRandoms picks = ParticleAxisRandoms(particles.randomSeed[i], kClampVelocityRandomOffset);
        const Vector3f limits = EvaluateAxes(x, y, z, particles.age[i] * 0.01f, picks);
        float limited[3];
        for (int a = 0; a < 3; ++a)
        {
            const float c = v[a];
            // The limit bounds the size of the component and the sign is put back afterwards: −10
            // with limit 4 and e = 0.5 becomes −7.
            limited[a] = (c < 0.0f ? -1.0f : 1.0f) * LimitSpeed(std::fabs(c), limits[a], e);
        }
        // The animated velocity is in simulation space, so it can be subtracted only after the
        // limited vector has been turned back.
        particles.velocity[i] = Turn(toSimulation, Vector3f(limited[0], limited[1], limited[2])) - particles.animatedVelocity[i];
    }
}
