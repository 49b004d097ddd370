/*
 * Passes a canvas's settings through one templated routine, so the same list of fields serves
 * every kind of transfer. The base class goes first, then the version, then the fields by name.
 */
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace
{
constexpr uint32_t kCanvasCameraMetaFlags = 0x800;
constexpr uint32_t kCanvasSortingMetaFlags = 1;
} // namespace

template<class Kind>
void Canvas::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", kCanvasCameraMetaFlags);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    // Align sits between the run of switches and the sorting fields. Its place and the order of
    // the calls around it shape the stored layout, so keep them when adding a field.
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kCanvasSortingMetaFlags);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kCanvasSortingMetaFlags);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Canvas)
} // namespace UI
