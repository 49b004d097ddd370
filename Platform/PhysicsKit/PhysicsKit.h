#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/KitMath.h"
#include "Platform/PhysicsKit/KitTasks.h"

class btBvhTriangleMeshShape;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btTriangleIndexVertexArray;
class btTypedConstraint;
struct btJointFeedback;

// The physics kit: a foundation with the engine's allocator and error stream, the SDK with its
// materials and cooked meshes, scenes of static and dynamic actors with shapes, simulated by
// Bullet in one task on the engine's dispatcher, with contact, trigger and joint-break reports
// delivered in the blocking fetch, ray and overlap queries, and cooking into our own checked
// byte format. Every call with a non-finite pose, velocity or distance is refused with an
// invalid-parameter report.
namespace physx
{
// Kit objects live in memory from the foundation's allocator.
class PxUserAllocated
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* pointer);
};

// 3.3.1
constexpr uint32_t PX_PHYSICS_VERSION = (3u << 24) | (3u << 16) | (1u << 8);

namespace PxErrorCode
{
enum Enum
{
    eNO_ERROR = 0,
    eDEBUG_INFO = 1,
    eDEBUG_WARNING = 2,
    eINVALID_PARAMETER = 4,
    eINVALID_OPERATION = 8,
    eOUT_OF_MEMORY = 16,
    eINTERNAL_ERROR = 32,
    eABORT = 64,
    ePERF_WARNING = 128,
};
}

class PxAllocatorCallback
{
public:
    virtual ~PxAllocatorCallback() = default;
    // 16-byte aligned memory; the other arguments name the caller for the allocator's records.
    virtual void* allocate(size_t size, const char* typeName, const char* filename, int line) = 0;
    virtual void deallocate(void* ptr) = 0;
};

class PxErrorCallback
{
public:
    virtual ~PxErrorCallback() = default;
    virtual void reportError(PxErrorCode::Enum code, const char* message, const char* file, int line) = 0;
};

class PxFoundation
{
public:
    PxAllocatorCallback& getAllocatorCallback() const { return *m_allocator; }
    PxErrorCallback& getErrorCallback() const { return *m_errors; }
    void release();

private:
    friend PxFoundation* PxCreateFoundation(uint32_t, PxAllocatorCallback&, PxErrorCallback&);
    PxFoundation(PxAllocatorCallback& allocator, PxErrorCallback& errors) : m_allocator(&allocator), m_errors(&errors) {}
    PxAllocatorCallback* m_allocator;
    PxErrorCallback* m_errors;
};

// One foundation per process; null on a version mismatch or when one exists.
PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback);

// ---- flags ----

namespace PxShapeFlag
{
enum Enum : uint8_t
{
    eSIMULATION_SHAPE = 1,
    eSCENE_QUERY_SHAPE = 2,
    eTRIGGER_SHAPE = 4,
    eVISUALIZATION = 8,
};
}
using PxShapeFlags = uint8_t;

namespace PxActorType
{
enum Enum
{
    eRIGID_STATIC = 0,
    eRIGID_DYNAMIC = 1,
    eCLOTH = 5,
};
}

namespace PxActorTypeSelectionFlag
{
enum Enum : uint16_t
{
    eRIGID_STATIC = 1,
    eRIGID_DYNAMIC = 2,
    eCLOTH = 32,
};
}
using PxActorTypeSelectionFlags = uint16_t;

namespace PxActorFlag
{
enum Enum : uint8_t
{
    eVISUALIZATION = 1,
    eDISABLE_GRAVITY = 2,
    eSEND_SLEEP_NOTIFIES = 4,
    eDISABLE_SIMULATION = 8,
};
}
using PxActorFlags = uint8_t;

namespace PxRigidBodyFlag
{
enum Enum : uint8_t
{
    eKINEMATIC = 1,
    eUSE_KINEMATIC_TARGET_FOR_SCENE_QUERIES = 2,
    eENABLE_CCD = 4,
};
}
using PxRigidBodyFlags = uint8_t;

namespace PxSceneFlag
{
enum Enum : uint32_t
{
    eENABLE_ACTIVETRANSFORMS = 2,
    eENABLE_CCD = 4,
    eADAPTIVE_FORCE = 16,
};
}
using PxSceneFlags = uint32_t;

// What the filter shader asks of a pair and what the kit reports about it.
namespace PxPairFlag
{
enum Enum : uint16_t
{
    eSOLVE_CONTACT = 1 << 0,
    eMODIFY_CONTACTS = 1 << 1,
    eNOTIFY_TOUCH_FOUND = 1 << 2,
    eNOTIFY_TOUCH_PERSISTS = 1 << 3,
    eNOTIFY_TOUCH_LOST = 1 << 4,
    eNOTIFY_CONTACT_POINTS = 1 << 9,
    eDETECT_DISCRETE_CONTACT = 1 << 10,
    eDETECT_CCD_CONTACT = 1 << 11,
};
}
using PxPairFlags = uint16_t;

namespace PxFilterFlag
{
enum Enum : uint16_t
{
    eKILL = 1,
    eSUPPRESS = 2,
    eCALLBACK = 4,
};
}
using PxFilterFlags = uint16_t;

// The filter shader's view of an object: its kind in the low bits, kinematic and trigger bits.
namespace PxFilterObjectFlag
{
enum Enum : uint32_t
{
    eRIGID_STATIC = 0,
    eRIGID_DYNAMIC = 1,
    eKINEMATIC = 1 << 4,
    eTRIGGER = 1 << 5,
};
}
using PxFilterObjectAttributes = uint32_t;

// Decides, for each new shape pair, whether it collides (0) or not (eKILL, eSUPPRESS) and, in
// pairFlags, what is solved and reported. Called during the simulation, on the simulating thread.
using PxSimulationFilterShader = PxFilterFlags (*)(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                                   PxFilterObjectAttributes attributes1, PxFilterData filterData1, PxPairFlags& pairFlags,
                                                   const void* constantBlock, uint32_t constantBlockSize);

// ---- geometry ----

namespace PxGeometryType
{
enum Enum
{
    eSPHERE = 0,
    ePLANE = 1,
    eCAPSULE = 2,
    eBOX = 3,
    eCONVEXMESH = 4,
    eTRIANGLEMESH = 5,
    eHEIGHTFIELD = 6,
    eINVALID = -1,
};
}

class PxConvexMesh;
class PxTriangleMesh;
class PxHeightField;
class PxCloth;
class PxClothFabric;
struct PxClothParticle;
class PxBatchQuery;
struct PxBatchQueryDesc;

class PxGeometry
{
public:
    PxGeometryType::Enum getType() const { return mType; }

protected:
    explicit PxGeometry(PxGeometryType::Enum type) : mType(type) {}
    PxGeometryType::Enum mType;
};

class PxBoxGeometry : public PxGeometry
{
public:
    PxBoxGeometry() : PxGeometry(PxGeometryType::eBOX) {}
    explicit PxBoxGeometry(const PxVec3& halfExtents_) : PxGeometry(PxGeometryType::eBOX), halfExtents(halfExtents_) {}
    bool isValid() const { return halfExtents.isFinite() && halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f; }
    PxVec3 halfExtents;
};

class PxSphereGeometry : public PxGeometry
{
public:
    PxSphereGeometry() : PxGeometry(PxGeometryType::eSPHERE) {}
    explicit PxSphereGeometry(float radius_) : PxGeometry(PxGeometryType::eSPHERE), radius(radius_) {}
    bool isValid() const { return std::isfinite(radius) && radius > 0.0f; }
    float radius = 0.0f;
};

// A capsule along the x axis: a segment of twice halfHeight, swept by radius.
class PxCapsuleGeometry : public PxGeometry
{
public:
    PxCapsuleGeometry() : PxGeometry(PxGeometryType::eCAPSULE) {}
    PxCapsuleGeometry(float radius_, float halfHeight_) : PxGeometry(PxGeometryType::eCAPSULE), radius(radius_), halfHeight(halfHeight_) {}
    bool isValid() const { return std::isfinite(radius) && std::isfinite(halfHeight) && radius > 0.0f && halfHeight >= 0.0f; }
    float radius = 0.0f;
    float halfHeight = 0.0f;
};

// A mesh's scale along its own axes (the rotation of the scale axes is identity here).
struct PxMeshScale
{
    PxMeshScale() = default;
    explicit PxMeshScale(const PxVec3& scale_) : scale(scale_) {}
    PxMeshScale(const PxVec3& scale_, const PxQuat& rotation_) : scale(scale_), rotation(rotation_) {}
    bool isIdentity() const { return scale == PxVec3(1.0f); }
    PxVec3 scale{1.0f, 1.0f, 1.0f};
    PxQuat rotation;
};

class PxConvexMeshGeometry : public PxGeometry
{
public:
    PxConvexMeshGeometry() : PxGeometry(PxGeometryType::eCONVEXMESH) {}
    explicit PxConvexMeshGeometry(PxConvexMesh* mesh, const PxMeshScale& scaling = PxMeshScale())
        : PxGeometry(PxGeometryType::eCONVEXMESH), scale(scaling), convexMesh(mesh)
    {
    }
    bool isValid() const;
    PxMeshScale scale;
    PxConvexMesh* convexMesh = nullptr;
};

namespace PxMeshGeometryFlag
{
enum Enum : uint8_t
{
    eDOUBLE_SIDED = 2,
};
}

class PxTriangleMeshGeometry : public PxGeometry
{
public:
    PxTriangleMeshGeometry() : PxGeometry(PxGeometryType::eTRIANGLEMESH) {}
    explicit PxTriangleMeshGeometry(PxTriangleMesh* mesh, const PxMeshScale& scaling = PxMeshScale(), uint8_t flags = 0)
        : PxGeometry(PxGeometryType::eTRIANGLEMESH), scale(scaling), meshFlags(flags), triangleMesh(mesh)
    {
    }
    bool isValid() const;
    PxMeshScale scale;
    uint8_t meshFlags = 0;
    PxTriangleMesh* triangleMesh = nullptr;
};

// Any one geometry, as a shape keeps it.
class PxGeometryHolder
{
public:
    PxGeometryHolder() = default;
    explicit PxGeometryHolder(const PxGeometry& geometry) { storeAny(geometry); }
    PxGeometryType::Enum getType() const { return m_type; }
    const PxGeometry& any() const;
    const PxBoxGeometry& box() const { return m_box; }
    const PxSphereGeometry& sphere() const { return m_sphere; }
    const PxCapsuleGeometry& capsule() const { return m_capsule; }
    const PxConvexMeshGeometry& convexMesh() const { return m_convex; }
    const PxTriangleMeshGeometry& triangleMesh() const { return m_triangles; }
    void storeAny(const PxGeometry& geometry);

private:
    PxGeometryType::Enum m_type = PxGeometryType::eINVALID;
    PxBoxGeometry m_box;
    PxSphereGeometry m_sphere;
    PxCapsuleGeometry m_capsule;
    PxConvexMeshGeometry m_convex;
    PxTriangleMeshGeometry m_triangles;
};

// ---- materials ----

namespace PxCombineMode
{
enum Enum
{
    eAVERAGE = 0,
    eMIN = 1,
    eMULTIPLY = 2,
    eMAX = 3,
};
}

class PxMaterial : public PxUserAllocated
{
public:
    void setDynamicFriction(float value);
    float getDynamicFriction() const { return m_dynamicFriction; }
    void setStaticFriction(float value);
    float getStaticFriction() const { return m_staticFriction; }
    void setRestitution(float value);
    float getRestitution() const { return m_restitution; }
    void setFrictionCombineMode(PxCombineMode::Enum mode) { m_frictionCombine = mode; }
    PxCombineMode::Enum getFrictionCombineMode() const { return m_frictionCombine; }
    void setRestitutionCombineMode(PxCombineMode::Enum mode) { m_restitutionCombine = mode; }
    PxCombineMode::Enum getRestitutionCombineMode() const { return m_restitutionCombine; }
    // Drops the caller's reference; shapes that use the material keep it alive.
    void release();
    uint32_t getReferenceCount() const { return m_references; }

    void* userData = nullptr;

private:
    friend class PxPhysics;
    friend class PxShape;
    PxMaterial(class PxPhysics& physics, float staticFriction, float dynamicFriction, float restitution);
    void acquireReference() { ++m_references; }
    void releaseReference();

    class PxPhysics* m_physics;
    float m_staticFriction, m_dynamicFriction, m_restitution;
    PxCombineMode::Enum m_frictionCombine = PxCombineMode::eAVERAGE;
    PxCombineMode::Enum m_restitutionCombine = PxCombineMode::eAVERAGE;
    uint32_t m_references = 1;
};

// ---- cooked meshes ----

class PxInputStream
{
public:
    // Reads at most count bytes; returns how many were read.
    virtual uint32_t read(void* dest, uint32_t count) = 0;
    virtual ~PxInputStream() = default;
};

class PxOutputStream
{
public:
    // Writes count bytes; returns how many were written.
    virtual uint32_t write(const void* src, uint32_t count) = 0;
    virtual ~PxOutputStream() = default;
};

namespace PxTriangleMeshFlag
{
enum Enum : uint8_t
{
    eHAS_16BIT_TRIANGLE_INDICES = 2,
};
}

// A triangle mesh as cooked: its vertices, its triangles (degenerate ones dropped) and for each
// triangle the index of the source triangle it came from.
class PxTriangleMesh : public PxUserAllocated
{
public:
    uint32_t getNbVertices() const { return static_cast<uint32_t>(m_vertices.size()); }
    const PxVec3* getVertices() const { return m_vertices.data(); }
    uint32_t getNbTriangles() const { return static_cast<uint32_t>(m_indices.size() / 3); }
    // Three 32-bit indices per triangle.
    const void* getTriangles() const { return m_indices.data(); }
    uint8_t getTriangleMeshFlags() const { return 0; }
    const uint32_t* getTrianglesRemap() const { return m_remap.data(); }
    PxBounds3 getLocalBounds() const { return m_bounds; }
    void release();
    uint32_t getReferenceCount() const { return m_references; }

private:
    friend class PxPhysics;
    friend class PxShape;
    friend struct PxTriangleMeshAccess;
    PxTriangleMesh() = default;
    ~PxTriangleMesh();
    void acquireReference() { ++m_references; }
    void releaseReference();

    std::vector<PxVec3> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<uint32_t> m_remap;
    PxBounds3 m_bounds;
    btTriangleIndexVertexArray* m_bulletArray = nullptr;
    btBvhTriangleMeshShape* m_bulletShape = nullptr;
    uint32_t m_references = 1;
};

// One face of a convex hull: its plane (n, d with n.p + d = 0 on the face, n pointing out) and
// its vertices' run in the index buffer.
struct PxHullPolygon
{
    float mPlane[4];
    uint16_t mNbVerts;
    uint16_t mIndexBase;
};

class PxConvexMesh : public PxUserAllocated
{
public:
    uint32_t getNbVertices() const { return static_cast<uint32_t>(m_vertices.size()); }
    const PxVec3* getVertices() const { return m_vertices.data(); }
    uint32_t getNbPolygons() const { return static_cast<uint32_t>(m_polygons.size()); }
    bool getPolygonData(uint32_t index, PxHullPolygon& data) const;
    const uint8_t* getIndexBuffer() const { return m_indices.data(); }
    // Mass (the volume at density 1), inertia about the centre of mass and the centre of mass.
    void getMassInformation(float& mass, PxMat33& localInertia, PxVec3& localCenterOfMass) const;
    PxBounds3 getLocalBounds() const { return m_bounds; }
    void release();
    uint32_t getReferenceCount() const { return m_references; }

private:
    friend class PxPhysics;
    friend class PxShape;
    friend struct PxConvexMeshAccess;
    PxConvexMesh() = default;
    void acquireReference() { ++m_references; }
    void releaseReference();

    std::vector<PxVec3> m_vertices;
    std::vector<PxHullPolygon> m_polygons;
    std::vector<uint8_t> m_indices;
    float m_mass = 0.0f;
    PxMat33 m_inertia;
    PxVec3 m_centerOfMass;
    PxBounds3 m_bounds;
    uint32_t m_references = 1;
};

struct PxHeightFieldSample
{
    int16_t height = 0;
    uint8_t materialIndex0 = 0;
    uint8_t materialIndex1 = 0;
};

namespace PxHeightFieldFormat
{
enum Enum
{
    eS16_TM = 1,
};
}

struct PxStridedData
{
    uint32_t stride = 0;
    const void* data = nullptr;
};

struct PxHeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    PxHeightFieldFormat::Enum format = PxHeightFieldFormat::eS16_TM;
    PxStridedData samples;
    float thickness = -1.0f;
    float convexEdgeThreshold = 0.0f;
    uint16_t flags = 0;
    bool isValid() const;
};

// The samples of a height field, rows by columns.
class PxHeightField : public PxUserAllocated
{
public:
    uint32_t getNbRows() const { return m_rows; }
    uint32_t getNbColumns() const { return m_columns; }
    PxHeightFieldSample getSample(uint32_t row, uint32_t column) const { return m_samples[row * m_columns + column]; }
    float getThickness() const { return m_thickness; }
    void release();

private:
    friend class PxPhysics;
    PxHeightField() = default;
    uint32_t m_rows = 0, m_columns = 0;
    float m_thickness = -1.0f;
    std::vector<PxHeightFieldSample> m_samples;
};

// ---- cooking ----

namespace PxPlatform
{
enum Enum
{
    ePC = 0,
    eXENON = 1,
    ePLAYSTATION3 = 2,
    eARM = 3,
    eWIIU = 4,
};
}

struct PxCookingParams
{
    explicit PxCookingParams(const PxTolerancesScale& sc)
        : skinWidth(0.025f * sc.length), areaTestEpsilon(0.06f * sc.length * sc.length), scale(sc)
    {
    }
    PxPlatform::Enum targetPlatform = PxPlatform::ePC;
    float skinWidth;
    float areaTestEpsilon;
    bool suppressTriangleMeshRemapTable = false;
    bool buildTriangleAdjacencies = false;
    PxTolerancesScale scale;
    uint32_t meshPreprocessParams = 0;
    uint32_t meshCookingHint = 0;
    float meshSizePerformanceTradeOff = 0.55f;
};

struct PxBoundedData
{
    uint32_t count = 0;
    uint32_t stride = 0;
    const void* data = nullptr;
};

namespace PxMeshFlag
{
enum Enum : uint16_t
{
    eFLIPNORMALS = 1,
    e16_BIT_INDICES = 2,
};
}

struct PxTriangleMeshDesc
{
    PxBoundedData points;
    PxBoundedData triangles;
    PxStridedData materialIndices;
    uint16_t flags = 0;
    float convexEdgeThreshold = 0.001f;
    bool isValid() const;
};

namespace PxConvexFlag
{
enum Enum : uint16_t
{
    e16_BIT_INDICES = 1,
    eCOMPUTE_CONVEX = 4,
};
}

struct PxConvexMeshDesc
{
    PxBoundedData points;
    PxBoundedData polygons;
    PxBoundedData indices;
    uint16_t flags = 0;
    uint16_t vertexLimit = 256;
    bool isValid() const;
};

namespace PxConvexMeshCookingResult
{
enum Enum
{
    eSUCCESS = 0,
    eZERO_AREA_TEST_FAILED = 1,
    ePOLYGONS_LIMIT_REACHED = 2,
    eFAILURE = 3,
};
}

class PxCooking : public PxUserAllocated
{
public:
    const PxCookingParams& getParams() const { return m_params; }
    void setParams(const PxCookingParams& params) { m_params = params; }
    // Writes the mesh in our format; false (with a report) when the description is not usable.
    bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const;
    // The hull of the points (eCOMPUTE_CONVEX; at most vertexLimit vertices) in our format.
    bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream, PxConvexMeshCookingResult::Enum* condition = nullptr) const;
    void release();

private:
    friend PxCooking* PxCreateCooking(uint32_t, PxFoundation&, const PxCookingParams&);
    explicit PxCooking(const PxCookingParams& params) : m_params(params) {}
    PxCookingParams m_params;
};

PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params);

// ---- shapes and actors ----

class PxRigidActor;
class PxRigidDynamic;
class PxRigidStatic;
class PxRigidBody;
class PxScene;
class PxPhysics;

class PxShape : public PxUserAllocated
{
public:
    PxGeometryType::Enum getGeometryType() const { return m_geometry.getType(); }
    const PxGeometryHolder& getGeometry() const { return m_geometry; }
    bool getBoxGeometry(PxBoxGeometry& geometry) const;
    bool getSphereGeometry(PxSphereGeometry& geometry) const;
    bool getCapsuleGeometry(PxCapsuleGeometry& geometry) const;
    bool getConvexMeshGeometry(PxConvexMeshGeometry& geometry) const;
    bool getTriangleMeshGeometry(PxTriangleMeshGeometry& geometry) const;
    // The new geometry must be of the same type and valid.
    void setGeometry(const PxGeometry& geometry);

    PxTransform getLocalPose() const { return m_localPose; }
    void setLocalPose(const PxTransform& pose);
    PxShapeFlags getFlags() const { return m_flags; }
    void setFlag(PxShapeFlag::Enum flag, bool value);
    void setFlags(PxShapeFlags flags);

    PxFilterData getSimulationFilterData() const { return m_simulationFilter; }
    // The shape's pairs are filtered again with the new words.
    void setSimulationFilterData(const PxFilterData& data);
    PxFilterData getQueryFilterData() const { return m_queryFilter; }
    void setQueryFilterData(const PxFilterData& data) { m_queryFilter = data; }

    void setMaterials(PxMaterial* const* materials, uint16_t count);
    uint16_t getNbMaterials() const { return static_cast<uint16_t>(m_materials.size()); }
    uint32_t getMaterials(PxMaterial** buffer, uint32_t bufferSize) const;
    PxMaterial* getMaterial() const { return m_materials.empty() ? nullptr : m_materials[0]; }

    void setContactOffset(float offset);
    float getContactOffset() const { return m_contactOffset; }
    void setRestOffset(float offset);
    float getRestOffset() const { return m_restOffset; }

    PxRigidActor* getActor() const { return m_actor; }

    void* userData = nullptr;

private:
    friend class PxRigidActor;
    friend struct PxShapeAccess;
    PxShape(PxRigidActor& actor, const PxGeometry& geometry, PxMaterial* const* materials, uint16_t materialCount, PxShapeFlags flags);
    ~PxShape();

    PxRigidActor* m_actor;
    PxGeometryHolder m_geometry;
    PxTransform m_localPose;
    PxShapeFlags m_flags;
    PxFilterData m_simulationFilter;
    PxFilterData m_queryFilter;
    std::vector<PxMaterial*> m_materials;
    float m_contactOffset = 0.02f;
    float m_restOffset = 0.0f;
    // Bullet's form: the shape's own collision shape, and the collision object it sits in when it
    // is not a part of its body's (its own, for static actors, triggers and query-only shapes).
    btCollisionShape* m_bulletShape = nullptr;
    btCollisionObject* m_ownObject = nullptr;
};

class PxActor : public PxUserAllocated
{
public:
    PxActorType::Enum getType() const { return m_type; }
    PxScene* getScene() const { return m_scene; }
    PxRigidActor* isRigidActor();
    PxRigidStatic* isRigidStatic();
    PxRigidDynamic* isRigidDynamic();
    PxRigidBody* isRigidBody();
    PxCloth* isCloth();
    PxActorFlags getActorFlags() const { return m_actorFlags; }
    void setActorFlag(PxActorFlag::Enum flag, bool value);
    // The bounds of every shape, in world space, extents scaled by inflation.
    PxBounds3 getWorldBounds(float inflation = 1.01f) const;
    // Removes the actor from its scene and frees it with its shapes.
    void release();

    void* userData = nullptr;

protected:
    PxActor(PxPhysics& physics, PxActorType::Enum type);
    virtual ~PxActor();

    friend class PxScene;
    friend struct PxActorAccess;
    PxPhysics* m_physics;
    PxActorType::Enum m_type;
    PxScene* m_scene = nullptr;
    PxActorFlags m_actorFlags = PxActorFlag::eVISUALIZATION;
};

class PxRigidActor : public PxActor
{
public:
    PxTransform getGlobalPose() const;
    void setGlobalPose(const PxTransform& pose, bool autowake = true);

    // Creates a shape of this actor with one material (flags: simulation, query, visualisation by
    // default); null with a report when the geometry or the material is not usable.
    PxShape* createShape(const PxGeometry& geometry, const PxMaterial& material,
                         PxShapeFlags flags = PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE | PxShapeFlag::eVISUALIZATION);
    PxShape* createShape(const PxGeometry& geometry, PxMaterial* const* materials, uint16_t materialCount,
                         PxShapeFlags flags = PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE | PxShapeFlag::eVISUALIZATION);
    uint32_t getNbShapes() const { return static_cast<uint32_t>(m_shapes.size()); }
    uint32_t getShapes(PxShape** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    // Removes the shape from the actor and frees it; touching pairs are reported lost, removed.
    void detachShape(PxShape& shape, bool wakeOnLostTouch = true);

protected:
    PxRigidActor(PxPhysics& physics, PxActorType::Enum type, const PxTransform& pose) : PxActor(physics, type), m_pose(pose) {}
    ~PxRigidActor() override;

    friend class PxShape;
    friend struct PxActorAccess;
    // Rebuilds the actor's Bullet objects after a change of its shapes.
    virtual void rebuildShapes() = 0;
    // Where a shape of this actor is, in world space, now.
    PxTransform shapeWorldPose(const PxShape& shape) const { return getGlobalPose().transform(shape.getLocalPose()); }

    PxTransform m_pose;
    std::vector<PxShape*> m_shapes;
};

class PxRigidStatic : public PxRigidActor
{
private:
    friend class PxPhysics;
    friend struct PxActorAccess;
    PxRigidStatic(PxPhysics& physics, const PxTransform& pose) : PxRigidActor(physics, PxActorType::eRIGID_STATIC, pose) {}
    ~PxRigidStatic() override;
    void rebuildShapes() override;
};

class PxRigidBody : public PxRigidActor
{
public:
    PxTransform getCMassLocalPose() const { return m_massLocalPose; }
    void setCMassLocalPose(const PxTransform& pose);
    float getMass() const { return m_mass; }
    void setMass(float mass);
    float getInvMass() const { return m_mass > 0.0f ? 1.0f / m_mass : 0.0f; }
    PxVec3 getMassSpaceInertiaTensor() const { return m_inertia; }
    void setMassSpaceInertiaTensor(const PxVec3& inertia);

    // The centre of mass's velocity.
    PxVec3 getLinearVelocity() const;
    void setLinearVelocity(const PxVec3& velocity, bool autowake = true);
    PxVec3 getAngularVelocity() const;
    void setAngularVelocity(const PxVec3& velocity, bool autowake = true);
    float getLinearDamping() const { return m_linearDamping; }
    void setLinearDamping(float damping);
    float getAngularDamping() const { return m_angularDamping; }
    void setAngularDamping(float damping);

    PxRigidBodyFlags getRigidBodyFlags() const { return m_bodyFlags; }
    void setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value);

protected:
    PxRigidBody(PxPhysics& physics, const PxTransform& pose) : PxRigidActor(physics, PxActorType::eRIGID_DYNAMIC, pose) {}

    friend struct PxActorAccess;
    PxTransform m_massLocalPose;
    float m_mass = 1.0f;
    PxVec3 m_inertia{1.0f, 1.0f, 1.0f};
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.05f;
    PxRigidBodyFlags m_bodyFlags = 0;
};

class PxRigidDynamic : public PxRigidBody
{
public:
    // A kinematic body moves to the target during the next simulation; the target is cleared then.
    void setKinematicTarget(const PxTransform& destination);
    bool getKinematicTarget(PxTransform& target) const;
    bool isSleeping() const;
    void wakeUp();
    void putToSleep();
    float getSleepThreshold() const { return m_sleepThreshold; }
    void setSleepThreshold(float threshold);
    float getWakeCounter() const { return m_wakeCounter; }
    void setWakeCounter(float seconds) { m_wakeCounter = seconds; }
    void setSolverIterationCounts(uint32_t minPositionIterations, uint32_t minVelocityIterations = 1);
    void getSolverIterationCounts(uint32_t& minPositionIterations, uint32_t& minVelocityIterations) const;

private:
    friend class PxPhysics;
    friend class PxScene;
    friend class PxRigidBody;
    friend class PxActor;
    friend struct PxActorAccess;
    PxRigidDynamic(PxPhysics& physics, const PxTransform& pose);
    ~PxRigidDynamic() override;
    void rebuildShapes() override;
    // Bullet's body frame is the centre of mass's: the actor's pose times the mass frame.
    void applyMassProperties();
    void syncOwnObjects();

    btRigidBody* m_body = nullptr;
    btCollisionShape* m_bodyShape = nullptr; // owned when it is the compound or the empty shape
    bool m_ownsBodyShape = false;
    bool m_hasKinematicTarget = false;
    PxTransform m_kinematicTarget;
    float m_sleepThreshold = 0.005f;
    float m_wakeCounter = 0.4f;
    uint32_t m_positionIterations = 4;
    uint32_t m_velocityIterations = 1;
    bool m_wasSleeping = false;
    // The simulation shapes Bullet's body is made of, by child index.
    std::vector<PxShape*> m_parts;
};

class PxRigidBodyExt
{
public:
    // Sets the body's mass, centre of mass and inertia from its simulation shapes (boxes, spheres,
    // capsules, convex meshes) at a uniform density. False when no shape has a volume.
    static bool setMassAndUpdateInertia(PxRigidBody& body, float mass, const PxVec3* massLocalPose = nullptr);
};

class PxShapeExt
{
public:
    static PxTransform getGlobalPose(const PxShape& shape, const PxRigidActor& actor) { return actor.getGlobalPose().transform(shape.getLocalPose()); }
    static PxBounds3 getWorldBounds(const PxShape& shape, const PxRigidActor& actor, float inflation = 1.01f);
};

// ---- joints ----

class PxJoint;

namespace PxConstraintFlag
{
enum Enum : uint16_t
{
    eBROKEN = 1,
};
}

class PxConstraint
{
public:
    // The force and torque the constraint applied in the last step.
    void getForce(PxVec3& linear, PxVec3& angular) const;
    // The joint that owns the constraint; typeID names its kind.
    void* getExternalReference(uint32_t& typeID) const;
    uint16_t getFlags() const { return m_broken ? PxConstraintFlag::eBROKEN : 0; }

private:
    friend class PxJoint;
    friend class PxScene;
    friend struct PxSceneState;
    explicit PxConstraint(PxJoint& joint) : m_joint(&joint) {}
    PxJoint* m_joint;
    bool m_broken = false;
};

namespace PxJointConcreteType
{
enum Enum : uint32_t
{
    eFIXED = 1,
};
}

// A joint that holds two actors (or one and the world) in their relative frames; it breaks when
// the force it needs exceeds its break force.
class PxJoint : public PxUserAllocated
{
public:
    void getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const;
    void setBreakForce(float force, float torque);
    void getBreakForce(float& force, float& torque) const;
    PxConstraint* getConstraint() { return &m_constraint; }
    void release();

    void* userData = nullptr;

private:
    friend PxJoint* PxFixedJointCreate(PxPhysics&, PxRigidActor*, const PxTransform&, PxRigidActor*, const PxTransform&);
    friend class PxScene;
    friend class PxConstraint;
    friend struct PxSceneState;
    PxJoint();
    ~PxJoint();

    PxConstraint m_constraint;
    PxRigidActor* m_actors[2] = {nullptr, nullptr};
    float m_breakForce = 3.4028235e38f;
    float m_breakTorque = 3.4028235e38f;
    PxScene* m_scene = nullptr;
    PxPhysics* m_physics = nullptr;
    btTypedConstraint* m_bulletConstraint = nullptr;
    btJointFeedback* m_feedback = nullptr;
    bool m_inWorld = false;
};

// A joint between two actors of one scene (either may be null: the world); null with a report when
// neither actor is dynamic or they are not in one scene.
PxJoint* PxFixedJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& localFrame0, PxRigidActor* actor1,
                            const PxTransform& localFrame1);

// ---- simulation events ----

struct PxConstraintInfo
{
    PxConstraint* constraint = nullptr;
    void* externalReference = nullptr;
    uint32_t type = 0;
};

struct PxContactPairPoint
{
    PxVec3 position;
    float separation = 0.0f;
    // Points from the second shape to the first.
    PxVec3 normal;
    uint32_t internalFaceIndex0 = 0xFFFFFFFFu;
    PxVec3 impulse;
    uint32_t internalFaceIndex1 = 0xFFFFFFFFu;
};

namespace PxContactPairFlag
{
enum Enum : uint16_t
{
    eREMOVED_SHAPE_0 = 1,
    eREMOVED_SHAPE_1 = 2,
    eACTOR_PAIR_HAS_FIRST_TOUCH = 4,
    eACTOR_PAIR_LOST_TOUCH = 8,
    eINTERNAL_HAS_IMPULSES = 16,
};
}

struct PxContactPair
{
    // Copies at most capacity points; returns how many were copied.
    uint32_t extractContacts(PxContactPairPoint* userBuffer, uint32_t bufferSize) const;

    PxShape* shapes[2] = {nullptr, nullptr};
    const PxContactPairPoint* contactPoints = nullptr;
    uint32_t contactCount = 0;
    uint16_t flags = 0;
    PxPairFlags events = 0;
};

namespace PxContactPairHeaderFlag
{
enum Enum : uint16_t
{
    eREMOVED_ACTOR_0 = 1,
    eREMOVED_ACTOR_1 = 2,
};
}

struct PxContactPairHeader
{
    PxRigidActor* actors[2] = {nullptr, nullptr};
    uint16_t flags = 0;
};

namespace PxTriggerPairFlag
{
enum Enum : uint8_t
{
    eREMOVED_SHAPE_TRIGGER = 1,
    eREMOVED_SHAPE_OTHER = 2,
};
}

struct PxTriggerPair
{
    PxShape* triggerShape = nullptr;
    PxRigidActor* triggerActor = nullptr;
    PxShape* otherShape = nullptr;
    PxRigidActor* otherActor = nullptr;
    // eNOTIFY_TOUCH_FOUND or eNOTIFY_TOUCH_LOST.
    PxPairFlag::Enum status = PxPairFlag::eNOTIFY_TOUCH_FOUND;
    uint8_t flags = 0;
};

// Called from the blocking fetch, on the fetching thread.
class PxSimulationEventCallback
{
public:
    virtual void onConstraintBreak(PxConstraintInfo* constraints, uint32_t count) = 0;
    virtual void onWake(PxActor** actors, uint32_t count) = 0;
    virtual void onSleep(PxActor** actors, uint32_t count) = 0;
    virtual void onContact(const PxContactPairHeader& pairHeader, const PxContactPair* pairs, uint32_t pairCount) = 0;
    virtual void onTrigger(PxTriggerPair* pairs, uint32_t count) = 0;
    virtual ~PxSimulationEventCallback() = default;
};

// ---- queries ----

namespace PxHitFlag
{
enum Enum : uint16_t
{
    ePOSITION = 1,
    eNORMAL = 2,
    eDISTANCE = 4,
    eUV = 8,
    eMESH_MULTIPLE = 32,
    eMESH_BOTH_SIDES = 128,
};
}
using PxHitFlags = uint16_t;

struct PxQueryHit
{
    PxRigidActor* actor = nullptr;
    PxShape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFFu;
};

struct PxLocationHit : PxQueryHit
{
    PxHitFlags flags = 0;
    PxVec3 position;
    PxVec3 normal;
    float distance = 3.4028235e38f;
};

struct PxRaycastHit : PxLocationHit
{
    float u = 0.0f, v = 0.0f;
};

struct PxOverlapHit : PxQueryHit
{
};

struct PxSweepHit : PxLocationHit
{
};

namespace PxQueryFlag
{
enum Enum : uint16_t
{
    eSTATIC = 1,
    eDYNAMIC = 2,
    ePREFILTER = 4,
    ePOSTFILTER = 8,
    eANY_HIT = 16,
    eNO_BLOCK = 32,
};
}
using PxQueryFlags = uint16_t;

namespace PxQueryHitType
{
enum Enum
{
    eNONE = 0,
    eTOUCH = 1,
    eBLOCK = 2,
};
}

struct PxQueryFilterData
{
    PxQueryFilterData() = default;
    explicit PxQueryFilterData(PxQueryFlags flags_) : flags(flags_) {}
    PxQueryFilterData(const PxFilterData& data_, PxQueryFlags flags_) : data(data_), flags(flags_) {}
    PxFilterData data;
    PxQueryFlags flags = PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC;
};

class PxQueryFilterCallback
{
public:
    virtual PxQueryHitType::Enum preFilter(const PxFilterData& filterData, const PxShape* shape, const PxRigidActor* actor,
                                           PxHitFlags& queryFlags) = 0;
    virtual PxQueryHitType::Enum postFilter(const PxFilterData& filterData, const PxQueryHit& hit) = 0;
    virtual ~PxQueryFilterCallback() = default;
};

// Where a query puts what it finds: the nearest blocking hit, and touching hits in the touch
// buffer. When the buffer is full, processTouches gets it (returning false ends the query); the
// touches of the last, partly filled buffer stay in touches[0 .. nbTouches) when the query ends.
// Touches beyond the nearest block are dropped.
template <typename HitType>
struct PxHitCallback
{
    PxHitCallback(HitType* touchBuffer, uint32_t touchBufferSize) : touches(touchBuffer), maxNbTouches(touchBufferSize) {}
    virtual ~PxHitCallback() = default;
    virtual bool processTouches(const HitType* buffer, uint32_t nbHits) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }

    HitType block;
    bool hasBlock = false;
    HitType* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};

template <typename HitType>
struct PxHitBuffer : PxHitCallback<HitType>
{
    explicit PxHitBuffer(HitType* touchBuffer = nullptr, uint32_t touchBufferSize = 0) : PxHitCallback<HitType>(touchBuffer, touchBufferSize) {}
    bool processTouches(const HitType*, uint32_t) override { return false; }
    uint32_t getNbTouches() const { return this->nbTouches; }
    const HitType& getTouch(uint32_t index) const { return this->touches[index]; }
};

using PxRaycastCallback = PxHitCallback<PxRaycastHit>;
using PxOverlapCallback = PxHitCallback<PxOverlapHit>;
using PxSweepCallback = PxHitCallback<PxSweepHit>;
using PxSweepBuffer = PxHitBuffer<PxSweepHit>;
using PxRaycastBuffer = PxHitBuffer<PxRaycastHit>;
using PxOverlapBuffer = PxHitBuffer<PxOverlapHit>;

template <int N>
struct PxOverlapBufferN : PxOverlapBuffer
{
    PxOverlapBufferN() : PxOverlapBuffer(hits, N) {}
    PxOverlapHit hits[N];
};

template <int N>
struct PxRaycastBufferN : PxRaycastBuffer
{
    PxRaycastBufferN() : PxRaycastBuffer(hits, N) {}
    PxRaycastHit hits[N];
};

class PxGeometryQuery
{
public:
    // Hits of a ray against one geometry at a pose: at most maxHits (one per shape unless the
    // mesh-multiple flag is set), distance 0 with the normal against the ray when it starts inside.
    static uint32_t raycast(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry, const PxTransform& pose, float maxDist,
                            PxHitFlags hitFlags, uint32_t maxHits, PxRaycastHit* rayHits);
    static bool overlap(const PxGeometry& geometry0, const PxTransform& pose0, const PxGeometry& geometry1, const PxTransform& pose1);
    static PxBounds3 getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation = 1.01f);
};

// ---- scenes ----

struct PxSceneDesc
{
    explicit PxSceneDesc(const PxTolerancesScale& scale);
    bool isValid() const;

    PxVec3 gravity;
    PxSimulationEventCallback* simulationEventCallback = nullptr;
    PxSimulationFilterShader filterShader = nullptr;
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
    PxCpuDispatcher* cpuDispatcher = nullptr;
    PxSceneFlags flags = 0;
    float bounceThresholdVelocity;
    float contactCorrelationDistance;
    float frictionOffsetThreshold;
    float meshContactMargin;
    uint32_t solverBatchSize = 128;
    uint32_t nbContactDataBlocks = 0;
    uint32_t maxNbContactDataBlocks = 65536;
    uint32_t contactReportStreamBufferSize = 8192;
    uint32_t ccdMaxPasses = 1;
    float wakeCounterResetValue = 0.4f;
    PxTolerancesScale tolerancesScale;
};

struct PxSceneState;

class PxScene : public PxUserAllocated
{
public:
    void release();

    // Adds an actor that is in no scene; its joints join with it.
    void addActor(PxActor& actor);
    void removeActor(PxActor& actor, bool wakeOnLostTouch = true);
    uint32_t getNbActors(PxActorTypeSelectionFlags types) const;
    uint32_t getActors(PxActorTypeSelectionFlags types, PxActor** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    void setGravity(const PxVec3& gravity);
    PxVec3 getGravity() const;
    void setBounceThresholdVelocity(float velocity);
    float getBounceThresholdVelocity() const;
    void setSimulationEventCallback(PxSimulationEventCallback* callback);
    PxSimulationEventCallback* getSimulationEventCallback() const;
    PxTaskManager* getTaskManager() const;
    PxSceneFlags getFlags() const;
    PxPhysics& getPhysics() const { return *m_physics; }

    // Starts one step of dt as a task on the scene's dispatcher; the completion task (may be null)
    // holds one more reference until the step is done.
    void simulate(float elapsedTime, PxBaseTask* completionTask = nullptr, void* scratchMemBlock = nullptr, uint32_t scratchMemBlockSize = 0,
                  bool controlSimulation = true);
    // Whether the step is done (waiting for it when block is set).
    bool checkResults(bool block = false);
    // Ends the step: the simulation-event callbacks run here, on this thread. False when not
    // blocking and the step is not done, or when no step runs.
    bool fetchResults(bool block = false, uint32_t* errorState = nullptr);

    // The nearest blocking hit and the touches before it, of shapes with the query flag.
    bool raycast(const PxVec3& origin, const PxVec3& unitDir, float distance, PxRaycastCallback& hitCall, PxHitFlags hitFlags,
                 const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filterCall = nullptr) const;
    // The nearest blocking hit of a convex geometry (box, sphere, capsule) moved from pose along the
    // unit direction, and the touches before it; the normal faces the moving geometry. A shape
    // the geometry starts in is not hit.
    bool sweep(const PxGeometry& geometry, const PxTransform& pose, const PxVec3& unitDir, float distance, PxSweepCallback& hitCall,
               PxHitFlags hitFlags = PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE,
               const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filterCall = nullptr) const;
    // Rays answered together (Vehicles.h).
    PxBatchQuery* createBatchQuery(const PxBatchQueryDesc& desc);
    // The shapes that overlap the geometry; a blocking hit ends the query.
    bool overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hitCall,
                 const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filterCall = nullptr) const;

    PxSceneState& state() const { return *m_state; }

private:
    friend class PxPhysics;
    PxScene(PxPhysics& physics, const PxSceneDesc& desc);
    ~PxScene();

    PxPhysics* m_physics;
    PxSceneState* m_state;
};

// ---- the SDK ----

class PxProfileZoneManager;

class PxPhysics : public PxUserAllocated
{
public:
    void release();
    PxFoundation& getFoundation() const { return *m_foundation; }
    const PxTolerancesScale& getTolerancesScale() const { return m_scale; }

    PxScene* createScene(const PxSceneDesc& desc);
    uint32_t getNbScenes() const { return static_cast<uint32_t>(m_scenes.size()); }
    PxRigidStatic* createRigidStatic(const PxTransform& pose);
    PxRigidDynamic* createRigidDynamic(const PxTransform& pose);
    // A cloth of the fabric's particles (Cloth.h), at the pose; null with a report when the
    // particles are missing or the pose is not valid.
    PxCloth* createCloth(const PxTransform& globalPose, PxClothFabric& fabric, const PxClothParticle* particles, uint16_t flags);

    PxMaterial* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    uint32_t getNbMaterials() const { return static_cast<uint32_t>(m_materials.size()); }
    // Materials in creation order.
    uint32_t getMaterials(PxMaterial** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    // Meshes from bytes cooked in our format; null with a report for anything else.
    PxTriangleMesh* createTriangleMesh(PxInputStream& stream);
    PxConvexMesh* createConvexMesh(PxInputStream& stream);
    PxHeightField* createHeightField(const PxHeightFieldDesc& desc);

    // Which optional modules were registered (articulations, height fields, cloth, particles).
    uint32_t getRegisteredModules() const { return m_modules; }

private:
    friend PxPhysics* PxCreateBasePhysics(uint32_t, PxFoundation&, const PxTolerancesScale&, bool, PxProfileZoneManager*);
    friend void PxRegisterArticulations(PxPhysics&);
    friend void PxRegisterHeightFields(PxPhysics&);
    friend void PxRegisterCloth(PxPhysics&);
    friend void PxRegisterParticles(PxPhysics&);
    friend class PxMaterial;
    friend class PxScene;
    friend class PxActor;
    friend class PxJoint;
    friend PxJoint* PxFixedJointCreate(PxPhysics&, PxRigidActor*, const PxTransform&, PxRigidActor*, const PxTransform&);
    PxPhysics(PxFoundation& foundation, const PxTolerancesScale& scale) : m_foundation(&foundation), m_scale(scale) {}
    ~PxPhysics() = default;

    PxFoundation* m_foundation;
    PxTolerancesScale m_scale;
    std::vector<PxMaterial*> m_materials;
    std::vector<PxScene*> m_scenes;
    // Everything the SDK made that is not released yet goes with it.
    std::vector<PxActor*> m_actors;
    std::vector<PxJoint*> m_joints;
    uint32_t m_modules = 0;
};

PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale, bool trackOutstandingAllocations,
                               PxProfileZoneManager* profileZoneManager);
void PxRegisterArticulations(PxPhysics& physics);
void PxRegisterHeightFields(PxPhysics& physics);
void PxRegisterCloth(PxPhysics& physics);
void PxRegisterParticles(PxPhysics& physics);

// The extensions' filter shader: triggers report found and lost touches, everything else collides.
PxFilterFlags PxDefaultSimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData filterData0, PxFilterObjectAttributes attributes1,
                                              PxFilterData filterData1, PxPairFlags& pairFlags, const void* constantBlock, uint32_t constantBlockSize);

bool PxInitExtensions(PxPhysics& physics);
void PxCloseExtensions();
bool PxInitVehicleSDK(PxPhysics& physics);
void PxCloseVehicleSDK();
} // namespace physx
