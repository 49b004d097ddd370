/*
 * Defines how the quality manager and its levels are stored, and converts older layouts while
 * reading. One template serves each transfer kind; the conversions are compiled only for
 * MatchingRead, the kind that looks fields up by name. The manager first transfers the current
 * layout, then lets older version blocks override what that left, from newer to older, so data of
 * version 2 passes through all of them. Nothing is range-checked here; that happens when the
 * manager awakes.
 */
#include <type_traits>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

namespace
{
// Stored type trees carry these flags on the levels' nodes.
constexpr uint32_t kQualityFieldMetaFlags = 0x800;
// Used in place of the common flags, not added to them: 0x801 already contains the 0x800 bit.
constexpr uint32_t kQualitySoftVegetationMetaFlags = 0x801;
// Combined with the common flags where it is used, giving 0x200800 for the four-cascade split.
constexpr uint32_t kQualityCascadeSplitMetaFlags = 0x200000;
// The order must match MakeDefaultQualityLevels. These strings serve both as the names given to
// older levels and as the field names under which the oldest layouts stored each level, so
// changing one breaks reading that data.
const char* const kQualityLevelNames[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
} // namespace

template<>
struct SerializeTraits<QualitySetting>
{
    static const char* GetTypeString() { return "QualitySetting"; }
    // The order and names of these calls are the stored format. A change to either needs a new
    // level version and a conversion for the old one.
    template<class Kind>
    static void Transfer(QualitySetting& data, Kind& transfer)
    {
        transfer.SetVersion(QualitySetting::kStoredVersion);
        transfer.Transfer(data.name, "name", kQualityFieldMetaFlags);
        transfer.Transfer(data.pixelLightCount, "pixelLightCount", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadows, "shadows", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadowResolution, "shadowResolution", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadowProjection, "shadowProjection", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadowCascades, "shadowCascades", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadowDistance, "shadowDistance", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadowNearPlaneOffset, "shadowNearPlaneOffset", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadowCascade2Split, "shadowCascade2Split", kQualityFieldMetaFlags);
        transfer.Transfer(data.shadowCascade4Split, "shadowCascade4Split", kQualityFieldMetaFlags | kQualityCascadeSplitMetaFlags);
        transfer.Transfer(data.blendWeights, "blendWeights", kQualityFieldMetaFlags);
        transfer.Transfer(data.textureQuality, "textureQuality", kQualityFieldMetaFlags);
        transfer.Transfer(data.anisotropicTextures, "anisotropicTextures", kQualityFieldMetaFlags);
        transfer.Transfer(data.antiAliasing, "antiAliasing", kQualityFieldMetaFlags);
        transfer.Transfer(data.softParticles, "softParticles", kQualityFieldMetaFlags);
        transfer.Transfer(data.softVegetation, "softVegetation", kQualitySoftVegetationMetaFlags);
        transfer.Transfer(data.realtimeReflectionProbes, "realtimeReflectionProbes", kQualityFieldMetaFlags);
        transfer.Transfer(data.billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kQualityFieldMetaFlags);
        // The four switches above take one byte each; aligning here keeps the following integers
        // on a four-byte boundary.
        transfer.Align();
        transfer.Transfer(data.vSyncCount, "vSyncCount", kQualityFieldMetaFlags);
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            // Level version 1 stored a switch; without it the level keeps its count.
            if (transfer.IsVersionAtMost(1))
            {
                // Seeding the switch from the count lets a missing field leave 0 as 0 and 1 as 1.
                // A stored true becomes a count of 1, a stored false 0.
                bool syncToVBL = data.vSyncCount != 0;
                transfer.Transfer(syncToVBL, "syncToVBL");
                data.vSyncCount = syncToVBL ? 1 : 0;
            }
        }
        transfer.Transfer(data.lodBias, "lodBias", kQualityFieldMetaFlags);
        transfer.Transfer(data.maximumLODLevel, "maximumLODLevel", kQualityFieldMetaFlags);
        transfer.Transfer(data.particleRaycastBudget, "particleRaycastBudget", kQualityFieldMetaFlags);
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 80;
};

template<class Kind>
void QualitySettings::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualityFieldMetaFlags);
    TransferListField(transfer, m_QualitySettings, "m_QualitySettings", kQualityFieldMetaFlags);
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        // Up to version 4 there was one default index per platform instead of a single current
        // one. The initial values stand in for fields the data does not have.
        if (transfer.IsVersionAtMost(4))
        {
            int32_t standalone = 3;
            int32_t webPlayer = 3;
            int32_t mobile = 2;
            transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
            transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
            transfer.Transfer(mobile, "m_DefaultMobileQuality");
            transfer.Transfer(m_CurrentQuality, "m_EditorQuality");
            // The mobile default decides the index, whatever the other old fields held. Its
            // initial value 2 selects "Simple".
            m_CurrentQuality = mobile;
            // Only a list of exactly six can be matched to the name table; a list of another
            // length keeps its stored names.
            if (m_QualitySettings.size() == 6)
            {
                for (size_t i = 0; i < 6; ++i)
                    m_QualitySettings[i].name = kQualityLevelNames[i];
            }
        }
        // Up to version 3 each level was a field of its own, named after the level. Reading starts
        // from the defaults, so a level or value missing from the data keeps its default. The
        // index chosen in the block above still applies.
        if (transfer.IsVersionAtMost(3))
        {
            QualityLevelList levels = MakeDefaultQualityLevels();
            for (size_t i = 0; i < 6; ++i)
                transfer.Transfer(levels[i], kQualityLevelNames[i]);
            // Has to follow the reads: the levels start with shadowProjection 1, and data this old
            // must end up with 0 instead.
            if (transfer.IsVersionAtMost(2))
            {
                for (QualitySetting& level : levels)
                    level.shadowProjection = 0;
            }
            m_QualitySettings = levels;
        }
    }
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(QualitySettings)
