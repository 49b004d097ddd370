/*
 * Keeps the 2-D physics settings within usable ranges and carries them to where they act. Gravity
 * goes to the live Box2D world, if there is one, and the tuning values go to the record
 * GetBox2DTuning returns, with angles turned from degrees into radians. Both a reset and a load
 * push the tuning, but only a load or SetGravity reaches the world. The layer matrix stays here as
 * one 32-bit row per layer, a set bit meaning that the pair collides. Class initialisation makes
 * the world state that class clean-up destroys, and in between each scene unload may rebuild an
 * empty world.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"
#include <algorithm>
#include <utility>
#include <box2d/box2d.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Physics2D/Box2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

void Physics2DSceneUnloadCallback() { ResetPhysics2DWorldIfEmpty(); }
} // namespace

// Most fields have no initialiser in the header, so this Reset gives them their first values; it
// also puts the default tuning in the engine's record.
Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) { Reset(); }

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    // Emptied first because a resize fills only the rows it adds: without this, rows edited
    // earlier would survive the reset.
    m_LayerCollisionMatrix.clear();
    m_LayerCollisionMatrix.resize_initialized(kPhysics2DLayerCount, 0xFFFFFFFFu);
    PushTuning();
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    m_MinPenetrationForPenalty = std::clamp(m_MinPenetrationForPenalty, 0.0001f, 1.0f);
    // Pointers let one loop clamp the fields in place. A stored time to sleep of 0 becomes 0.0001,
    // so none of these reaches the engine as zero or negative.
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed, &m_MaxRotationSpeed,
                         &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *value = std::clamp(*value, 0.0001f, 1000000.0f);
}

void Physics2DSettings::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Passing the field through its own setter also wakes the bodies that were asleep under the
    // old gravity.
    SetGravity(m_Gravity);
    PushTuning();
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    m_Gravity = gravity;
    b2World* world = GetPhysics2DWorld();
    // The value is kept even without a world; ResetWorldIfEmpty reads it when it rebuilds one.
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(gravity.x, gravity.y));
    if (gravity.x == 0.0f && gravity.y == 0.0f)
        return;
    // Box2D does not integrate sleeping bodies, so one at rest would ignore the new gravity until
    // something else woke it. Static and kinematic bodies and those with gravity scale 0 do not
    // feel it and are left alone.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

void Physics2DSettings::PushTuning() const
{
    Box2DTuning& tuning = GetBox2DTuning();
    tuning.linearSlop = m_MinPenetrationForPenalty;
    tuning.velocityThreshold = m_VelocityThreshold;
    tuning.maxLinearCorrection = m_MaxLinearCorrection;
    tuning.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    tuning.maxTranslation = m_MaxTranslationSpeed;
    tuning.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    tuning.maxRotation = m_MaxRotationSpeed * kDegreesToRadians;
    // Squared after the conversion, so it is in radians too: 360 degrees gives 6.2832, and 39.478
    // here.
    tuning.maxRotationSquared = tuning.maxRotation * tuning.maxRotation;
    tuning.baumgarte = m_BaumgarteScale;
    tuning.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    tuning.timeToSleep = m_TimeToSleep;
    tuning.linearSleepTolerance = m_LinearSleepTolerance;
    tuning.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= kPhysics2DLayerCount || layerB < 0 || layerB >= kPhysics2DLayerCount)
    {
        ErrorString(Format("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kPhysics2DLayerCount - 1));
        return false;
    }
    // The range check above also keeps the shift below 32. If row 3 is 0xFFFFFFDF, bit 5 is clear
    // and the pair (3, 5) is ignored. Only layerA's row is read, so the answer relies on both rows
    // agreeing.
    return (m_LayerCollisionMatrix[size_t(layerA)] & (1u << layerB)) == 0;
}

void Physics2DSettings::SetLayerCollision(int layerA, int layerB, bool collide)
{
    if (layerA < 0 || layerA >= kPhysics2DLayerCount || layerB < 0 || layerB >= kPhysics2DLayerCount)
        return;
    // Writing the pair both ways keeps the matrix symmetric: for layers 3 and 5, bit 5 of row 3
    // and bit 3 of row 5 change together. For a layer with itself the same bit is written twice,
    // with the same result.
    for (const auto& [row, bit] : {std::pair<int, int>(layerA, layerB), std::pair<int, int>(layerB, layerA)})
    {
        uint32_t& entry = m_LayerCollisionMatrix[size_t(row)];
        entry = collide ? (entry | (1u << bit)) : (entry & ~(1u << bit));
    }
}

void Physics2DSettings::InitializeClass()
{
    RegisterFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    GetCallbackListRegistry().afterSceneObjectsUnloaded.Register(&Physics2DSceneUnloadCallback);
    CreatePhysics2DWorldState();
}

void Physics2DSettings::CleanupClass()
{
    GetCallbackListRegistry().afterSceneObjectsUnloaded.Unregister(&Physics2DSceneUnloadCallback);
    DestroyPhysics2DWorldState();
}

Physics2DSettings* GetPhysics2DSettingsPtr() { return ObjectCast<Physics2DSettings>(GetManagerFromSlot(kPhysics2DSettingsSlot)); }

void RegisterClassCallbacks_Physics2DSettings()
{
    RegisterClassCallbacks(Physics2DSettings::kClassID, &RegisterObjectClass<Physics2DSettings>, &Physics2DSettings::InitializeClass, nullptr,
                           &Physics2DSettings::CleanupClass);
}
