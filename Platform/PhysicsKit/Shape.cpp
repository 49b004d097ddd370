/*
 * Implements shapes: each holds a geometry, its materials and the Bullet shape built from them,
 * and belongs to one actor. A shape keeps a reference on its materials and on a mesh its geometry
 * uses, from construction until they are replaced or the shape is destroyed. Setters check their
 * input first and leave the shape unchanged when they refuse it. Changes to geometry, local pose
 * or the simulation and trigger flags make the actor rebuild its Bullet side, while changes to
 * flags or filter data have the scene, if there is one, filter the shape's pairs again.
 */
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <algorithm>
#include "Platform/PhysicsKit/BulletShapes.h"
#include "Platform/PhysicsKit/KitAccess.h"
#include "Platform/PhysicsKit/KitInternal.h"

namespace physicskit
{
// The type tag picks the cast, so each isValid runs on the matching class. Any type not listed is
// refused, which keeps it out of setGeometry and of scene overlaps.
bool IsUsableGeometry(const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX: return static_cast<const PxBoxGeometry&>(geometry).isValid();
    case PxGeometryType::eSPHERE: return static_cast<const PxSphereGeometry&>(geometry).isValid();
    case PxGeometryType::eCAPSULE: return static_cast<const PxCapsuleGeometry&>(geometry).isValid();
    case PxGeometryType::eCONVEXMESH: return static_cast<const PxConvexMeshGeometry&>(geometry).isValid();
    case PxGeometryType::eTRIANGLEMESH: return static_cast<const PxTriangleMeshGeometry&>(geometry).isValid();
    default: return false;
    }
}

} // namespace physicskit

namespace physx
{
using namespace physicskit;

namespace
{
// Only the sign of delta counts: a positive value takes one reference, anything else gives one
// back. Geometries without a mesh need no counting and fall through.
void AcquireGeometry(const PxGeometryHolder& geometry, int delta)
{
    if (geometry.getType() == PxGeometryType::eTRIANGLEMESH)
    {
        PxTriangleMesh& mesh = *geometry.triangleMesh().triangleMesh;
        if (delta > 0)
            PxTriangleMeshAccess::Acquire(mesh);
        else
            PxTriangleMeshAccess::Release(mesh);
    }
    else if (geometry.getType() == PxGeometryType::eCONVEXMESH)
    {
        PxConvexMesh& mesh = *geometry.convexMesh().convexMesh;
        if (delta > 0)
            PxConvexMeshAccess::Acquire(mesh);
        else
            PxConvexMeshAccess::Release(mesh);
    }
}
} // namespace

PxShape::PxShape(PxRigidActor& actor, const PxGeometry& geometry, PxMaterial* const* materials, uint16_t materialCount, PxShapeFlags flags)
    : m_actor(&actor), m_geometry(geometry), m_flags(flags), m_materials(materials, materials + materialCount)
{
    // Scales with the length unit of the scene: a tolerance length of 1 gives 0.02, a length of
    // 100 gives 2.
    m_contactOffset = 0.02f * actor.m_physics->getTolerancesScale().length;
    for (PxMaterial* material : m_materials)
        material->acquireReference();
    AcquireGeometry(m_geometry, +1);
    m_bulletShape = CreateBulletShape(m_geometry, this);
}

PxShape::~PxShape()
{
    // The Bullet shape goes first, while the mesh it was built from is still referenced.
    delete m_bulletShape;
    AcquireGeometry(m_geometry, -1);
    for (PxMaterial* material : m_materials)
        material->releaseReference();
}

// On a type mismatch the caller's geometry is left as it was, so the result must be checked before
// it is read. The other typed getters work the same way.
bool PxShape::getBoxGeometry(PxBoxGeometry& geometry) const
{
    if (m_geometry.getType() != PxGeometryType::eBOX)
        return false;
    geometry = m_geometry.box();
    return true;
}

bool PxShape::getSphereGeometry(PxSphereGeometry& geometry) const
{
    if (m_geometry.getType() != PxGeometryType::eSPHERE)
        return false;
    geometry = m_geometry.sphere();
    return true;
}

bool PxShape::getCapsuleGeometry(PxCapsuleGeometry& geometry) const
{
    if (m_geometry.getType() != PxGeometryType::eCAPSULE)
        return false;
    geometry = m_geometry.capsule();
    return true;
}

bool PxShape::getConvexMeshGeometry(PxConvexMeshGeometry& geometry) const
{
    if (m_geometry.getType() != PxGeometryType::eCONVEXMESH)
        return false;
    geometry = m_geometry.convexMesh();
    return true;
}

// The copy handed out takes no reference on the mesh; a caller that keeps it longer than the shape
// must hold its own.
bool PxShape::getTriangleMeshGeometry(PxTriangleMeshGeometry& geometry) const
{
    if (m_geometry.getType() != PxGeometryType::eTRIANGLEMESH)
        return false;
    geometry = m_geometry.triangleMesh();
    return true;
}

void PxShape::setGeometry(const PxGeometry& geometry)
{
    // The type is fixed for the shape's lifetime; a box can become a larger box but not a sphere.
    if (geometry.getType() != m_geometry.getType() || !IsUsableGeometry(geometry))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxShape::setGeometry: the geometry is not valid or not of the shape's type");
        return;
    }
    const PxGeometryHolder old = m_geometry;
    m_geometry.storeAny(geometry);
    // The new reference is taken before the old one is given back. If both geometries use the same
    // mesh and this shape holds its last reference, the other order would let the count reach zero
    // in between.
    AcquireGeometry(m_geometry, +1);
    AcquireGeometry(old, -1);
    btCollisionShape* previous = m_bulletShape;
    m_bulletShape = CreateBulletShape(m_geometry, this);
    m_actor->rebuildShapes();
    // Deleted only after the actor has rebuilt with the new Bullet shape, as until then its Bullet
    // objects may still point to this one.
    delete previous;
}

void PxShape::setLocalPose(const PxTransform& pose)
{
    if (!CheckPose(pose, "PxShape::setLocalPose"))
        return;
    // The rotation is stored at unit length, so code that combines this pose with the actor's can
    // rely on it.
    m_localPose = PxTransform(pose.p, pose.q.getNormalized());
    m_actor->rebuildShapes();
}

void PxShape::setFlag(PxShapeFlag::Enum flag, bool value) { setFlags(value ? (m_flags | flag) : (m_flags & ~flag)); }

void PxShape::setFlags(PxShapeFlags flags)
{
    // Since setFlag comes through here too, turning a simulation shape into a trigger with single
    // flags means clearing eSIMULATION_SHAPE first; setting eTRIGGER_SHAPE first is refused.
    if ((flags & PxShapeFlag::eTRIGGER_SHAPE) && (flags & PxShapeFlag::eSIMULATION_SHAPE))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxShape::setFlags: a shape cannot be a trigger and a simulation shape at once");
        return;
    }
    if (flags == m_flags)
        return;
    // The exclusive or leaves just the bits that changed. Toggling eSCENE_QUERY_SHAPE alone needs
    // no rebuild, because queries read that flag from the shape each time.
    const bool structural = ((flags ^ m_flags) & (PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eTRIGGER_SHAPE)) != 0;
    m_flags = flags;
    if (structural)
        m_actor->rebuildShapes();
    if (m_actor->getScene() != nullptr)
        RefilterShape(*m_actor->getScene(), *this);
}

void PxShape::setSimulationFilterData(const PxFilterData& data)
{
    m_simulationFilter = data;
    // The scene keeps filter verdicts per pair, so those made with the old data must be renewed.
    // Outside a scene there are none.
    if (m_actor->getScene() != nullptr)
        RefilterShape(*m_actor->getScene(), *this);
}

void PxShape::setMaterials(PxMaterial* const* materials, uint16_t count)
{
    if (count == 0 || materials == nullptr || std::find(materials, materials + count, nullptr) != materials + count)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxShape::setMaterials: at least one material is needed");
        return;
    }
    // New references come before old releases, so a material found in both lists never drops to
    // zero on the way.
    for (uint16_t i = 0; i < count; ++i)
        materials[i]->acquireReference();
    for (PxMaterial* material : m_materials)
        material->releaseReference();
    m_materials.assign(materials, materials + count);
}

uint32_t PxShape::getMaterials(PxMaterial** buffer, uint32_t bufferSize) const
{
    // Returns the number copied, not the number held: three materials and a buffer of two give 2.
    const uint32_t count = std::min<uint32_t>(bufferSize, static_cast<uint32_t>(m_materials.size()));
    std::copy_n(m_materials.begin(), count, buffer);
    return count;
}

void PxShape::setContactOffset(float offset)
{
    if (!CheckFinite(offset, "PxShape::setContactOffset"))
        return;
    // The contact offset must stay strictly above the rest offset, and both setters enforce it
    // against the current other value. To raise both from 0.02 and 0 to 0.1 and 0.05, set the
    // contact offset first; to lower both past the old rest offset, set the rest offset first.
    if (!(offset > m_restOffset))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxShape::setContactOffset: the contact offset must be greater than the rest offset");
        return;
    }
    m_contactOffset = offset;
}

void PxShape::setRestOffset(float offset)
{
    if (!CheckFinite(offset, "PxShape::setRestOffset"))
        return;
    if (!(offset < m_contactOffset))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxShape::setRestOffset: the rest offset must be less than the contact offset");
        return;
    }
    m_restOffset = offset;
}

// Computed from the geometry and the given actor's pose, not from broadphase bounds, so it does
// not depend on when those were last updated.
PxBounds3 PxShapeExt::getWorldBounds(const PxShape& shape, const PxRigidActor& actor, float inflation)
{
    return PxGeometryQuery::getWorldBounds(shape.getGeometry().any(), getGlobalPose(shape, actor), inflation);
}
} // namespace physx
