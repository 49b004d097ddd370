/*
 * Creates the SDK's objects, checks their input and ends their lives. Creation calls refuse bad
 * input with a report and a null result, and cooked meshes pass through ReadCooked before anything
 * is built from them. PxPhysics lists scenes, joints, actors and materials so that its release can
 * free what is left. Materials and meshes start with one reference for the creator and delete
 * themselves when the last one goes. The counts are plain integers, so changes to them must not
 * run concurrently.
 */
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <algorithm>
#include <cstring>
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/MeshFormat.h"

namespace physx
{
using namespace physicskit;

// Each loop ends only because an object's release takes it off its list. Materials go last, since
// shapes of the remaining actors still use them, and are deleted directly: releaseReference would
// erase from the list during the walk. Meshes and height fields are not listed, so their holders
// must release them.
void PxPhysics::release()
{
    while (!m_scenes.empty())
        m_scenes.back()->release();
    while (!m_joints.empty())
        m_joints.back()->release();
    while (!m_actors.empty())
        m_actors.back()->release();
    // Materials still held by the caller go with the SDK.
    for (PxMaterial* material : m_materials)
        delete material;
    m_materials.clear();
    delete this;
}

PxScene* PxPhysics::createScene(const PxSceneDesc& desc)
{
    if (!desc.isValid())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createScene: the scene description is not valid");
        return nullptr;
    }
    PxScene* scene = new PxScene(*this, desc);
    m_scenes.push_back(scene);
    return scene;
}

PxRigidStatic* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    if (!CheckPose(pose, "PxPhysics::createRigidStatic"))
        return nullptr;
    return new PxRigidStatic(*this, pose);
}

PxRigidDynamic* PxPhysics::createRigidDynamic(const PxTransform& pose)
{
    if (!CheckPose(pose, "PxPhysics::createRigidDynamic"))
        return nullptr;
    return new PxRigidDynamic(*this, pose);
}

PxMaterial* PxPhysics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    // NaN fails every comparison, so the range tests alone would let it through. Out-of-range
    // values are refused here, whereas the setters clamp them.
    if (!std::isfinite(staticFriction) || !std::isfinite(dynamicFriction) || !std::isfinite(restitution) || staticFriction < 0.0f ||
        dynamicFriction < 0.0f || restitution < 0.0f || restitution > 1.0f)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createMaterial: frictions must be at least 0 and restitution within 0..1");
        return nullptr;
    }
    PxMaterial* material = new PxMaterial(*this, staticFriction, dynamicFriction, restitution);
    m_materials.push_back(material);
    return material;
}

uint32_t PxPhysics::getMaterials(PxMaterial** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    // Supports paging: with 5 materials, a start of 3 and room for 4, two are written. A start
    // past the end writes none.
    uint32_t written = 0;
    for (uint32_t i = startIndex; i < m_materials.size() && written < bufferSize; ++i)
        buffer[written++] = m_materials[i];
    return written;
}

PxTriangleMesh* PxPhysics::createTriangleMesh(PxInputStream& stream)
{
    CookedTriangles cooked;
    if (!ReadCooked(stream, cooked))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createTriangleMesh: the stream does not hold a cooked triangle mesh");
        return nullptr;
    }
    PxTriangleMesh* mesh = new PxTriangleMesh();
    // The vectors must be in their final place before the Bullet array is built below, because it
    // keeps pointers into them.
    mesh->m_vertices = std::move(cooked.vertices);
    mesh->m_indices = std::move(cooked.indices);
    mesh->m_remap = std::move(cooked.remap);
    mesh->m_bounds = PxBounds3::empty();
    for (const PxVec3& v : mesh->m_vertices)
        mesh->m_bounds.include(v);
    // Bullet reads these vectors in place, so they must not be resized while the mesh lives. Its
    // indices are signed, which is harmless as ReadCooked keeps them below 2^24.
    mesh->m_bulletArray = new btTriangleIndexVertexArray(static_cast<int>(mesh->getNbTriangles()), reinterpret_cast<int*>(mesh->m_indices.data()),
                                                         3 * sizeof(uint32_t), static_cast<int>(mesh->m_vertices.size()),
                                                         &mesh->m_vertices[0].x, sizeof(PxVec3));
    // The flags ask for quantized bounds and for building the tree now, which walks all triangles.
    mesh->m_bulletShape = new btBvhTriangleMeshShape(mesh->m_bulletArray, true, true);
    return mesh;
}

PxConvexMesh* PxPhysics::createConvexMesh(PxInputStream& stream)
{
    CookedConvex cooked;
    if (!ReadCooked(stream, cooked))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createConvexMesh: the stream does not hold a cooked convex mesh");
        return nullptr;
    }
    PxConvexMesh* mesh = new PxConvexMesh();
    mesh->m_vertices = std::move(cooked.vertices);
    mesh->m_polygons = std::move(cooked.polygons);
    mesh->m_indices = std::move(cooked.indices);
    mesh->m_mass = cooked.mass;
    mesh->m_inertia = cooked.inertia;
    mesh->m_centerOfMass = cooked.centerOfMass;
    mesh->m_bounds = PxBounds3::empty();
    for (const PxVec3& v : mesh->m_vertices)
        mesh->m_bounds.include(v);
    return mesh;
}

bool PxHeightFieldDesc::isValid() const
{
    // At most 0x8000 * 0x8000 = 2^30 samples, so the 32-bit index in getSample cannot overflow. A
    // negative thickness is allowed; the default is -1.
    return nbRows >= 2 && nbColumns >= 2 && nbRows <= 0x8000 && nbColumns <= 0x8000 && format == PxHeightFieldFormat::eS16_TM &&
           samples.data != nullptr && samples.stride >= sizeof(PxHeightFieldSample) && std::isfinite(thickness);
}

PxHeightField* PxPhysics::createHeightField(const PxHeightFieldDesc& desc)
{
    if (!desc.isValid())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createHeightField: the height-field description is not valid");
        return nullptr;
    }
    PxHeightField* field = new PxHeightField();
    field->m_rows = desc.nbRows;
    field->m_columns = desc.nbColumns;
    field->m_thickness = desc.thickness;
    field->m_samples.resize(size_t(desc.nbRows) * desc.nbColumns);
    // Copies only the sample out of each stride, so the caller's records may be larger: with
    // stride 8, sample 5 comes from byte 40. The caller's buffer is not needed afterwards.
    for (size_t i = 0; i < field->m_samples.size(); ++i)
        std::memcpy(&field->m_samples[i], static_cast<const uint8_t*>(desc.samples.data) + i * desc.samples.stride, sizeof(PxHeightFieldSample));
    return field;
}

// Not reference counted: one call frees the field, whoever still points to it.
void PxHeightField::release() { delete this; }

// ---- materials ----

PxMaterial::PxMaterial(PxPhysics& physics, float staticFriction, float dynamicFriction, float restitution)
    : m_physics(&physics), m_staticFriction(staticFriction), m_dynamicFriction(dynamicFriction), m_restitution(restitution)
{
}

void PxMaterial::setDynamicFriction(float value)
{
    // The check must come first, since std::max(NaN, 0) returns NaN. A refused value leaves the
    // old friction in place.
    if (CheckFinite(value, "PxMaterial::setDynamicFriction"))
        m_dynamicFriction = std::max(value, 0.0f);
}

void PxMaterial::setStaticFriction(float value)
{
    if (CheckFinite(value, "PxMaterial::setStaticFriction"))
        m_staticFriction = std::max(value, 0.0f);
}

void PxMaterial::setRestitution(float value)
{
    if (CheckFinite(value, "PxMaterial::setRestitution"))
        m_restitution = std::clamp(value, 0.0f, 1.0f);
}

void PxMaterial::release() { releaseReference(); }

void PxMaterial::releaseReference()
{
    if (--m_references != 0)
        return;
    std::vector<PxMaterial*>& materials = m_physics->m_materials;
    // Unlisted before the delete, so neither getMaterials nor PxPhysics::release meets a dead
    // pointer. The others keep their creation order. This needs a living PxPhysics.
    materials.erase(std::remove(materials.begin(), materials.end(), this), materials.end());
    delete this;
}

// ---- meshes ----

PxTriangleMesh::~PxTriangleMesh()
{
    // The shape refers to the array and the array to the vectors, so they go in that order; the
    // vectors follow after this body.
    delete m_bulletShape;
    delete m_bulletArray;
}

void PxTriangleMesh::release() { releaseReference(); }

void PxTriangleMesh::releaseReference()
{
    if (--m_references == 0)
        delete this;
}

bool PxConvexMesh::getPolygonData(uint32_t index, PxHullPolygon& data) const
{
    // An index past the end leaves data untouched.
    if (index >= m_polygons.size())
        return false;
    data = m_polygons[index];
    return true;
}

void PxConvexMesh::getMassInformation(float& mass, PxMat33& localInertia, PxVec3& localCenterOfMass) const
{
    mass = m_mass;
    localInertia = m_inertia;
    localCenterOfMass = m_centerOfMass;
}

void PxConvexMesh::release() { releaseReference(); }

void PxConvexMesh::releaseReference()
{
    if (--m_references == 0)
        delete this;
}

// ---- geometry ----

bool PxConvexMeshGeometry::isValid() const
{
    // Scales must be strictly positive here, while a triangle mesh may also have negative,
    // mirroring ones. isFinite is needed as well, since infinity would pass the comparisons.
    return convexMesh != nullptr && scale.scale.isFinite() && scale.scale.x > 0.0f && scale.scale.y > 0.0f && scale.scale.z > 0.0f;
}

bool PxTriangleMeshGeometry::isValid() const
{
    // Only zero is refused, as it would flatten the mesh. NaN compares unequal to zero, so
    // isFinite has to catch it.
    return triangleMesh != nullptr && scale.scale.isFinite() && scale.scale.x != 0.0f && scale.scale.y != 0.0f && scale.scale.z != 0.0f;
}

const PxGeometry& PxGeometryHolder::any() const
{
    switch (m_type)
    {
    case PxGeometryType::eSPHERE: return m_sphere;
    case PxGeometryType::eCAPSULE: return m_capsule;
    case PxGeometryType::eCONVEXMESH: return m_convex;
    case PxGeometryType::eTRIANGLEMESH: return m_triangles;
    // An empty or invalid holder also ends here, so check getType before trusting the result. The
    // reference points into the holder and is only good while the holder lives.
    default: return m_box;
    }
}

void PxGeometryHolder::storeAny(const PxGeometry& geometry)
{
    // The tag alone decides the casts below, so it must match the object's real class. Just the
    // matching member is overwritten; the others keep what they held before, so read the one
    // getType names. No reference is taken on a mesh here.
    m_type = geometry.getType();
    switch (m_type)
    {
    case PxGeometryType::eBOX: m_box = static_cast<const PxBoxGeometry&>(geometry); break;
    case PxGeometryType::eSPHERE: m_sphere = static_cast<const PxSphereGeometry&>(geometry); break;
    case PxGeometryType::eCAPSULE: m_capsule = static_cast<const PxCapsuleGeometry&>(geometry); break;
    case PxGeometryType::eCONVEXMESH: m_convex = static_cast<const PxConvexMeshGeometry&>(geometry); break;
    case PxGeometryType::eTRIANGLEMESH: m_triangles = static_cast<const PxTriangleMeshGeometry&>(geometry); break;
    // Planes and height fields have no member to hold them, so the holder is marked invalid
    // instead of keeping a tag without data.
    default: m_type = PxGeometryType::eINVALID; break;
    }
}
} // namespace physx
