/*
 * Describes the stored form of the 2-D settings once for every kind of transfer, so the order of
 * the calls is the order of the data. What depends on the kind is settled at compile time: the
 * older field names when matching by name, and the fixed row count of the layer matrix after a
 * read.
 */
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

template<class Kind>
void Physics2DSettings::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Gravity, "m_Gravity", 0x200000);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    bool oldNames = false;
    // Other kinds never compile the version query, so they need not offer it, and they use the
    // present names.
    if constexpr (std::is_same_v<Kind, MatchingRead>)
        oldNames = transfer.IsVersionAtMost(1);
    // Only the name looked up changes: version 1 data fills the same member from
    // "m_RaycastsHitTriggers".
    transfer.Transfer(m_QueriesHitTriggers, oldNames ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
    transfer.Transfer(m_QueriesStartInColliders, oldNames ? "m_RaycastsStartInColliders" : "m_QueriesStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    // The flags before this need not end on an alignment boundary; readers and writers must both
    // align here, or the matrix would be read from the wrong offset.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
    // Lookups read 32 rows: rows a stored matrix lacks collide with every layer, rows past 32 go.
    if constexpr (Kind::IsReading())
        m_LayerCollisionMatrix.resize_initialized(kPhysics2DLayerCount, 0xFFFFFFFFu);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Physics2DSettings)
