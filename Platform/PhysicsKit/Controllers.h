#pragma once
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

// The kit's character controllers: upright capsules that move by sweeping through their scene,
// stopping at what they hit and sliding along it. Each controller has a kinematic actor of its
// own with one capsule shape, so that queries and other controllers meet it. Moves run on the
// calling thread; the filter and the hit report are called from inside a move.
namespace physx
{
// Positions in double precision, as large worlds keep them.
struct PxExtendedVec3
{
    PxExtendedVec3() = default;
    PxExtendedVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    double x = 0.0, y = 0.0, z = 0.0;
};

inline PxVec3 toVec3(const PxExtendedVec3& v) { return PxVec3(float(v.x), float(v.y), float(v.z)); }

class PxController;
class PxControllerManager;

struct PxControllerHit
{
    PxController* controller = nullptr;
    PxExtendedVec3 worldPos; // the contact point
    PxVec3 worldNormal;
    PxVec3 dir;              // the move's direction
    float length = 0.0f;     // the move's length
};

struct PxControllerShapeHit : PxControllerHit
{
    PxShape* shape = nullptr;
    PxRigidActor* actor = nullptr;
    uint32_t triangleIndex = 0xFFFFFFFFu;
};

struct PxControllersHit : PxControllerHit
{
    PxController* other = nullptr;
};

struct PxControllerObstacleHit : PxControllerHit
{
    const void* userData = nullptr;
};

class PxUserControllerHitReport
{
public:
    virtual void onShapeHit(const PxControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const PxControllersHit& hit) = 0;
    virtual void onObstacleHit(const PxControllerObstacleHit& hit) = 0;
    virtual ~PxUserControllerHitReport() = default;
};

// Whether two controllers collide; asked before one's move meets the other.
class PxControllerFilterCallback
{
public:
    virtual bool filter(const PxController& a, const PxController& b) = 0;
    virtual ~PxControllerFilterCallback() = default;
};

struct PxControllerFilters
{
    explicit PxControllerFilters(const PxFilterData* filterData = nullptr, PxQueryFilterCallback* callback = nullptr,
                                 PxControllerFilterCallback* cctFilterCallback = nullptr)
        : mFilterData(filterData), mFilterCallback(callback), mCCTFilterCallback(cctFilterCallback)
    {
    }
    const PxFilterData* mFilterData;
    PxQueryFilterCallback* mFilterCallback;
    PxQueryFlags mFilterFlags = PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER;
    PxControllerFilterCallback* mCCTFilterCallback;
};

namespace PxControllerCollisionFlag
{
enum Enum : uint8_t
{
    eCOLLISION_SIDES = 1,
    eCOLLISION_UP = 2,
    eCOLLISION_DOWN = 4,
};
}
using PxControllerCollisionFlags = uint8_t;

struct PxCapsuleControllerDesc
{
    bool isValid() const;

    PxExtendedVec3 position; // the capsule's centre
    PxVec3 upDirection{0.0f, 1.0f, 0.0f};
    float slopeLimit = 0.707f; // cosine of the steepest walkable slope
    float contactOffset = 0.1f;
    float stepOffset = 0.5f;
    float radius = 0.0f;
    float height = 0.0f; // between the two caps' centres
    PxMaterial* material = nullptr;
    PxUserControllerHitReport* reportCallback = nullptr;
    void* userData = nullptr;
};

class PxController : public PxUserAllocated
{
public:
    // Moves by disp (stopping at what it hits, sliding along it), at most a few passes; moves
    // shorter than minDist end the move. The collision flags say what stopped it.
    PxControllerCollisionFlags move(const PxVec3& disp, float minDist, float elapsedTime, const PxControllerFilters& filters);
    const PxExtendedVec3& getPosition() const { return m_position; }
    bool setPosition(const PxExtendedVec3& position);
    PxExtendedVec3 getFootPosition() const;
    PxRigidDynamic* getActor() const { return m_actor; }
    PxControllerManager* getManager() const { return m_manager; }
    float getRadius() const { return m_radius; }
    bool setRadius(float radius);
    float getHeight() const { return m_height; }
    bool setHeight(float height);
    float getStepOffset() const { return m_stepOffset; }
    void setStepOffset(float offset) { m_stepOffset = offset; }
    float getContactOffset() const { return m_contactOffset; }
    float getSlopeLimit() const { return m_slopeLimit; }
    const PxVec3& getUpDirection() const { return m_up; }
    PxUserControllerHitReport* getReportCallback() const { return m_report; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* userData) { m_userData = userData; }
    void release();

private:
    friend class PxControllerManager;
    PxController(PxControllerManager& manager, const PxCapsuleControllerDesc& desc, PxRigidDynamic& actor);
    ~PxController();
    PxCapsuleGeometry geometry() const { return PxCapsuleGeometry(m_radius, m_height * 0.5f); }
    PxTransform pose() const;
    void placeActor();

    PxControllerManager* m_manager;
    PxRigidDynamic* m_actor;
    PxExtendedVec3 m_position;
    PxVec3 m_up;
    float m_radius, m_height, m_contactOffset, m_stepOffset, m_slopeLimit;
    PxUserControllerHitReport* m_report;
    void* m_userData;
};

class PxControllerManager : public PxUserAllocated
{
public:
    // Null with a report for a description that is not valid.
    PxController* createController(const PxCapsuleControllerDesc& desc);
    uint32_t getNbControllers() const { return static_cast<uint32_t>(m_controllers.size()); }
    PxController* getController(uint32_t index) const { return index < m_controllers.size() ? m_controllers[index] : nullptr; }
    // The controller whose actor this is, or null.
    PxController* findController(const PxRigidActor* actor) const;
    PxScene& getScene() const { return *m_scene; }
    // Releases every controller.
    void purgeControllers();
    // Releases the controllers and the manager.
    void release();

private:
    friend PxControllerManager* PxCreateControllerManager(PxScene& scene);
    friend class PxController;
    explicit PxControllerManager(PxScene& scene) : m_scene(&scene) {}
    ~PxControllerManager() = default;

    PxScene* m_scene;
    std::vector<PxController*> m_controllers;
};

PxControllerManager* PxCreateControllerManager(PxScene& scene);
} // namespace physx
