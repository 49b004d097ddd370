#pragma once
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

// Batched ray queries and the kit's wheel vehicles. A batch query collects rays and answers them
// all in execute, each shape first passed through the batch's pre-filter shader with the ray's and
// the shape's query filter words. A vehicle is a rigid dynamic with wheels: each wheel casts one
// suspension ray along its travel direction, its spring and damper push the body up, and its tire
// drives, brakes and holds the body against sliding, within the surface's friction. All on the
// calling thread.
namespace physx
{
namespace PxBatchQueryStatus
{
enum Enum : uint8_t
{
    ePENDING = 0,
    eSUCCESS = 1,
    eOVERFLOW = 2,
};
}

struct PxRaycastQueryResult
{
    PxRaycastHit block;
    PxRaycastHit* touches = nullptr;
    uint32_t nbTouches = 0;
    void* userData = nullptr;
    uint8_t queryStatus = PxBatchQueryStatus::ePENDING;
    bool hasBlock = false;
};

using PxBatchQueryPreFilterShader = PxQueryHitType::Enum (*)(PxFilterData queryFilterData, PxFilterData objectFilterData, const void* constantBlock,
                                                             uint32_t constantBlockSize, PxHitFlags& hitFlags);
using PxBatchQueryPostFilterShader = PxQueryHitType::Enum (*)(PxFilterData queryFilterData, PxFilterData objectFilterData, const void* constantBlock,
                                                              uint32_t constantBlockSize, const PxQueryHit& hit);

// Where a batch writes its answers: one result per ray, in the order the rays were queued.
struct PxBatchQueryMemory
{
    PxBatchQueryMemory(uint32_t raycastResults, uint32_t sweepResults, uint32_t overlapResults)
        : raycastResultBufferSize(raycastResults), sweepResultBufferSize(sweepResults), overlapResultBufferSize(overlapResults)
    {
    }
    PxRaycastQueryResult* userRaycastResultBuffer = nullptr;
    PxRaycastHit* userRaycastTouchBuffer = nullptr;
    uint32_t raycastTouchBufferSize = 0;
    uint32_t raycastResultBufferSize;
    uint32_t sweepResultBufferSize;
    uint32_t overlapResultBufferSize;
};

struct PxBatchQueryDesc
{
    PxBatchQueryDesc(uint32_t maxRaycastsPerExecute, uint32_t maxSweepsPerExecute, uint32_t maxOverlapsPerExecute)
        : queryMemory(maxRaycastsPerExecute, maxSweepsPerExecute, maxOverlapsPerExecute)
    {
    }
    bool isValid() const { return queryMemory.raycastResultBufferSize == 0 || queryMemory.userRaycastResultBuffer != nullptr; }

    PxBatchQueryMemory queryMemory;
    PxBatchQueryPreFilterShader preFilterShader = nullptr;
    PxBatchQueryPostFilterShader postFilterShader = nullptr;
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
};

class PxBatchQuery : public PxUserAllocated
{
public:
    // Queued until execute; rays beyond the result buffer are refused with a report.
    void raycast(const PxVec3& origin, const PxVec3& unitDir, float distance, uint16_t maxTouchHits = 0,
                 PxHitFlags hitFlags = PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE,
                 const PxQueryFilterData& filterData = PxQueryFilterData(), void* userData = nullptr);
    // Answers every queued ray into the result buffer; the queue is empty afterwards.
    void execute();
    PxBatchQueryPreFilterShader getPreFilterShader() const { return m_desc.preFilterShader; }
    PxBatchQueryPostFilterShader getPostFilterShader() const { return m_desc.postFilterShader; }
    const PxBatchQueryMemory& getUserMemory() const { return m_desc.queryMemory; }
    void setUserMemory(const PxBatchQueryMemory& memory) { m_desc.queryMemory = memory; }
    uint32_t getNbQueuedRaycasts() const { return static_cast<uint32_t>(m_rays.size()); }
    void release();

private:
    friend PxBatchQuery* PxCreateBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc);
    PxBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc) : m_scene(&scene), m_desc(desc) {}

    struct Ray
    {
        PxVec3 origin, direction;
        float distance;
        PxHitFlags flags;
        PxQueryFilterData filterData;
        void* userData;
    };
    PxScene* m_scene;
    PxBatchQueryDesc m_desc;
    std::vector<Ray> m_rays;
};

// A batch query on the scene (PxScene::createBatchQuery); null with a report for a description
// that is not valid.
PxBatchQuery* PxCreateBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc);

// ---- vehicles ----

struct PxVehicleWheelData
{
    float mRadius = 0.0f;
    float mWidth = 0.0f;
    float mMass = 20.0f;
    float mMOI = 1.0f;
    float mDampingRate = 0.25f;
    float mMaxBrakeTorque = 1500.0f;
    float mMaxSteer = 0.0f;
};

struct PxVehicleSuspensionData
{
    float mSpringStrength = 0.0f;
    float mSpringDamperRate = 0.0f;
    float mMaxCompression = 0.3f;
    float mMaxDroop = 0.1f;
    float mSprungMass = 0.0f;
};

struct PxVehicleTireData
{
    // Lateral grip per unit of slip velocity and load, and the friction table's tire type.
    float mLatStiffX = 2.0f;
    float mLongitudinalStiffnessPerUnitGravity = 1000.0f;
    uint32_t mType = 0;
};

// The wheels' fixed description: their data and where they sit on the body, relative to its
// centre of mass.
class PxVehicleWheelsSimData : public PxUserAllocated
{
public:
    static PxVehicleWheelsSimData* allocate(uint32_t nbWheels);
    void free();
    uint32_t getNbWheels() const { return static_cast<uint32_t>(m_wheels.size()); }
    void setWheelData(uint32_t id, const PxVehicleWheelData& data) { m_wheels[id].wheel = data; }
    const PxVehicleWheelData& getWheelData(uint32_t id) const { return m_wheels[id].wheel; }
    void setSuspensionData(uint32_t id, const PxVehicleSuspensionData& data) { m_wheels[id].suspension = data; }
    const PxVehicleSuspensionData& getSuspensionData(uint32_t id) const { return m_wheels[id].suspension; }
    void setTireData(uint32_t id, const PxVehicleTireData& data) { m_wheels[id].tire = data; }
    const PxVehicleTireData& getTireData(uint32_t id) const { return m_wheels[id].tire; }
    // Unit direction the wheel moves as the suspension extends (down on an upright body).
    void setSuspTravelDirection(uint32_t id, const PxVec3& direction) { m_wheels[id].travel = direction.getNormalized(); }
    const PxVec3& getSuspTravelDirection(uint32_t id) const { return m_wheels[id].travel; }
    void setWheelCentreOffset(uint32_t id, const PxVec3& offset) { m_wheels[id].centre = offset; }
    const PxVec3& getWheelCentreOffset(uint32_t id) const { return m_wheels[id].centre; }
    void setSuspForceAppPointOffset(uint32_t id, const PxVec3& offset) { m_wheels[id].suspensionForceAt = offset; }
    const PxVec3& getSuspForceAppPointOffset(uint32_t id) const { return m_wheels[id].suspensionForceAt; }
    void setTireForceAppPointOffset(uint32_t id, const PxVec3& offset) { m_wheels[id].tireForceAt = offset; }
    const PxVec3& getTireForceAppPointOffset(uint32_t id) const { return m_wheels[id].tireForceAt; }
    // The words the wheel's suspension ray carries into the batch's pre-filter.
    void setSceneQueryFilterData(uint32_t id, const PxFilterData& data) { m_wheels[id].queryFilter = data; }
    const PxFilterData& getSceneQueryFilterData(uint32_t id) const { return m_wheels[id].queryFilter; }
    // A disabled wheel casts no ray and gives no force.
    void disableWheel(uint32_t id) { m_wheels[id].disabled = true; }
    void enableWheel(uint32_t id) { m_wheels[id].disabled = false; }
    bool getIsWheelDisabled(uint32_t id) const { return m_wheels[id].disabled; }

private:
    struct Wheel
    {
        PxVehicleWheelData wheel;
        PxVehicleSuspensionData suspension;
        PxVehicleTireData tire;
        PxVec3 travel{0.0f, -1.0f, 0.0f};
        PxVec3 centre, suspensionForceAt, tireForceAt;
        PxFilterData queryFilter;
        bool disabled = false;
    };
    explicit PxVehicleWheelsSimData(uint32_t nbWheels) : m_wheels(nbWheels) {}
    std::vector<Wheel> m_wheels;
};

// One wheel's state after an update.
struct PxWheelQueryResult
{
    PxVec3 suspLineStart, suspLineDir;
    float suspLineLength = 0.0f;
    bool isInAir = true;
    PxActor* tireContactActor = nullptr;
    PxShape* tireContactShape = nullptr;
    const PxMaterial* tireSurfaceMaterial = nullptr;
    uint32_t tireSurfaceType = 0;
    PxVec3 tireContactPoint, tireContactNormal;
    float tireFriction = 0.0f;
    float suspJounce = 0.0f;
    float suspSpringForce = 0.0f;
    PxVec3 tireLongitudinalDir, tireLateralDir;
    float longitudinalSlip = 0.0f, lateralSlip = 0.0f;
    float steerAngle = 0.0f;
    PxTransform localPose;
};

struct PxVehicleWheelQueryResult
{
    PxWheelQueryResult* wheelQueryResults = nullptr;
    uint32_t nbWheelQueryResults = 0;
};

namespace PxVehicleTypes
{
enum Enum : uint32_t
{
    eDRIVE4W = 0,
    eDRIVENW = 1,
    eDRIVETANK = 2,
    eNODRIVE = 3,
};
}

// A body with wheels; the drive is set per wheel (torque, brake, steer).
class PxVehicleWheels : public PxUserAllocated
{
public:
    PxRigidDynamic* getRigidDynamicActor() const { return m_actor; }
    uint32_t getNbWheels() const { return mWheelsSimData.getNbWheels(); }
    uint32_t getVehicleType() const { return m_type; }
    // The body's velocity along its forward axis (+z).
    float computeForwardSpeed() const;
    float getWheelRotationSpeed(uint32_t id) const { return m_wheelStates[id].rotationSpeed; }
    // Frees the vehicle, whatever its drive.
    void release() { delete this; }

    PxVehicleWheelsSimData& mWheelsSimData;

protected:
    friend void PxVehicleSuspensionRaycasts(PxBatchQuery*, uint32_t, PxVehicleWheels**, uint32_t, PxRaycastQueryResult*, const bool*);
    friend void PxVehicleUpdates(float, const PxVec3&, const class PxVehicleDrivableSurfaceToTireFrictionPairs&, uint32_t, PxVehicleWheels**,
                                 PxVehicleWheelQueryResult*);
    PxVehicleWheels(uint32_t type, uint32_t nbWheels);
    virtual ~PxVehicleWheels();
    // Per wheel: drive torque, brake torque, steer angle.
    virtual void getWheelControls(uint32_t id, float& drive, float& brake, float& steer) const = 0;

    struct WheelState
    {
        const PxRaycastQueryResult* raycast = nullptr; // the last suspension ray's answer
        PxVec3 rayStart, rayDirection;
        float rayLength = 0.0f;
        float jounce = 0.0f;
        float rotationSpeed = 0.0f;
        bool hasJounce = false;
    };
    uint32_t m_type;
    PxRigidDynamic* m_actor = nullptr;
    std::vector<WheelState> m_wheelStates;
};

class PxVehicleNoDrive : public PxVehicleWheels
{
public:
    static PxVehicleNoDrive* allocate(uint32_t nbWheels);
    // Takes the body and a copy of the wheels' description.
    void setup(PxPhysics* physics, PxRigidDynamic* vehicleActor, const PxVehicleWheelsSimData& wheelsData);
    void setDriveTorque(uint32_t id, float torque) { m_drive[id] = torque; }
    void setBrakeTorque(uint32_t id, float torque) { m_brake[id] = torque; }
    void setSteerAngle(uint32_t id, float angle) { m_steer[id] = angle; }
    float getDriveTorque(uint32_t id) const { return m_drive[id]; }
    float getBrakeTorque(uint32_t id) const { return m_brake[id]; }
    float getSteerAngle(uint32_t id) const { return m_steer[id]; }
    void free();

private:
    explicit PxVehicleNoDrive(uint32_t nbWheels);
    ~PxVehicleNoDrive() override;
    void getWheelControls(uint32_t id, float& drive, float& brake, float& steer) const override;
    std::vector<float> m_drive, m_brake, m_steer;
};

struct PxVehicleDrivableSurfaceType
{
    uint32_t mType = 0;
};

// Friction by surface type (from the contact shape's material) and tire type.
class PxVehicleDrivableSurfaceToTireFrictionPairs : public PxUserAllocated
{
public:
    static PxVehicleDrivableSurfaceToTireFrictionPairs* allocate(uint32_t maxNbTireTypes, uint32_t maxNbSurfaceTypes);
    // Materials and their surface types; every pair's friction starts at 1.
    void setup(uint32_t nbTireTypes, uint32_t nbSurfaceTypes, const PxMaterial** drivableSurfaceMaterials,
               const PxVehicleDrivableSurfaceType* drivableSurfaceTypes);
    void setTypePairFriction(uint32_t surfaceType, uint32_t tireType, float value);
    float getTypePairFriction(uint32_t surfaceType, uint32_t tireType) const;
    // The listed material's surface type; 0 for any other.
    uint32_t getSurfaceType(const PxMaterial* material) const;
    uint32_t getNbTireTypes() const { return m_tireTypes; }
    uint32_t getNbSurfaceTypes() const { return m_surfaceTypes; }
    void release();

private:
    PxVehicleDrivableSurfaceToTireFrictionPairs(uint32_t maxTireTypes, uint32_t maxSurfaceTypes) : m_maxTireTypes(maxTireTypes), m_maxSurfaceTypes(maxSurfaceTypes) {}
    uint32_t m_maxTireTypes, m_maxSurfaceTypes;
    uint32_t m_tireTypes = 0, m_surfaceTypes = 0;
    std::vector<const PxMaterial*> m_materials;
    std::vector<uint32_t> m_materialTypes;
    std::vector<float> m_friction;
};

// Queues one ray per enabled wheel of each vehicle (all, or those marked in vehiclesToRaycast)
// into the batch, executes it and gives each wheel its answer. The result buffer must hold a
// result per ray; rays beyond nbSceneQueryResults are not cast (the wheels are in the air).
void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, uint32_t nbVehicles, PxVehicleWheels** vehicles, uint32_t nbSceneQueryResults,
                                 PxRaycastQueryResult* sceneQueryResults, const bool* vehiclesToRaycast = nullptr);
// Applies the suspension and tire forces of the last raycasts for dt and writes each wheel's
// state (results may be null).
void PxVehicleUpdates(float timestep, const PxVec3& gravity, const PxVehicleDrivableSurfaceToTireFrictionPairs& frictionPairs, uint32_t nbVehicles,
                      PxVehicleWheels** vehicles, PxVehicleWheelQueryResult* vehicleWheelQueryResults);
// The masses above each of the points (relative to the centre of mass) that balance the body's
// total mass about the centre of mass, in the plane across gravityDirection (0 x, 1 y, 2 z).
void PxVehicleComputeSprungMasses(uint32_t nbSprungMasses, const PxVec3* sprungMassCoordinates, const PxVec3& centreOfMass, float totalMass,
                                  uint32_t gravityDirection, float* sprungMasses);
} // namespace physx
