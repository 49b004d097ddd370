/*
 * Gives the player settings their defaults, keeps loaded values in range and passes their effects
 * on. The cursor goes from the settings to the cursor manager, on load or in the class's
 * post-initialisation. The colour space is worked out on request from the stored setting and the
 * graphics device. Other code reaches the settings through their manager slot, which may be empty.
 */
#include "Runtime/Player/Settings/PlayerSettings.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Player/Settings/CursorManager.h"
#include "Runtime/Player/Settings/GfxDeviceFeatures.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "common/runtime/StandInClasses.gen.h"

namespace
{
// The core asks for the colour space from render and loading threads too; it answers for whichever
// settings fill slot 0, and "uninitialised" while none do.
class PlayerSettingsColorSpace final : public IEffectiveColorSpace
{
public:
    // Looks the settings up on every call, so the answer follows whatever object is in the slot at
    // that moment and nothing here has to be updated when it changes.
    int GetEffectiveColorSpace() override
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetEffectiveColorSpace() : kUninitializedColorSpace;
    }
};

PlayerSettingsColorSpace gPlayerSettingsColorSpace;
} // namespace

// Only assigns fields. The cursor manager is not told, so a reset leaves the shown cursor alone
// until ApplyDefaultCursor runs.
void PlayerSettings::Reset()
{
    Super::Reset();
    m_AndroidProfiler = false;
    m_DefaultScreenOrientation = 4;
    m_TargetDevice = 2;
    m_TargetResolution = 0;
    m_UseOnDemandResources = false;
    m_AccelerometerFrequency = 60;
    m_CursorHotspot = Vector2f(0.0f, 0.0f);
    m_DefaultScreenWidth = 1024;
    m_DefaultScreenHeight = 768;
    m_DefaultScreenWidthWeb = 960;
    m_DefaultScreenHeightWeb = 600;
    m_RenderingPath = 1;
    m_MobileRenderingPath = 1;
    m_ActiveColorSpace = 0;
    m_MTRendering = true;
    m_MobileMTRendering = false;
    m_Stereoscopic3D = false;
    m_IosShowActivityIndicatorOnLoading = -1;
    m_AndroidShowActivityIndicatorOnLoading = -1;
    m_IosAppInBackgroundBehavior = 0;
    m_DisplayResolutionDialog = 1;
    m_IosAllowHTTPDownload = true;
    m_AllowedAutorotateToPortrait = true;
    m_AllowedAutorotateToPortraitUpsideDown = true;
    m_AllowedAutorotateToLandscapeRight = true;
    m_AllowedAutorotateToLandscapeLeft = true;
    m_UseOSAutorotation = true;
    m_Use32BitDisplayBuffer = true;
    m_DisableDepthAndStencilBuffers = false;
    m_DefaultIsFullScreen = true;
    m_DefaultIsNativeResolution = true;
    m_RunInBackground = false;
    m_CaptureSingleScreen = false;
    m_OverrideIPodMusic = false;
    m_PrepareIOSForRecording = false;
    m_SubmitAnalytics = true;
    m_UsePlayerLog = true;
    m_BakeCollisionMeshes = false;
    m_ForceSingleInstance = false;
    m_ResizableWindow = false;
    m_GpuSkinning = false;
    m_XboxPIXTextureCapture = false;
    m_XboxEnableAvatar = false;
    m_XboxEnableKinect = false;
    m_XboxEnableKinectAutoTracking = false;
    m_XboxEnableFitness = false;
    m_VisibleInBackground = false;
    m_MacFullscreenMode = 2;
    m_D3D9FullscreenMode = 1;
    m_D3D11FullscreenMode = 1;
    m_XboxSpeechDB = 0;
    m_XboxEnableHeadOrientation = false;
    m_XboxEnableGuest = false;
    m_N3dsDisableStereoscopicView = false;
    m_N3dsEnableSharedListOpt = true;
    m_N3dsEnableVSync = false;
    m_XboxOneResolution = 0;
    m_VideoMemoryForVertexBuffers = 0;
    m_Psp2PowerMode = 0;
    m_Psp2AcquireBGM = true;
    m_WiiUTVResolution = 0;
    m_WiiUGamePadMSAA = 1;
    m_WiiUSupportsNunchuk = false;
    m_WiiUSupportsClassicController = false;
    m_WiiUSupportsBalanceBoard = false;
    m_WiiUSupportsMotionPlus = false;
    m_WiiUSupportsProController = false;
    m_WiiUAllowScreenCapture = true;
    m_WiiUControllerCount = 0;
    m_BundleIdentifier = "com.Company.ProductName";
    m_BundleVersion = "1.0";
    m_MetroEnableIndependentInputSource = false;
    m_MetroEnableLowLatencyPresentationAPI = false;
    m_XboxOneDisableKinectGpuReservation = false;
    m_VirtualRealitySupported = false;
    m_CloudEnabled = false;
}

// Brings out-of-range values to the nearest limit: a rendering path of 7 becomes 3 and -1 becomes
// 0. GetEffectiveColorSpace returns the stored colour space unchecked, so it relies on this clamp
// to stay at 0 or 1.
void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 3);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

void PlayerSettings::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The load bits (1 and 2; a file load awakes with 3), not a reset, a creation from code or an
    // activation.
    if ((awakeMode & 3) != 0 && GetIGfxDeviceFeatures() != nullptr)
        ApplyDefaultCursor();
}

// Accepts 0 to 3 only. The value 4, which Reset stores in m_DefaultScreenOrientation, is not a
// single orientation here: it logs the error and answers false.
bool PlayerSettings::GetAutorotationAllowed(int orientation) const
{
    switch (orientation)
    {
    case 0: return m_AllowedAutorotateToPortrait;
    case 1: return m_AllowedAutorotateToPortraitUpsideDown;
    case 2: return m_AllowedAutorotateToLandscapeRight;
    case 3: return m_AllowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetEffectiveColorSpace() const
{
    IGfxDeviceFeatures* device = GetIGfxDeviceFeatures();
    // Falls back to gamma without a device or without sRGB support, but leaves the stored setting
    // untouched. A stored 1 therefore takes effect as soon as a capable device is set.
    return device != nullptr && device->HasSRGBReadWrite() ? m_ActiveColorSpace : kGammaColorSpace;
}

void PlayerSettings::ApplyDefaultCursor()
{
    // The texture classes lie above the settings: the cursor is any live object of class Texture2D.
    const Object* texture = ResolveInstanceIDToObject(m_DefaultCursor.GetInstanceID());
    // The null test must come first, as the reference may resolve to nothing. Classes derived from
    // Texture2D are accepted too.
    const bool isTexture = texture != nullptr && texture->IsDerivedFrom(kClassTexture2D);
    // An unresolved reference or an object of another class passes ID 0, the system arrow, still
    // with the stored hotspot. The call also replaces the current cursor and marks it changed,
    // even when the values are the same as before.
    SetDefaultCursor(isTexture ? texture->GetInstanceID() : 0, m_CursorHotspot.x, m_CursorHotspot.y);
}

// The older serialized name comes first and the present one second, so data holding
// enableHWStatistics is matched to submitAnalytics. Renaming a serialized field again needs
// another entry here, or values saved under the old name are no longer found.
void PlayerSettings::InitializeClass()
{
    RegisterFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
    RegisterFieldRename("PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier");
    RegisterFieldRename("PlayerSettings", "iPhoneBundleVersion", "bundleVersion");
    RegisterFieldRename("PlayerSettings", "enableHWStatistics", "submitAnalytics");
    RegisterFieldRename("PlayerSettings", "firstStreamedLevelWithResources", "firstStreamedSceneWithResources");
}

// Applies the cursor of settings that are already in the slot, without the device condition of
// AwakeAfterLoad, so a cursor skipped there for lack of a device is still set here. Does nothing
// while the slot is empty.
void PlayerSettings::PostInitializeClass()
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

// Returns the one static instance, which holds no data of its own; the caller does not own it.
IEffectiveColorSpace& GetPlayerSettingsColorSpace() { return gPlayerSettingsColorSpace; }

// Can be null while no settings fill the slot, so callers have to test the result.
PlayerSettings* GetPlayerSettingsPtr()
{
    return ObjectCast<PlayerSettings>(GetManagerFromSlot(kPlayerSettingsSlot));
}

// Dereferences without a test, so it may be called only once the settings are in their slot. Code
// that can run earlier uses GetPlayerSettingsPtr, as the colour space query does.
PlayerSettings& GetPlayerSettings()
{
    return *GetPlayerSettingsPtr();
}

// Only hands over function pointers; the renames and the cursor are dealt with when the class
// registry calls them.
void RegisterClassCallbacks_PlayerSettings()
{
    RegisterClassCallbacks(PlayerSettings::kClassID, &RegisterObjectClass<PlayerSettings>, &PlayerSettings::InitializeClass,
                           &PlayerSettings::PostInitializeClass, nullptr);
}
