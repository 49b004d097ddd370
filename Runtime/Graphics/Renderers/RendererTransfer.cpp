/*
 * Moves a renderer's stored fields through a single Transfer template, which serves reading,
 * writing, ID remapping and type trees alike. No call in it depends on the kind of transfer, so
 * the order, names, flags and Align steps together are the stored layout, and a change to one of
 * them changes it for all kinds.
 */
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
// Meta flags the stored type trees carry on the renderer's nodes.
constexpr uint32_t kRendererHiddenFieldFlags = 0x1;
// Already contains the hidden bit 0x1, so the lightmap fields do not add it separately.
constexpr uint32_t kRendererLightmapFieldFlags = 0x800001;
constexpr uint32_t kRendererCompactRecordFlag = 0x200000;
} // namespace

template<class Kind>
void Renderer::Transfer(Kind& transfer)
{
    // The base class's fields come first in the stored data, just as a subclass's own fields
    // follow these.
    Super::Transfer(transfer);
    bool enabled = m_Enabled != 0;
    transfer.Transfer(enabled, "m_Enabled", kRendererHiddenFieldFlags);
    // A read stores the new value here; on a write the local comes back unchanged, and any nonzero
    // member becomes 1.
    m_Enabled = enabled ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    bool receiveShadows = m_ReceiveShadows != 0;
    transfer.Transfer(receiveShadows, "m_ReceiveShadows");
    m_ReceiveShadows = receiveShadows ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kRendererLightmapFieldFlags);
    transfer.Transfer(m_LightmapIndexDynamic, "m_LightmapIndexDynamic", kRendererLightmapFieldFlags);
    // Only the two tiling offsets add the compact flag, giving 0xA00001 in all.
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kRendererLightmapFieldFlags | kRendererCompactRecordFlag);
    transfer.Transfer(m_LightmapTilingOffsetDynamic, "m_LightmapTilingOffsetDynamic",
                      kRendererLightmapFieldFlags | kRendererCompactRecordFlag);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kRendererHiddenFieldFlags);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kRendererHiddenFieldFlags);
    // Only "interpolate" survives storage: the direct probe mode is a run-time choice.
    bool useLightProbes = m_UseLightProbes == 1;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    m_UseLightProbes = useLightProbes ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kRendererHiddenFieldFlags);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kRendererHiddenFieldFlags);
    transfer.Align();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Renderer)

// Subclasses in other libraries start their transfers with these.
template void Renderer::Transfer<LinearWrite>(LinearWrite&);
// The template's body is visible only in this .cpp, so a subclass in another library links only
// against the kinds instantiated here. A new kind of transfer needs its own line.
template void Renderer::Transfer<LinearRead>(LinearRead&);
template void Renderer::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void Renderer::Transfer<IdRemap>(IdRemap&);
template void Renderer::Transfer<TreeBuild>(TreeBuild&);
template void Renderer::Transfer<MatchingRead>(MatchingRead&);
