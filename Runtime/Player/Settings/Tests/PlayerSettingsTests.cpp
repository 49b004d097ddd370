/*
 * Checks the player settings class: its registration, its defaults, the clamping of loaded values,
 * the autorotation flags, the effective colour space and the default cursor. Tests that need only
 * an object create and destroy their own. Those that go through the global accessors use a fixture
 * that places the settings in slot 0 and restores the earlier manager afterwards. Most cases are
 * tables of rows, and each expectation prints its row's input so that a failure can be traced.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Settings/CursorManager.h"
#include "Runtime/Player/Settings/Tests/PlayerSettingsTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
// Puts the settings in slot 0 for the test and takes them out again.
class PlayerSettingsSlotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the slot is overwritten, so that TearDown can put the same manager back.
        m_Previous = GetManagerFromSlot(kPlayerSettingsSlot);
        m_Settings = NewPlayerSettings();
        ASSERT_NE(m_Settings, nullptr);
        m_Settings->Reset();
        SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        // The slot is written after the destruction, so it ends as SetUp found it whatever
        // destroying the settings does to it.
        DestroyObject(m_Settings);
        SetManagerInSlot(kPlayerSettingsSlot, m_Previous);
    }

    // Owned by the fixture: created in SetUp and destroyed in TearDown.
    PlayerSettings* m_Settings = nullptr;
    // Only held for the duration of the test, never destroyed here.
    GameManager* m_Previous = nullptr;
};
} // namespace

TEST(PlayerSettingsTest, TheRealClassIsRegisteredInPlaceOfItsStandIn)
{
    const ClassRecord* record = FindClassRecord(129);
    // Fatal, because the record is dereferenced below.
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "PlayerSettings");
    EXPECT_EQ(BaseClassIDOf(129), 6);
    // The size ties the record to the real C++ class, which the name and number alone would not
    // do.
    EXPECT_EQ(record->size, static_cast<int>(sizeof(PlayerSettings)));
    EXPECT_FALSE(record->isAbstract);
    EXPECT_EQ(GetClassCallbacks(129).init, &PlayerSettings::InitializeClass);
}

// Eight fields are moved off their defaults before Reset. Four must come back, such as the
// orientation from 1 to 4 and the activity indicator from 3 to -1. The other four, the company
// name, preloaded assets, aspect ratios and cursor, must keep what the test gave them.
TEST(PlayerSettingsTest, ResetSetsTheStoredDefaultsAndKeepsTheConstructorOnes)
{
    PlayerSettings* settings = NewPlayerSettings();
    settings->m_CompanyName = "Company";
    settings->m_PreloadedAssets.push_back(PPtr<Object>(4));
    settings->m_SupportedAspectRatios.ratio16x9 = false;
    settings->m_DefaultCursor.SetInstanceID(8);
    settings->m_DefaultScreenOrientation = 1;
    settings->m_BundleIdentifier = "other";
    settings->m_AllowedAutorotateToPortrait = false;
    settings->m_IosShowActivityIndicatorOnLoading = 3;
    settings->Reset();

    struct Row
    {
        const char* field;
        int value;
        int expected;
    };
    const PlayerSettings& s = *settings;
    // The rows copy the values, so the table has to be built after Reset. Bools promote to int,
    // which lets one table hold both kinds, with true compared as 1.
    const Row rows[] = {
        {"defaultScreenOrientation", s.m_DefaultScreenOrientation, 4},
        {"targetDevice", s.m_TargetDevice, 2},
        {"targetResolution", s.m_TargetResolution, 0},
        {"accelerometerFrequency", s.m_AccelerometerFrequency, 60},
        {"defaultScreenWidth", s.m_DefaultScreenWidth, 1024},
        {"defaultScreenHeight", s.m_DefaultScreenHeight, 768},
        {"defaultScreenWidthWeb", s.m_DefaultScreenWidthWeb, 960},
        {"defaultScreenHeightWeb", s.m_DefaultScreenHeightWeb, 600},
        {"m_RenderingPath", s.m_RenderingPath, 1},
        {"m_MobileRenderingPath", s.m_MobileRenderingPath, 1},
        {"m_ActiveColorSpace", s.m_ActiveColorSpace, 0},
        {"m_MTRendering", s.m_MTRendering, 1},
        {"m_MobileMTRendering", s.m_MobileMTRendering, 0},
        {"iosShowActivityIndicatorOnLoading", s.m_IosShowActivityIndicatorOnLoading, -1},
        {"androidShowActivityIndicatorOnLoading", s.m_AndroidShowActivityIndicatorOnLoading, -1},
        {"iosAppInBackgroundBehavior", s.m_IosAppInBackgroundBehavior, 0},
        {"displayResolutionDialog", s.m_DisplayResolutionDialog, 1},
        {"iosAllowHTTPDownload", s.m_IosAllowHTTPDownload, 1},
        {"allowedAutorotateToPortrait", s.m_AllowedAutorotateToPortrait, 1},
        {"useOSAutorotation", s.m_UseOSAutorotation, 1},
        {"use32BitDisplayBuffer", s.m_Use32BitDisplayBuffer, 1},
        {"disableDepthAndStencilBuffers", s.m_DisableDepthAndStencilBuffers, 0},
        {"defaultIsFullScreen", s.m_DefaultIsFullScreen, 1},
        {"runInBackground", s.m_RunInBackground, 0},
        {"submitAnalytics", s.m_SubmitAnalytics, 1},
        {"usePlayerLog", s.m_UsePlayerLog, 1},
        {"gpuSkinning", s.m_GpuSkinning, 0},
        {"macFullscreenMode", s.m_MacFullscreenMode, 2},
        {"d3d9FullscreenMode", s.m_D3D9FullscreenMode, 1},
        {"d3d11FullscreenMode", s.m_D3D11FullscreenMode, 1},
        {"n3dsEnableSharedListOpt", s.m_N3dsEnableSharedListOpt, 1},
        {"psp2AcquireBGM", s.m_Psp2AcquireBGM, 1},
        {"wiiUGamePadMSAA", s.m_WiiUGamePadMSAA, 1},
        {"wiiUAllowScreenCapture", s.m_WiiUAllowScreenCapture, 1},
        {"virtualRealitySupported", s.m_VirtualRealitySupported, 0},
        {"cloudEnabled", s.m_CloudEnabled, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.value, row.expected) << row.field;
    EXPECT_EQ(s.m_BundleIdentifier, "com.Company.ProductName");
    EXPECT_EQ(s.m_BundleVersion, "1.0");
    // The constructor's fields are left alone.
    EXPECT_EQ(s.m_CompanyName, "Company");
    EXPECT_EQ(s.m_PreloadedAssets.size(), 1u);
    EXPECT_FALSE(s.m_SupportedAspectRatios.ratio16x9);
    EXPECT_EQ(s.m_DefaultCursor.GetInstanceID(), 8);
    DestroyObject(settings);

    // This object is never Reset, so what it holds comes from the constructor alone.
    PlayerSettings* fresh = NewPlayerSettings();
    EXPECT_TRUE(fresh->m_CompanyName.empty());
    EXPECT_TRUE(fresh->m_CloudProjectId.empty());
    EXPECT_TRUE(fresh->m_PreloadedAssets.empty());
    EXPECT_TRUE(fresh->m_DefaultCursor.IsNull());
    const AspectRatios& ratios = fresh->m_SupportedAspectRatios;
    EXPECT_TRUE(ratios.others && ratios.ratio4x3 && ratios.ratio5x4 && ratios.ratio16x10 && ratios.ratio16x9);
    DestroyObject(fresh);
}

TEST(PlayerSettingsTest, ConsistencyClampsTheRenderingPathAndTheColorSpace)
{
    struct Row
    {
        int renderingPath;
        int colorSpace;
        int clampedPath;
        int clampedSpace;
    };
    // Each field is pushed past both ends while the other stays in range: path 7 becomes 3 and -2
    // becomes 0, colour space 5 becomes 1 and -1 becomes 0. The last row is valid and must pass
    // through unchanged.
    const Row rows[] = {{7, 1, 3, 1}, {-2, 0, 0, 0}, {2, 5, 2, 1}, {3, -1, 3, 0}, {0, 1, 0, 1}};
    PlayerSettings* settings = NewPlayerSettings();
    for (const Row& row : rows)
    {
        settings->m_RenderingPath = row.renderingPath;
        settings->m_ActiveColorSpace = row.colorSpace;
        // A new capture for each row, so the check for silence below covers this call to
        // CheckConsistency.
        LogCapture capture;
        settings->CheckConsistency();
        EXPECT_EQ(settings->m_RenderingPath, row.clampedPath) << row.renderingPath;
        EXPECT_EQ(settings->m_ActiveColorSpace, row.clampedSpace) << row.colorSpace;
        EXPECT_TRUE(capture.Entries().empty());
    }
    DestroyObject(settings);
}

TEST(PlayerSettingsTest, AutorotationFollowsTheFlagOfEachOrientation)
{
    PlayerSettings* settings = NewPlayerSettings();
    // The flags alternate, so reading the flag of a neighbouring orientation would give the wrong
    // answer.
    settings->m_AllowedAutorotateToPortrait = true;
    settings->m_AllowedAutorotateToPortraitUpsideDown = false;
    settings->m_AllowedAutorotateToLandscapeRight = true;
    settings->m_AllowedAutorotateToLandscapeLeft = false;
    struct Row
    {
        int orientation;
        bool allowed;
        bool reported;
    };
    // The last two rows lie just outside 0-3 on either side. They must give false and log one
    // error, whereas a forbidden orientation gives false without a message.
    const Row rows[] = {{0, true, false}, {1, false, false}, {2, true, false}, {3, false, false},
                        {4, false, true}, {-1, false, true}};
    for (const Row& row : rows)
    {
        LogCapture capture;
        EXPECT_EQ(settings->GetAutorotationAllowed(row.orientation), row.allowed) << row.orientation;
        EXPECT_EQ(capture.Count("orientation out of range"), row.reported ? 1 : 0) << row.orientation;
        if (row.reported)
        {
            EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
        }
    }
    DestroyObject(settings);
}

TEST_F(PlayerSettingsSlotTest, TheEffectiveColorSpaceNeedsADeviceThatReadsAndWritesSRGB)
{
    struct Row
    {
        int configured;
        int device; // -1 none, 0 without sRGB, 1 with
        int effective;
    };
    // Linear comes out only when it is configured and the device handles sRGB. A device without
    // sRGB, or no device, turns a configured 1 into 0, and a configured 0 stays 0 even with an
    // sRGB device.
    const Row rows[] = {{1, 1, 1}, {1, 0, 0}, {1, -1, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Row& row : rows)
    {
        m_Settings->m_ActiveColorSpace = row.configured;
        // No fake is built for these rows. The one from the row before has already uninstalled
        // itself in its destructor, so the settings see no device.
        if (row.device < 0)
        {
            EXPECT_EQ(m_Settings->GetEffectiveColorSpace(), row.effective);
            EXPECT_EQ(GetActiveColorSpace(), row.effective);
            continue;
        }
        // Stays installed until the end of this pass through the loop, which covers both
        // expectations.
        FakeGfxDevice device(row.device == 1);
        EXPECT_EQ(m_Settings->GetEffectiveColorSpace(), row.effective) << row.configured << " " << row.device;
        // The core's answer is the settings' own.
        EXPECT_EQ(GetActiveColorSpace(), row.effective);
    }
    // With the slot empty the core must report the uninitialised value rather than gamma, and the
    // pointer accessor must give null.
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    EXPECT_EQ(GetActiveColorSpace(), kUninitializedColorSpace);
    EXPECT_EQ(GetPlayerSettingsPtr(), nullptr);
    SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
    EXPECT_EQ(&GetPlayerSettings(), m_Settings);
}

TEST_F(PlayerSettingsSlotTest, LoadingWithADeviceAppliesTheDefaultCursor)
{
    // A real object, so that the reference to its instance ID resolves.
    Object* texture = CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault);
    m_Settings->m_DefaultCursor.SetInstanceID(texture->GetInstanceID());
    m_Settings->m_CursorHotspot = Vector2f(3.0f, 5.0f);
    struct Row
    {
        int awakeMode;
        bool device;
        bool applied;
    };
    // Only loading from a file with a device present applies the cursor. The second row removes
    // the device, and the others keep it but change the awake mode.
    const Row rows[] = {{kAwakeLoadedFromFile, true, true}, {kAwakeLoadedFromFile, false, false},
                        {kAwakeCreatedFromCode, true, false}, {kAwakeDefault, true, false},
                        {kAwakeActivated, true, false}};
    for (const Row& row : rows)
    {
        SetDefaultCursor(0, 0.0f, 0.0f);
        // Discards any change raised by resetting the cursor, so the check below sees only what
        // AwakeAfterLoad did.
        TakeCursorChanged();
        {
            FakeGfxDevice device(false);
            // Takes the fake out again for the row without a device; its destructor then clears
            // the same pointer once more.
            if (!row.device)
                SetIGfxDeviceFeatures(nullptr);
            m_Settings->AwakeAfterLoad(row.awakeMode);
        }
        EXPECT_EQ(TakeCursorChanged(), row.applied) << row.awakeMode << " " << row.device;
        EXPECT_EQ(GetDefaultCursor().textureInstanceID, row.applied ? texture->GetInstanceID() : 0) << row.awakeMode;
        // The current cursor has to follow the default one, whether or not the row applied it.
        EXPECT_EQ(GetCurrentCursor().textureInstanceID, GetDefaultCursor().textureInstanceID);
        EXPECT_EQ(GetCurrentCursor().hotspotY, row.applied ? 5.0f : 0.0f);
    }
    DestroyObject(texture);
}

TEST_F(PlayerSettingsSlotTest, ThePostInitialiserAppliesTheCursorOfTheSettingsInTheSlot)
{
    Object* texture = CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault);
    m_Settings->m_DefaultCursor.SetInstanceID(texture->GetInstanceID());
    m_Settings->m_CursorHotspot = Vector2f(16.0f, 2.0f);
    SetDefaultCursor(0, 0.0f, 0.0f);
    // Called directly, with no fake device installed by this test.
    PlayerSettings::PostInitializeClass();
    EXPECT_EQ(GetDefaultCursor().textureInstanceID, texture->GetInstanceID());
    EXPECT_EQ(GetDefaultCursor().hotspotX, 16.0f);

    // A reference that does not resolve (its object is gone) leaves the system cursor.
    DestroyObject(texture);
    // The settings still hold the old instance ID. The texture falls back to 0, but the hotspot is
    // handed over as before, so 16 remains.
    PlayerSettings::PostInitializeClass();
    EXPECT_EQ(GetDefaultCursor().textureInstanceID, 0);
    EXPECT_EQ(GetDefaultCursor().hotspotX, 16.0f);

    // Without settings in the slot there is nothing to apply.
    SetDefaultCursor(0, 1.0f, 1.0f);
    // The hotspot of 1 set above acts as a marker: had the settings' cursor been applied, it would
    // read 16.
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    PlayerSettings::PostInitializeClass();
    EXPECT_EQ(GetDefaultCursor().hotspotX, 1.0f);
    // Puts the slot back as SetUp left it before TearDown destroys the settings.
    SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
}
