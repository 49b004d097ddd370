/*
 * Computes mass, centre of mass and inertia of unit-density solids and merges them into one body.
 * The shape functions give each result in the solid's own frame, transformed carries it into
 * another frame, scaledToMass changes its density and Sum joins the parts. Every inertia is about
 * its own solid's centre of mass, and Sum relies on that when it shifts the parts to the common
 * centre.
 */
#include "Platform/PhysicsKit/MassProperties.h"
#include <LinearMath/btMatrix3x3.h>
#include "Platform/PhysicsKit/KitInternal.h"

namespace physicskit
{
namespace
{
constexpr float kPi = 3.14159265358979f;

PxMat33 Multiply(const PxMat33& a, const PxMat33& b) { return {a * b.column0, a * b.column1, a * b.column2}; }

PxMat33 Transposed(const PxMat33& m)
{
    return {{m.column0.x, m.column1.x, m.column2.x}, {m.column0.y, m.column1.y, m.column2.y}, {m.column0.z, m.column1.z, m.column2.z}};
}

PxMat33 RotationMatrix(const PxQuat& q) { return {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})}; }

PxMat33 Add(const PxMat33& a, const PxMat33& b) { return {a.column0 + b.column0, a.column1 + b.column1, a.column2 + b.column2}; }

PxMat33 Scaled(const PxMat33& m, float s) { return {m.column0 * s, m.column1 * s, m.column2 * s}; }

// The inertia a point mass at offset d adds about the origin (parallel axes).
PxMat33 Shift(float mass, const PxVec3& d)
{
    // This is mass * (|d|^2 * I - d * d^T), so an offset along an axis adds nothing about that
    // axis: mass 3 at d = (2, 0, 0) gives the diagonal (0, 12, 12).
    const float d2 = d.magnitudeSquared();
    return Scaled(PxMat33({d2 - d.x * d.x, -d.y * d.x, -d.z * d.x}, {-d.x * d.y, d2 - d.y * d.y, -d.z * d.y}, {-d.x * d.z, -d.y * d.z, d2 - d.z * d.z}),
                  mass);
}
} // namespace

MassProperties MassProperties::transformed(const PxTransform& pose) const
{
    const PxMat33 rotation = RotationMatrix(pose.q);
    MassProperties result;
    result.mass = mass;
    result.centerOfMass = pose.transform(centerOfMass);
    // The pose's translation plays no part here, because the inertia is about the centre of mass,
    // which moves along.
    result.inertia = Multiply(Multiply(rotation, inertia), Transposed(rotation));
    return result;
}

MassProperties MassProperties::scaledToMass(float newMass) const
{
    MassProperties result = *this;
    // Inertia is proportional to mass: going from 48 to 12 scales it by 0.25. A massless source
    // gets zero inertia instead of a division by zero.
    const float factor = mass > 0.0f ? newMass / mass : 0.0f;
    result.mass = newMass;
    result.inertia = Scaled(inertia, factor);
    return result;
}

MassProperties BoxMass(const PxVec3& h)
{
    MassProperties result;
    result.mass = 8.0f * h.x * h.y * h.z;
    // For half extents (1, 2, 3) the mass is 48, k is 16 and the moments are 208, 160 and 80.
    const float k = result.mass / 3.0f;
    result.inertia = PxMat33::createDiagonal(PxVec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) * k);
    return result;
}

MassProperties SphereMass(float r)
{
    MassProperties result;
    result.mass = 4.0f / 3.0f * kPi * r * r * r;
    result.inertia = PxMat33::createDiagonal(PxVec3(0.4f * result.mass * r * r));
    return result;
}

MassProperties CapsuleMass(float r, float h)
{
    // A cylinder of length 2h along x and two hemispheres.
    const float cylinder = kPi * r * r * 2.0f * h;
    const float spheres = 4.0f / 3.0f * kPi * r * r * r;
    const float axial = cylinder * r * r * 0.5f + spheres * 0.4f * r * r;
    // The term 0.75 * h * r is 2 * h * 3r/8, where 3r/8 is how far a hemisphere's centroid lies
    // from its flat face. At h = 0 the result equals SphereMass.
    const float transverse = cylinder * (r * r / 4.0f + (2.0f * h) * (2.0f * h) / 12.0f) + spheres * (0.4f * r * r + h * h + 0.75f * h * r);
    MassProperties result;
    result.mass = cylinder + spheres;
    result.inertia = PxMat33::createDiagonal(PxVec3(axial, transverse, transverse));
    return result;
}

MassProperties PolyhedronMass(const std::vector<PxVec3>& vertices, const std::vector<uint32_t>& triangles)
{
    // Each triangle with the origin spans a signed tetrahedron; their covariances sum to the solid's.
    const PxMat33 canonical(PxVec3(2, 1, 1) * (1.0f / 120.0f), PxVec3(1, 2, 1) * (1.0f / 120.0f), PxVec3(1, 1, 2) * (1.0f / 120.0f));
    PxMat33 covariance = PxMat33::createDiagonal(PxVec3(0.0f));
    float volume = 0.0f;
    PxVec3 weighted(0.0f);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const PxVec3& a = vertices[triangles[i]];
        const PxVec3& b = vertices[triangles[i + 1]];
        const PxVec3& c = vertices[triangles[i + 2]];
        // Six times the tetrahedron's signed volume. Faces turned towards the origin count
        // negative, so the excess cancels and the origin may lie outside the solid.
        const float det = a.dot(b.cross(c));
        const PxMat33 columns(a, b, c);
        covariance = Add(covariance, Scaled(Multiply(Multiply(columns, canonical), Transposed(columns)), det));
        volume += det / 6.0f;
        weighted += (a + b + c) * (det / 24.0f);
    }
    MassProperties result;
    // Flat, inward-wound or NaN input ends here with zero mass; the negated test is what catches
    // NaN.
    if (!(volume > 0.0f))
        return result;
    result.mass = volume;
    result.centerOfMass = weighted / volume;
    const PxVec3& m = result.centerOfMass;
    // Covariance about the centre of mass, then the inertia tensor from it.
    covariance = Add(covariance, Scaled(PxMat33(m * m.x, m * m.y, m * m.z), -volume));
    const float trace = covariance.column0.x + covariance.column1.y + covariance.column2.z;
    result.inertia = Add(PxMat33::createDiagonal(PxVec3(trace)), Scaled(covariance, -1.0f));
    return result;
}

MassProperties Sum(const std::vector<MassProperties>& parts)
{
    MassProperties result;
    PxVec3 weighted(0.0f);
    for (const MassProperties& part : parts)
    {
        result.mass += part.mass;
        weighted += part.centerOfMass * part.mass;
    }
    if (!(result.mass > 0.0f))
        return MassProperties();
    result.centerOfMass = weighted / result.mass;
    // Needs the finished common centre, hence a second pass. Two unit masses at x = 0 and x = 4
    // are each 2 from the centre and together add 8 about y and z.
    for (const MassProperties& part : parts)
        result.inertia = Add(result.inertia, Add(part.inertia, Shift(part.mass, part.centerOfMass - result.centerOfMass)));
    return result;
}

void Diagonalize(const PxMat33& m, PxVec3& moments, PxQuat& axes)
{
    // Bullet takes the elements row by row, while PxMat33 stores columns. diagonalize then
    // overwrites tensor, leaving the moments on its diagonal in the order of rotation's columns.
    btMatrix3x3 tensor(m.column0.x, m.column1.x, m.column2.x, m.column0.y, m.column1.y, m.column2.y, m.column0.z, m.column1.z, m.column2.z);
    btMatrix3x3 rotation;
    tensor.diagonalize(rotation, 1e-7f, 24);
    moments = PxVec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    btQuaternion q;
    rotation.getRotation(q);
    axes = FromBullet(q).getNormalized();
}
} // namespace physicskit
