/*
 * Defines the stored layout of the player settings as one sequence of calls that the transfer
 * kinds share, so the order of the calls is the layout itself. Fields pass in the order the class
 * declares them, each under its stored name. Runs of one-byte bools are closed with an Align,
 * which pads to the next multiple of four so that the integers after them start on a boundary. The
 * aspect ratios are a nested value with traits of their own, and the target resolution is
 * renumbered on the way through.
 */
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "common/runtime/StandInClasses.gen.h"

// The stored order differs from the order in memory, where others comes first, so the fields pass
// one by one and raw copying is declared off. Five bools hold no references, hence
// kMightContainPPtr is false.
template<>
struct SerializeTraits<AspectRatios>
{
    static const char* GetTypeString() { return "AspectRatios"; }
    template<class Kind>
    static void Transfer(AspectRatios& data, Kind& transfer)
    {
        transfer.Transfer(data.ratio4x3, "4:3");
        transfer.Transfer(data.ratio5x4, "5:4");
        transfer.Transfer(data.ratio16x10, "16:10");
        transfer.Transfer(data.ratio16x9, "16:9");
        transfer.Transfer(data.others, "Others");
        // Five bools take five bytes; three bytes of padding bring the value to eight, the figure
        // kMinimumStoredSize gives.
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 8;
};

namespace
{
// The hotspot's node carries this flag in stored type trees.
constexpr uint32_t kCursorHotspotMetaFlags = 0x200000;
}

// A linear stream has no markers between fields, so a call added, dropped or moved here makes the
// later ones take the wrong bytes. Fields the player does not use pass for the same reason.
template<class Kind>
void PlayerSettings::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);

    transfer.Transfer(m_AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(m_DefaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(m_TargetDevice, "targetDevice");
    // The results of the conversion, 0 and 6, are not themselves converted, so a second pass over
    // the same object changes nothing.
    transfer.Transfer(m_TargetResolution, "targetResolution");
    // Older data numbered the resolutions differently; converted as soon as it is read.
    if (m_TargetResolution == 2)
        m_TargetResolution = 0;
    else if (m_TargetResolution == 1)
        m_TargetResolution = 6;
    transfer.Transfer(m_UseOnDemandResources, "useOnDemandResources");
    transfer.Align();
    transfer.Transfer(m_AccelerometerFrequency, "accelerometerFrequency");
    // An integer already ends on a boundary, so this adds no bytes.
    transfer.Align();
    transfer.Transfer(m_CompanyName, "companyName");
    transfer.Transfer(m_ProductName, "productName");
    transfer.Transfer(m_DefaultCursor, "defaultCursor");
    transfer.Transfer(m_CursorHotspot, "cursorHotspot", kCursorHotspotMetaFlags);
    // Keeps the place of one stored byte. With its padding it fills four bytes, and without it the
    // screen width would be taken four bytes too early.
    transfer.Transfer(m_ReservedByteAfterCursor, "reservedByteAfterCursor");
    transfer.Align();
    transfer.Transfer(m_DefaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(m_DefaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(m_DefaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(m_DefaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    // Three bools and one byte of padding.
    transfer.Align();
    transfer.Transfer(m_IosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(m_AndroidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(m_IosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(m_DisplayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(m_IosAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(m_AllowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(m_AllowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(m_AllowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(m_AllowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(m_UseOSAutorotation, "useOSAutorotation");
    transfer.Transfer(m_Use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(m_DisableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    // The run from iosAllowHTTPDownload is eight bools, already a multiple of four, so nothing is
    // padded here.
    transfer.Align();
    transfer.Transfer(m_DefaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(m_DefaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(m_RunInBackground, "runInBackground");
    transfer.Transfer(m_CaptureSingleScreen, "captureSingleScreen");
    // This name and the next are stored with spaces, unlike their neighbours. They are part of the
    // data, so tidying them would change the stored names.
    transfer.Transfer(m_OverrideIPodMusic, "Override IPod Music");
    transfer.Transfer(m_PrepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(m_SubmitAnalytics, "submitAnalytics");
    transfer.Transfer(m_UsePlayerLog, "usePlayerLog");
    transfer.Transfer(m_BakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(m_ForceSingleInstance, "forceSingleInstance");
    transfer.Transfer(m_ResizableWindow, "resizableWindow");
    // Dropping this byte would leave the padded run at 20 bytes, yet shift the seven bools after
    // it: gpuSkinning would take the reserved value.
    transfer.Transfer(m_ReservedByteAfterResizableWindow, "reservedByteAfterResizableWindow");
    transfer.Transfer(m_GpuSkinning, "gpuSkinning");
    transfer.Transfer(m_XboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(m_XboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(m_XboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(m_XboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(m_XboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(m_VisibleInBackground, "visibleInBackground");
    // Nineteen bools since the last Align, padded to 20 bytes.
    transfer.Align();
    transfer.Transfer(m_MacFullscreenMode, "macFullscreenMode");
    transfer.Transfer(m_D3D9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(m_D3D11FullscreenMode, "d3d11FullscreenMode");
    transfer.Align();
    transfer.Transfer(m_XboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(m_XboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(m_XboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(m_N3dsDisableStereoscopicView, "n3dsDisableStereoscopicView");
    transfer.Transfer(m_N3dsEnableSharedListOpt, "n3dsEnableSharedListOpt");
    transfer.Transfer(m_N3dsEnableVSync, "n3dsEnableVSync");
    transfer.Align();
    transfer.Transfer(m_XboxOneResolution, "xboxOneResolution");
    transfer.Align();
    transfer.Transfer(m_Ps3SplashScreen, "ps3SplashScreen");
    transfer.Transfer(m_VideoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(m_Psp2PowerMode, "psp2PowerMode");
    transfer.Transfer(m_Psp2AcquireBGM, "psp2AcquireBGM");
    transfer.Align();
    transfer.Transfer(m_WiiUTVResolution, "wiiUTVResolution");
    transfer.Transfer(m_WiiUGamePadMSAA, "wiiUGamePadMSAA");
    transfer.Transfer(m_WiiUSupportsNunchuk, "wiiUSupportsNunchuk");
    transfer.Transfer(m_WiiUSupportsClassicController, "wiiUSupportsClassicController");
    transfer.Transfer(m_WiiUSupportsBalanceBoard, "wiiUSupportsBalanceBoard");
    transfer.Transfer(m_WiiUSupportsMotionPlus, "wiiUSupportsMotionPlus");
    transfer.Transfer(m_WiiUSupportsProController, "wiiUSupportsProController");
    transfer.Transfer(m_WiiUAllowScreenCapture, "wiiUAllowScreenCapture");
    // Six bools, padded to eight bytes.
    transfer.Align();
    transfer.Transfer(m_WiiUControllerCount, "wiiUControllerCount");
    // Goes through the traits above, which align at their own end, so no Align is needed here.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(m_BundleIdentifier, "bundleIdentifier");
    transfer.Transfer(m_BundleVersion, "bundleVersion");
    transfer.Transfer(m_PreloadedAssets, "preloadedAssets");
    transfer.Transfer(m_MetroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(m_MetroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Transfer(m_XboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Align();
    transfer.Transfer(m_VirtualRealitySupported, "virtualRealitySupported");
    transfer.Align();
    // The position is already aligned by the call before, so this one adds no bytes.
    transfer.Align();
    transfer.Transfer(m_CloudProjectId, "cloudProjectId");
    transfer.Transfer(m_ProjectName, "projectName");
    transfer.Transfer(m_OrganizationId, "organizationId");
    // No Align follows the last bool, so the routine itself ends one byte past a boundary.
    transfer.Transfer(m_CloudEnabled, "cloudEnabled");
}

// The body of the Transfer template is visible in this file alone, so its instantiations have to
// come from here.
ORLEN_IMPLEMENT_TRANSFER_SLOTS(PlayerSettings)
