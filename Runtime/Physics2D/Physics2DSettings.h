#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

// No class registers under this name: a stored default material never resolves.
class PhysicsMaterial2D;
template<>
struct LibraryClassName<PhysicsMaterial2D>
{
    static constexpr const char* kName = "PhysicsMaterial2D";
};

inline constexpr int kPhysics2DLayerCount = 32;

// The project's 2-D physics settings (manager slot 16): gravity, iteration counts, the 2-D
// engine's tuning values, the query and callback switches and the layer matrix. Loading them
// pushes gravity and tuning into the 2-D world; the class initialiser makes the world.
class Physics2DSettings : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager, false)
public:
    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override;
    // Gravity to the world (waking dynamic bodies that feel it), tuning to the 2-D engine.
    void AwakeAfterLoad(int awakeMode) override;

    // Stored (version 2): "m_Gravity", "m_DefaultMaterial", the two iteration counts, the eleven
    // tuning floats, "m_QueriesHitTriggers" and "m_QueriesStartInColliders" (version 1:
    // "m_RaycastsHitTriggers", "m_RaycastsStartInColliders"), "m_ChangeStopsCallbacks" (older:
    // "m_DeleteStopsCallbacks"), the stream aligned, "m_LayerCollisionMatrix".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    const Vector2f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity);
    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_QueriesHitTriggers = hit; }
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    // True when the two layers do not collide; layers outside 0-31 log an error (false).
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    // Both rows' bits of the pair.
    void SetLayerCollision(int layerA, int layerB, bool collide);

    // Copies the tuning values into the 2-D engine's record (angles in radians).
    void PushTuning() const;

private:
    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection; // degrees
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed; // degrees
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance; // degrees
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    bool m_ChangeStopsCallbacks;
    dynamic_array<uint32_t> m_LayerCollisionMatrix{kMemPhysics2D};
};

// The settings in slot 16, or null.
Physics2DSettings* GetPhysics2DSettingsPtr();

void RegisterClassCallbacks_Physics2DSettings();
