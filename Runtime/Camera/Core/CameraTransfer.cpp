/*
 * Describes a camera's stored form: one template walks the settings in a fixed order and hands
 * each to the transfer under its stored name. The base class goes first and the version is set
 * before the camera's own fields. Order, names and alignment points together define the layout, so
 * changing one of them affects data already stored. Some names contain spaces and differ from the
 * members they belong to.
 */
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

namespace
{
// Stored type trees carry this flag on these nodes.
constexpr uint32_t kCameraSettingMetaFlags = 0x800;
// The culling mask's bits are flagged as a layer mask.
using CameraCullingMaskField = FlaggedBitField<0x400001>;
} // namespace

template<class Kind>
void Camera::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kCameraSettingMetaFlags);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kCameraSettingMetaFlags);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kCameraSettingMetaFlags);
    transfer.Transfer(m_Orthographic, "orthographic");
    // Alignment follows the flag so that the next value starts on a boundary; further down, one
    // call serves two neighbouring flags.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    // The mask travels in a wrapper that carries its flags. Copying the bits back lets a transfer
    // that reads reach the member; for one that writes, the value stays the same.
    CameraCullingMaskField cullingMask(m_CullingMask);
    transfer.Transfer(cullingMask, "m_CullingMask");
    m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Camera)
