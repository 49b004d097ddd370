#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

class IEffectiveColorSpace;
class Texture2D;

// The screen aspect ratios a standalone player offers. Stored as "4:3", "5:4", "16:10", "16:9",
// "Others"; in memory "Others" comes first.
struct AspectRatios
{
    bool others = true;
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
};

// The build-time settings of the player (manager slot 0, the first manager preloaded from
// "mainData"): names and bundle identity, screen defaults and allowed orientations, rendering
// path and colour space, background and audio behaviour, the default cursor, the assets kept
// loaded, and the settings of other platforms, which are read and kept in their stored order but
// not used. Other subsystems read the fields directly. Main thread only.
class PlayerSettings : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager, false)
public:
    static constexpr int16_t kStoredVersion = 7;

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The stored defaults; the names, the cloud identity, the references, the preloaded assets
    // and the aspect ratios keep what the constructor gave them.
    void Reset() override;
    // Rendering path clamped to 0-3, colour space to 0-1, without a message.
    void CheckConsistency() override;
    // Loading with a graphics device present applies the default cursor.
    void AwakeAfterLoad(int awakeMode) override;

    // One routine for every kind, in the stored order (PlayerSettingsTransfer.cpp). After
    // targetResolution a stored 2 becomes 0 and 1 becomes 6, in every kind.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Orientation 0 portrait, 1 upside down, 2 landscape right, 3 landscape left; another value
    // logs "orientation out of range" and gives false.
    bool GetAutorotationAllowed(int orientation) const;
    // The configured colour space when the graphics device reads and writes sRGB, else gamma (0).
    int GetEffectiveColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    bool GetSubmitAnalytics() const { return m_SubmitAnalytics; }
    // Hands the cursor manager the default cursor texture (0 when it does not resolve) and hotspot.
    void ApplyDefaultCursor();

    // Class start-up: the former names of stored fields; the default cursor once the graphics
    // device exists; the colour-space answer for the core while the class is up.
    static void InitializeClass();
    static void PostInitializeClass();

    // Stored fields, in stored order.
    bool m_AndroidProfiler = false;
    int32_t m_DefaultScreenOrientation = 4; // 4: auto-rotation
    int32_t m_TargetDevice = 2;
    int32_t m_TargetResolution = 0;
    bool m_UseOnDemandResources = false;
    int32_t m_AccelerometerFrequency = 60;
    LabelledString m_CompanyName;
    LabelledString m_ProductName;
    PPtr<Texture2D> m_DefaultCursor;
    Vector2f m_CursorHotspot = Vector2f(0.0f, 0.0f);
    bool m_ReservedByteAfterCursor = false; // read and kept, not used
    int32_t m_DefaultScreenWidth = 1024;
    int32_t m_DefaultScreenHeight = 768;
    int32_t m_DefaultScreenWidthWeb = 960;
    int32_t m_DefaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0; // 0 gamma, 1 linear
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_Stereoscopic3D = false;
    int32_t m_IosShowActivityIndicatorOnLoading = -1;
    int32_t m_AndroidShowActivityIndicatorOnLoading = -1;
    int32_t m_IosAppInBackgroundBehavior = 0; // 0 or 1: pause on resign
    int32_t m_DisplayResolutionDialog = 1;
    bool m_IosAllowHTTPDownload = true;
    bool m_AllowedAutorotateToPortrait = true;
    bool m_AllowedAutorotateToPortraitUpsideDown = true;
    bool m_AllowedAutorotateToLandscapeRight = true;
    bool m_AllowedAutorotateToLandscapeLeft = true;
    bool m_UseOSAutorotation = true;
    bool m_Use32BitDisplayBuffer = true;
    bool m_DisableDepthAndStencilBuffers = false;
    bool m_DefaultIsFullScreen = true;
    bool m_DefaultIsNativeResolution = true;
    bool m_RunInBackground = false;
    bool m_CaptureSingleScreen = false;
    bool m_OverrideIPodMusic = false;
    bool m_PrepareIOSForRecording = false;
    bool m_SubmitAnalytics = true;
    bool m_UsePlayerLog = true;
    bool m_BakeCollisionMeshes = false;
    bool m_ForceSingleInstance = false;
    bool m_ResizableWindow = false;
    bool m_ReservedByteAfterResizableWindow = false; // read and kept, not used
    bool m_GpuSkinning = false;
    bool m_XboxPIXTextureCapture = false;
    bool m_XboxEnableAvatar = false;
    bool m_XboxEnableKinect = false;
    bool m_XboxEnableKinectAutoTracking = false;
    bool m_XboxEnableFitness = false;
    bool m_VisibleInBackground = false;
    int32_t m_MacFullscreenMode = 2;
    int32_t m_D3D9FullscreenMode = 1;
    int32_t m_D3D11FullscreenMode = 1;
    uint32_t m_XboxSpeechDB = 0;
    bool m_XboxEnableHeadOrientation = false;
    bool m_XboxEnableGuest = false;
    bool m_N3dsDisableStereoscopicView = false;
    bool m_N3dsEnableSharedListOpt = true;
    bool m_N3dsEnableVSync = false;
    int32_t m_XboxOneResolution = 0;
    PPtr<Texture2D> m_Ps3SplashScreen;
    int32_t m_VideoMemoryForVertexBuffers = 0;
    int32_t m_Psp2PowerMode = 0;
    bool m_Psp2AcquireBGM = true;
    int32_t m_WiiUTVResolution = 0;
    int32_t m_WiiUGamePadMSAA = 1;
    bool m_WiiUSupportsNunchuk = false;
    bool m_WiiUSupportsClassicController = false;
    bool m_WiiUSupportsBalanceBoard = false;
    bool m_WiiUSupportsMotionPlus = false;
    bool m_WiiUSupportsProController = false;
    bool m_WiiUAllowScreenCapture = true;
    int32_t m_WiiUControllerCount = 0;
    AspectRatios m_SupportedAspectRatios;
    LabelledString m_BundleIdentifier = "com.Company.ProductName";
    LabelledString m_BundleVersion = "1.0";
    dynamic_array<PPtr<Object>> m_PreloadedAssets{kMemManager};
    bool m_MetroEnableIndependentInputSource = false;
    bool m_MetroEnableLowLatencyPresentationAPI = false;
    bool m_XboxOneDisableKinectGpuReservation = false;
    bool m_VirtualRealitySupported = false;
    LabelledString m_CloudProjectId;
    LabelledString m_ProjectName;
    LabelledString m_OrganizationId;
    bool m_CloudEnabled = false;
};

// The manager of slot 0; start-up guarantees it exists once the managers are preloaded.
PlayerSettings& GetPlayerSettings();
// The same slot, null before the managers are loaded.
PlayerSettings* GetPlayerSettingsPtr();
// The colour space the settings in slot 0 ask for (uninitialised without them); the player's
// composition installs it for the layers below.
IEffectiveColorSpace& GetPlayerSettingsColorSpace();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_PlayerSettings();
