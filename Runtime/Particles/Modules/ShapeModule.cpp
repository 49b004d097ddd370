/*
 * Gives newly emitted particles a start point in or on a shape and turns their start speed along a
 * heading taken from it. Prepare resolves the mesh, joins its users, builds the tables and seeds
 * the generator; after that Emit asks Place, or PlaceOnMesh for a mesh, for each particle and
 * carries the answer through the emitter matrix. The placements share one generator, so the number
 * and order of draws for one particle affect all the particles after it. GetBounds works out a box
 * from the same shape settings without drawing.
 */
#include "Runtime/Particles/Modules/ShapeModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Particles/Modules/ClampStored.h"
#include "Runtime/Particles/Modules/ColorTint.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemRecords.h"

namespace
{
constexpr float kTwoPi = 6.28318530718f;
constexpr float kDegreesToRadians = 0.0174532924f;

float ShapeRandom(XorshiftRandom& random) { return random.GetFloat(); }
// The draw is reversed before it is scaled: a draw of 0.25 gives three quarters of a turn.
float AngleFrom(XorshiftRandom& random) { return (1.0f - ShapeRandom(random)) * kTwoPi; }

int32_t ClampInt(int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); }
// A NaN fails the comparison and comes out as 0, whereas std::max(value, 0.0f) would hand it back.
float PositiveOrZero(float value) { return value > 0.0f ? value : 0.0f; }

// A uniform point on the unit sphere from two draws: z, then the angle.
Vector3f OnUnitSphere(XorshiftRandom& random)
{
    const float z = 1.0f - 2.0f * ShapeRandom(random);
    const float theta = AngleFrom(random);
    // The area of a sphere between two heights depends only on their difference, which is why a
    // uniform z spreads the points evenly. At z = 0.6 the ring has radius 0.8. The max keeps
    // rounding near the poles from giving sqrt a negative number.
    const float ring = std::sqrt(std::max(1.0f - z * z, 0.0f));
    return Vector3f(ring * std::cos(theta), ring * std::sin(theta), z);
}

// (cos θ, sin θ) scaled to length 1, or zero when it is too short to say.
void UnitCircle(float theta, float& c, float& s)
{
    c = std::cos(theta);
    s = std::sin(theta);
    const float length = std::sqrt(c * c + s * s);
    if (length > 1e-5f)
    {
        c /= length;
        s /= length;
    }
    else
    {
        c = s = 0.0f;
    }
}

// Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the conversion inside
// the range of a byte.
uint8_t ColorByte(float fraction) { return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

ShapeModule::ShapeModule() : ParticleSystemModule(true), m_MeshUser(nullptr) {}

void ShapeModule::CheckConsistency()
{
    type = ClampInt(type, kSphere, kEdge);
    placementMode = ClampInt(placementMode, kPlaceOnVertices, kPlaceOnTriangles);
    angle = ClampStored(angle, 0.0f, 90.0f);
    // Written as a comparison so that a NaN also ends up at 0.01.
    radius = radius > 0.01f ? radius : 0.01f;
    length = PositiveOrZero(length);
    boxX = PositiveOrZero(boxX);
    boxY = PositiveOrZero(boxY);
    boxZ = PositiveOrZero(boxZ);
    arc = ClampStored(arc, 0.0f, 360.0f);
}

void ShapeModule::Reseed(const ParticleSystemSettings& settings)
{
    // A seed of 0 asks for an automatic one; any other value makes the placements repeatable.
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextAutoRandomSeed());
}

void ShapeModule::Prepare(Component& owner, const ParticleSystemSettings& settings)
{
    // The node leaves the former mesh's user list before it joins the new one, so Prepare can run
    // again after the mesh reference changes.
    Detach();
    m_Owner = &owner;
    m_MeshUser.user = &owner;
    m_CachedMesh = m_Mesh.Resolve();
    if (m_CachedMesh != nullptr)
        m_CachedMesh->AddUser(m_MeshUser);
    BuildMeshTables();
    Reseed(settings);
}

// Answers in the shape's own space, where cones and hemispheres open along +z. The direction need
// not have unit length, because Emit normalises it. The order of the draws in each case is part of
// the result: swapping two of them moves every particle of a given seed.
ShapeModule::Placement ShapeModule::Place()
{
    Placement placement;
    Vector3f& p = placement.position;
    Vector3f& d = placement.direction;
    const float s = std::sin(angle * kDegreesToRadians), c = std::cos(angle * kDegreesToRadians);
    switch (type)
    {
        case kSphere:
        case kHemisphere:
        {
            const float z = 1.0f - 2.0f * ShapeRandom(m_Random);
            const float theta = AngleFrom(m_Random);
            // The volume inside a radius grows with its cube, so the cube root fills the ball
            // evenly: a draw of 0.125 lands at half the radius. A plain draw would crowd the
            // centre.
            const float k = std::pow(ShapeRandom(m_Random), 0.33333334f);
            const float ring = std::sqrt(std::max(1.0f - z * z, 0.0f));
            p = Vector3f(ring * std::cos(theta) * k, ring * std::sin(theta) * k, z * k) * radius;
            if (type == kHemisphere)
                p.z = std::fabs(p.z);
            d = p;
            break;
        }
        case kSphereShell:
        case kHemisphereShell:
            p = OnUnitSphere(m_Random) * radius;
            if (type == kHemisphereShell)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kCone:
        {
            const float theta = AngleFrom(m_Random);
            // The same idea on a disc, where area grows with the square: a draw of 0.75 gives
            // sqrt(0.25), half the radius.
            const float rho = std::sqrt(1.0f - ShapeRandom(m_Random));
            p = Vector3f(radius * std::cos(theta) * rho, radius * std::sin(theta) * rho, 0.0f);
            // The tilt grows from the axis to the rim. A particle at the centre heads straight
            // along z and one at the rim leans by the full angle; at 30 degrees and half the
            // radius the lean is about 16 degrees.
            d = Vector3f(s * std::cos(theta) * rho, s * std::sin(theta) * rho, c);
            if (randomDirection)
            {
                const float spreadTheta = AngleFrom(m_Random);
                const float spreadRho = std::sqrt(1.0f - ShapeRandom(m_Random));
                d = Vector3f(s * std::cos(spreadTheta) * spreadRho, s * std::sin(spreadTheta) * spreadRho, c);
            }
            // Set whether or not randomDirection is on, so that Emit does not replace a heading
            // drawn inside the cone with one from the whole sphere.
            placement.ownDirection = true;
            break;
        }
        case kBox:
        {
            const float x = 1.0f - 2.0f * ShapeRandom(m_Random);
            const float y = 1.0f - 2.0f * ShapeRandom(m_Random);
            const float z = 1.0f - 2.0f * ShapeRandom(m_Random);
            p = Vector3f(boxX * 0.5f * x, boxY * 0.5f * y, boxZ * 0.5f * z);
            d = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        }
        case kConeShell:
        {
            float cx, cy;
            UnitCircle(AngleFrom(m_Random), cx, cy);
            p = Vector3f(radius * cx, radius * cy, 0.0f);
            d = Vector3f(s * cx, s * cy, c);
            if (randomDirection)
            {
                const float spreadTheta = AngleFrom(m_Random);
                const float spreadRho = std::sqrt(1.0f - ShapeRandom(m_Random));
                d = Vector3f(s * std::cos(spreadTheta) * spreadRho, s * std::sin(spreadTheta) * spreadRho, c);
            }
            placement.ownDirection = true;
            break;
        }
        case kConeVolume:
        case kConeVolumeShell:
        {
            float cx, cy, rho = 1.0f;
            if (type == kConeVolume)
            {
                const float theta = AngleFrom(m_Random);
                rho = std::sqrt(1.0f - ShapeRandom(m_Random));
                cx = std::cos(theta);
                cy = std::sin(theta);
            }
            else
            {
                UnitCircle(AngleFrom(m_Random), cx, cy);
            }
            d = Vector3f(s * cx * rho, s * cy * rho, c);
            // The heading has to be known first, because the point slides along it from the base
            // disc: with length 5 and a draw of 0.5 it moves 2.5 units along the slant, not
            // straight up.
            p = Vector3f(radius * cx * rho, radius * cy * rho, 0.0f) + NormalizeSafe(d) * (length * ShapeRandom(m_Random));
            break;
        }
        case kCircle:
        case kCircleEdge:
        {
            // The arc opens from +x: 90 degrees keeps theta within the first quarter turn.
            const float theta = (arc / 360.0f) * kTwoPi * (1.0f - ShapeRandom(m_Random));
            float rho = radius;
            if (type == kCircle)
            {
                const float r = ShapeRandom(m_Random);
                // Linear in the radius, unlike the cone's base, so half the points fall within
                // half the radius, which holds only a quarter of the area. The 1e-5 keeps the
                // point, and the heading copied from it, off the exact centre.
                rho = 1e-5f * r + radius * (1.0f - r);
            }
            p = Vector3f(std::cos(theta) * rho, std::sin(theta) * rho, 0.0f);
            d = p;
            break;
        }
        case kEdge:
        default:
            p = Vector3f(radius * (1.0f - 2.0f * ShapeRandom(m_Random)), 0.0f, 0.0f);
            d = Vector3f(0.0f, 1.0f, 0.0f);
            break;
    }
    return placement;
}

bool ShapeModule::PlaceOnMesh(Placement& placement)
{
    // On false Emit leaves the particle as it was. The triangle test applies to vertex placement
    // too, so a mesh without usable triangles places nothing in any mode; the vertex test keeps
    // the modulo below from dividing by zero.
    if (m_CachedMesh == nullptr || m_Vertices.empty() || m_Triangles.empty())
        return false;
    placement.tinted = true;
    if (placementMode == kPlaceOnVertices)
    {
        const MeshVertex& vertex = m_Vertices[m_Random.Get() % m_Vertices.size()];
        placement.position = vertex.position;
        placement.direction = vertex.normal;
        placement.tint = vertex.color;
        return true;
    }

    // A triangle with probability in proportion to its area; the table is sorted largest first.
    const float pick = (1.0f - ShapeRandom(m_Random)) * m_TotalArea;
    // The largest triangle is the fallback. The total was summed in mesh order and the search adds
    // in sorted order, so rounding can leave the pick just above the last sum. With areas 6, 3 and
    // 1, a pick of 7 passes 6 and stops at 9, the second triangle.
    const MeshTriangle* triangle = &m_Triangles[0];
    float sum = 0.0f;
    for (const MeshTriangle& candidate : m_Triangles)
    {
        sum += candidate.area;
        if (pick <= sum)
        {
            triangle = &candidate;
            break;
        }
    }
    float m = ShapeRandom(m_Random), n = ShapeRandom(m_Random);
    // Folds the far half of the unit square back onto the triangle: m = 0.8 and n = 0.6 become 0.2
    // and 0.4, leaving w = 0.4. Unfolded, w would be negative and the point would lie outside.
    if (m + n > 1.0f)
    {
        m = 1.0f - m;
        n = 1.0f - n;
    }
    float w = 1.0f - m - n;
    if (placementMode == kPlaceOnEdges)
    {
        // One weight is dropped and split evenly between the other two, so they still sum to 1:
        // 0.2, 0.4, 0.4 becomes 0.4, 0, 0.6 in the first branch.
        if (m_Random.Get() & 1u)
        {
            m += n * 0.5f; // on the edge from the first to the third vertex
            w += n * 0.5f;
            n = 0.0f;
        }
        else
        {
            n += m * 0.5f; // on the edge from the second to the third vertex
            w += m * 0.5f;
            m = 0.0f;
        }
    }
    const MeshVertex& a = m_Vertices[triangle->indices[0]];
    const MeshVertex& b = m_Vertices[triangle->indices[1]];
    const MeshVertex& v = m_Vertices[triangle->indices[2]];
    placement.position = a.position * m + b.position * n + v.position * w;
    placement.direction = a.normal * m + b.normal * n + v.normal * w;
    auto blend = [&](uint8_t ca, uint8_t cb, uint8_t cc) { return ColorByte((ca * m + cb * n + cc * w) / 255.0f); };
    placement.tint = ColorRGBA32(blend(a.color.r, b.color.r, v.color.r), blend(a.color.g, b.color.g, v.color.g),
                                 blend(a.color.b, b.color.b, v.color.b), blend(a.color.a, b.color.a, v.color.a));
    return true;
}

void ShapeModule::Emit(const ParticleSystemSettings&, const ParticleSystemState& state, ParticleStorage& particles,
                       const Matrix4x4f& emitterMatrix, uint64_t first)
{
    for (uint64_t i = first; i < particles.GetCount(); ++i)
    {
        Placement placement;
        if (type == kMeshShape)
        {
            if (!PlaceOnMesh(placement))
                continue; // the particle keeps the emitter position and direction
        }
        else
        {
            placement = Place();
        }
        if (randomDirection && !placement.ownDirection)
            placement.direction = OnUnitSphere(m_Random);
        const Vector3f direction = NormalizeSafe(placement.direction);
        // The emitter scale stretches only the offset, not the heading. The offset is added to the
        // stored position, and the new velocity keeps only the stored one's magnitude, so both
        // must be filled in before Emit runs.
        const Vector3f offset = emitterMatrix.MultiplyVector3(Scale(placement.position, state.emitterScale));
        particles.position[i] = particles.position[i] + offset;
        particles.velocity[i] = emitterMatrix.MultiplyVector3(direction * Magnitude(particles.velocity[i]));
        if (particles.UsesRotationAxes())
        {
            const Vector3f forward(0.0f, 0.0f, 1.0f);
            // The axis is at right angles to z and the heading. A heading within about 6 degrees
            // of the z axis makes the product too short to use (sine squared at most 0.01), so the
            // offset is tried next and +y is the last resort.
            Vector3f axis = Cross(forward, direction);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Cross(forward, offset);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(0.0f, 1.0f, 0.0f);
            particles.rotationAxis[i] = Normalize(axis);
        }
        if (placement.tinted)
            particles.color[i] = MultiplyByTint(particles.color[i], placement.tint);
    }
}

MinMaxAABB ShapeModule::GetBounds(const Vector3f& emitterScale, float a, float b) const
{
    const float s = std::sin(angle * kDegreesToRadians), c = std::cos(angle * kDegreesToRadians);
    const float r = radius;
    Vector3f shapeMin(-r, -r, -r), shapeMax(r, r, r);
    // Per-axis limits of the heading, paired with the shape's own box; the cases below narrow them
    // where the shape cannot head everywhere.
    Vector3f lo(-1.0f, -1.0f, -1.0f), hi(1.0f, 1.0f, 1.0f);
    const bool cone = type == kCone || type == kConeShell || type == kConeVolume || type == kConeVolumeShell;
    switch (type)
    {
        case kHemisphere:
        case kHemisphereShell:
            shapeMin = Vector3f(-r, -r, 0.0f);
            lo = Vector3f(-1.0f, -1.0f, 0.0f);
            break;
        case kCone:
        case kConeShell:
            shapeMin = Vector3f(-r, -r, 0.0f);
            shapeMax = Vector3f(r, r, 0.0f);
            break;
        case kBox:
            shapeMin = Vector3f(-boxX, -boxY, -boxZ) * 0.5f;
            shapeMax = Vector3f(boxX, boxY, boxZ) * 0.5f;
            lo = Vector3f(0.0f, 0.0f, 0.0f);
            hi = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        case kMeshShape:
            if (m_CachedMesh != nullptr)
            {
                const AABB& box = m_CachedMesh->GetLocalAABB();
                shapeMin = box.GetCenter() - box.GetExtent();
                shapeMax = box.GetCenter() + box.GetExtent();
            }
            else
            {
                shapeMin = shapeMax = Vector3f();
            }
            break;
        case kConeVolume:
        case kConeVolumeShell:
        {
            // A slanted side of this length widens the cone by length·sin and raises it by
            // length·cos: radius 1, length 5 and 30 degrees give a half width of 3.5 and a height
            // of 4.33.
            const float h = r + length * s;
            shapeMin = Vector3f(-h, -h, 0.0f);
            shapeMax = Vector3f(h, h, length * c);
            break;
        }
        case kCircle:
        case kCircleEdge:
            shapeMin = Vector3f(-r, -r, -0.1f);
            shapeMax = Vector3f(r, r, 0.1f);
            break;
        case kEdge:
            shapeMin = Vector3f(-r, -0.1f, -0.1f);
            shapeMax = Vector3f(r, 0.1f, 0.1f);
            lo = Vector3f(0.0f, 0.0f, 0.0f);
            hi = Vector3f(0.0f, 1.0f, 0.0f);
            break;
        default:
            break;
    }
    if (cone)
    {
        lo = Vector3f(-s, -s, 0.0f);
        hi = Vector3f(s, s, 1.0f);
    }
    else if (randomDirection)
    {
        lo = Vector3f(-1.0f, -1.0f, -1.0f);
        hi = Vector3f(1.0f, 1.0f, 1.0f);
        a = std::max(a, 0.0f);
        b = std::max(b, 0.0f);
    }
    shapeMin = Scale(shapeMin, emitterScale);
    shapeMax = Scale(shapeMax, emitterScale);
    MinMaxAABB bounds;
    for (int k = 0; k < 3; ++k)
    {
        // Indexing from x relies on x, y and z lying next to each other in Vector3f. Because smin
        // and smax are candidates themselves, travel can only widen the limits: smax 0.5, b 10 and
        // h 1 give 10.5.
        const float l = (&lo.x)[k], h = (&hi.x)[k], smin = (&shapeMin.x)[k], smax = (&shapeMax.x)[k];
        (&bounds.m_Min.x)[k] = std::min({a * l, a * h, smin + b * l, smin});
        (&bounds.m_Max.x)[k] = std::max({smax, smax + b * h, a * h, a * l});
    }
    return bounds;
}
