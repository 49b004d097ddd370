/*
 * Reads and writes the manager's settings through one template, so the order of the calls is the
 * stored layout for both directions. Some values pass through locals and are checked before a read
 * takes them over. Nothing is sent to PhysX here; AwakeAfterLoad does that.
 */
#include <algorithm>
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr uint32_t kSettingMetaFlags = 0x800;
constexpr uint32_t kGravityMetaFlags = 0x800 | 0x200000;
constexpr uint32_t kMatrixMetaFlags = 1;
} // namespace

template<class Kind>
void PhysicsManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Gravity, "m_Gravity", kGravityMetaFlags);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kSettingMetaFlags);
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold", kSettingMetaFlags);
    // The solver settings reach the manager only while the kit is up.
    float sleepThreshold = m_SleepThreshold;
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    float contactOffset = m_DefaultContactOffset;
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    int32_t solverIterations = m_SolverIterationCount;
    transfer.Transfer(solverIterations, "m_SolverIterationCount");
    if constexpr (Kind::IsReading())
    {
        // While the kit is down the two values are read, to keep the stream in step, and then
        // dropped.
        if (GetPhysicsSDK() != nullptr)
        {
            m_SleepThreshold = sleepThreshold;
            // A stored 0 becomes 1 and 250 becomes 100.
            m_SolverIterationCount = std::clamp<int32_t>(solverIterations, 1, 100);
        }
        // The setter refuses a stored 0 or negative value with an error, and the present offset
        // stays.
        SetDefaultContactOffset(contactOffset);
    }
    // Other kinds of transfer do not compile this version test, so they need not offer one.
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        if (transfer.IsVersionAtMost(1))
            transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
        else
            transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    }
    else
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    // The flags before this can leave the stream between word boundaries; reading and writing must
    // align at the same place.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMatrixMetaFlags);
    // Lookups read 32 rows: rows a stored matrix lacks collide with every layer, rows past 32 go.
    if constexpr (Kind::IsReading())
        m_LayerCollisionMatrix.resize_initialized(kPhysicsLayerCount, 0xFFFFFFFFu);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(PhysicsManager)
