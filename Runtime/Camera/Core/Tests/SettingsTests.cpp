/*
 * Checks the defaults, range repair, preference override, LOD push and stored form of
 * QualitySettings, then the reset, stored form and built-in material handling of the graphics
 * settings. Tests create their objects through MakeObject and end them with DestroyObject. Two
 * small doubles, one for the platform and one for the LOD receiver, are installed through global
 * setters and replaced by null before they leave scope. The material test swaps in a recording
 * device in the same way and puts the former one back last.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// Copies the bytes because reading a float through an integer pointer breaks strict aliasing.
// Comparing the results demands the very same float, with no tolerance.
uint32_t BitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// T appears only in the return type, so callers must name it. The cast is unchecked and relies on
// T::kClassID creating a T; the caller must destroy the result.
template<class T>
T* MakeObject()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// With present false it hands back the caller's default, so a test can tell a missing preference
// from a stored 0.
class PreferencePlatform : public ICameraPlatform
{
public:
    int GetScreenWidth() const override { return 0; }
    int GetScreenHeight() const override { return 0; }
    int GetDisplayCount() const override { return 1; }
    int GetPreferenceInt(const char* key, int defaultValue) const override
    {
        asked = key;
        return present ? value : defaultValue;
    }
    bool present = false;
    int value = 0;
    // Written inside a const getter, hence mutable; it holds the key of the latest request.
    mutable std::string asked;
};
} // namespace

TEST(QualitySettingsTest, ResetInstallsTheSixDefaultLevelsWithFantasticCurrent)
{
    QualitySettings* settings = MakeObject<QualitySettings>();
    settings->Reset();
    // Stops the test on a wrong count, because the loop below indexes levels 0 to 5.
    ASSERT_EQ(settings->GetLevelCount(), 6);
    EXPECT_EQ(settings->GetCurrentIndex(), 5);
    // Each table holds one field, indexed by level: level 3, "Good", expects 2 pixel lights,
    // shadows 2, resolution 1, 2 cascades and distance 40.
    const char* names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const int pixelLights[] = {0, 0, 1, 2, 3, 4};
    const int shadows[] = {0, 0, 1, 2, 2, 2};
    const int resolutions[] = {0, 0, 0, 1, 2, 2};
    const int cascades[] = {1, 1, 1, 2, 2, 4};
    const float distances[] = {15, 20, 20, 40, 70, 150};
    const int weights[] = {1, 2, 2, 2, 4, 4};
    const int textureQuality[] = {1, 0, 0, 0, 0, 0};
    const int anisotropic[] = {0, 0, 1, 1, 2, 2};
    const int antiAliasing[] = {0, 0, 0, 0, 2, 2};
    const int vSync[] = {0, 0, 0, 1, 1, 1};
    const bool soft[] = {false, false, false, false, true, true};
    // Serves three fields that share one pattern: softVegetation, realtimeReflectionProbes and
    // billboardsFaceCameraPosition.
    const bool rich[] = {false, false, false, true, true, true};
    const float lodBias[] = {0.3f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f};
    const int budgets[] = {4, 16, 64, 256, 1024, 4096};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(names[i]);
        const QualitySetting& level = settings->GetLevel(i);
        // Wrapped in std::string so that the text is compared and not two pointers.
        EXPECT_EQ(std::string(level.name.c_str()), names[i]);
        EXPECT_EQ(level.pixelLightCount, pixelLights[i]);
        EXPECT_EQ(level.shadows, shadows[i]);
        EXPECT_EQ(level.shadowResolution, resolutions[i]);
        EXPECT_EQ(level.shadowProjection, 1);
        EXPECT_EQ(level.shadowCascades, cascades[i]);
        EXPECT_EQ(level.shadowDistance, distances[i]);
        EXPECT_EQ(level.shadowNearPlaneOffset, 2.0f);
        // The splits are compared bit for bit, so a default that rounds to a neighbouring float
        // fails here even though EXPECT_FLOAT_EQ would accept it.
        EXPECT_EQ(BitsOf(level.shadowCascade2Split), 0x3EAAAAABu);
        EXPECT_EQ(BitsOf(level.shadowCascade4Split.x), 0x3D888889u);
        EXPECT_EQ(BitsOf(level.shadowCascade4Split.y), 0x3E4CCCCDu);
        EXPECT_EQ(BitsOf(level.shadowCascade4Split.z), 0x3EEEEEEFu);
        EXPECT_EQ(level.blendWeights, weights[i]);
        EXPECT_EQ(level.textureQuality, textureQuality[i]);
        EXPECT_EQ(level.anisotropicTextures, anisotropic[i]);
        EXPECT_EQ(level.antiAliasing, antiAliasing[i]);
        EXPECT_EQ(level.vSyncCount, vSync[i]);
        EXPECT_EQ(level.softParticles, soft[i]);
        EXPECT_EQ(level.softVegetation, rich[i]);
        EXPECT_EQ(level.realtimeReflectionProbes, rich[i]);
        EXPECT_EQ(level.billboardsFaceCameraPosition, rich[i]);
        EXPECT_FLOAT_EQ(level.lodBias, lodBias[i]);
        EXPECT_EQ(level.maximumLODLevel, 0);
        EXPECT_EQ(level.particleRaycastBudget, budgets[i]);
    }
    DestroyObject(settings);
}

TEST(QualitySettingsTest, TheConsistencyPassMovesEveryFieldIntoItsRange)
{
    struct Case
    {
        int stored;
        int antiAliasing;
        int cascadesOrWeights;
    };
    // A value between two steps drops to the lower one: 7 gives 4 in all three fields. 16 stops at
    // each field's top, 8 for antiAliasing but 4 for cascades and weights, and -3 stops at the
    // bottom, 0 or 1.
    const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 2, 2}, {3, 2, 2}, {5, 4, 4}, {7, 4, 4}, {16, 8, 4}, {-3, 0, 1}};
    QualitySettings* settings = MakeObject<QualitySettings>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        settings->Reset();
        // Taken after Reset, which sets up the levels, and read again after CheckConsistency, so
        // the pass has to correct the levels in place.
        QualitySetting& level = settings->GetLevels()[0];
        level.antiAliasing = c.stored;
        level.shadowCascades = c.stored;
        level.blendWeights = c.stored;
        settings->CheckConsistency();
        EXPECT_EQ(level.antiAliasing, c.antiAliasing);
        EXPECT_EQ(level.shadowCascades, c.cascadesOrWeights);
        EXPECT_EQ(level.blendWeights, c.cascadesOrWeights);
    }
    // Each field set here lies outside its range on one side and must land on the nearer bound:
    // shadows 9 becomes 2, textureQuality 11 becomes 10, shadowDistance -5 becomes 0.
    QualitySetting& level = settings->GetLevels()[1];
    level.pixelLightCount = -2;
    level.shadows = 9;
    level.shadowResolution = -1;
    level.shadowProjection = 4;
    level.shadowDistance = -5.0f;
    level.shadowNearPlaneOffset = -1.0f;
    level.textureQuality = 11;
    level.anisotropicTextures = 4;
    level.vSyncCount = 3;
    level.lodBias = -0.5f;
    level.maximumLODLevel = 8;
    // Six levels make 5 the highest index, so 17 comes back as 5.
    settings->SetCurrentIndexForTesting(17);
    settings->CheckConsistency();
    EXPECT_EQ(level.pixelLightCount, 0);
    EXPECT_EQ(level.shadows, 2);
    EXPECT_EQ(level.shadowResolution, 0);
    EXPECT_EQ(level.shadowProjection, 1);
    EXPECT_EQ(level.shadowDistance, 0.0f);
    EXPECT_EQ(level.shadowNearPlaneOffset, 0.0f);
    EXPECT_EQ(level.textureQuality, 10);
    EXPECT_EQ(level.anisotropicTextures, 3);
    EXPECT_EQ(level.vSyncCount, 2);
    EXPECT_EQ(level.lodBias, 0.0f);
    EXPECT_EQ(level.maximumLODLevel, 7);
    EXPECT_EQ(settings->GetCurrentIndex(), 5);

    // Without levels no index can be valid, so the pass must add one. Its expected name and
    // distance match the fourth default level, and the index moves from 5 to 0. Clearing also ends
    // the element behind the level reference, which is not used again.
    settings->GetLevels().clear();
    settings->CheckConsistency();
    ASSERT_EQ(settings->GetLevelCount(), 1);
    EXPECT_EQ(std::string(settings->GetLevel(0).name.c_str()), "Good");
    EXPECT_EQ(settings->GetLevel(0).shadowDistance, 40.0f);
    EXPECT_EQ(settings->GetCurrentIndex(), 0);
    DestroyObject(settings);
}

TEST(QualitySettingsTest, ThePreferenceOverridesTheStoredLevelClamped)
{
    struct Case
    {
        bool present;
        int value;
        int stored;
        int expected;
    };
    // Three levels allow indices 0 to 2, so 99 becomes 2 and -1 becomes 0. In the last case the
    // preference is absent and its value 0 differs from the stored 2, so using it regardless would
    // show.
    const Case cases[] = {{true, 99, 0, 2}, {true, -1, 2, 0}, {true, 1, 0, 1}, {false, 0, 2, 2}};
    PreferencePlatform platform;
    SetICameraPlatform(&platform);
    QualitySettings* settings = MakeObject<QualitySettings>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        settings->Reset();
        // Reset brings back six levels on each round, so the cut to three is repeated.
        settings->GetLevels().resize(3);
        settings->SetCurrentIndexForTesting(c.stored);
        platform.present = c.present;
        platform.value = c.value;
        // The preference is looked up during this call, so the platform's fields and the stored
        // index must be set before it.
        settings->AwakeAfterLoad(0);
        EXPECT_EQ(platform.asked, "OrlenGraphicsQuality");
        EXPECT_EQ(settings->GetCurrentIndex(), c.expected);
    }
    // A stored manager without levels is repaired before its level is indexed.
    settings->GetLevels().clear();
    // Preference 4 lies beyond the single level that the repair adds, so the index is clamped to
    // 0.
    platform.present = true;
    platform.value = 4;
    settings->AwakeAfterLoad(0);
    ASSERT_EQ(settings->GetLevelCount(), 1);
    EXPECT_EQ(settings->GetCurrentIndex(), 0);
    // The platform lives in this stack frame, so the global pointer to it must be dropped before
    // the test returns.
    SetICameraPlatform(nullptr);
    DestroyObject(settings);
}

namespace
{
// Both fields start at -1, which differs from the values the test expects, so a push that never
// arrives is noticed.
struct RecordingLODTarget : IQualityLODTarget
{
    void SetLODBias(float value) override { bias = value; }
    void SetMaximumLODLevel(int level) override { maximum = level; }
    float bias = -1.0f;
    int maximum = -1;
};
} // namespace

TEST(QualitySettingsTest, ApplyingALevelPushesItsLevelOfDetailWithTheStrippedFloor)
{
    RecordingLODTarget target;
    SetIQualityLODTarget(&target);
    QualitySettings* settings = MakeObject<QualitySettings>();
    settings->Reset();
    // The larger of this floor and the level's own maximum is pushed: 0 against 2 gives 2, and
    // later 5 against 2 gives 5. The bias 2.0 belongs to level 5, which Reset makes current.
    settings->SetStrippedMaximumLODLevel(2);
    settings->ApplySettings();
    EXPECT_FLOAT_EQ(target.bias, 2.0f);
    EXPECT_EQ(target.maximum, 2);
    settings->GetCurrent().maximumLODLevel = 5;
    settings->ApplySettings();
    EXPECT_EQ(target.maximum, 5);
    SetIQualityLODTarget(nullptr);
    DestroyObject(settings);
}

TEST(QualitySettingsTest, TheStoredFormRoundTripsWithVSyncAfterTheSwitches)
{
    QualitySettings* source = MakeObject<QualitySettings>();
    source->Reset();
    // These edits differ from the defaults (vSyncCount 0, "Beautiful", index 5), so a target that
    // merely held default values would fail the checks below.
    source->GetLevels()[2].vSyncCount = 2;
    source->GetLevels()[4].name = "Custom";
    source->SetCurrentIndexForTesting(3);
    const StoredObject stored = StoreObject(*source);
    EXPECT_EQ(stored.tree.Root().GetNode()->version, 5);
    std::vector<std::string> levelFields;
    const std::vector<std::string> lines = DescribeTypeTree(stored.tree);
    bool inLevel = false;
    // Visits the root's direct children only, so the fields nested in each level do not appear in
    // this list.
    for (TypeTreeIterator field = stored.tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        levelFields.push_back(field.Name());
    EXPECT_EQ(levelFields, (std::vector<std::string>{"m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel"}));
    std::vector<std::string> order;
    for (const std::string& line : lines)
    {
        // The spaces around the name keep QualitySettings from matching. After the match, lines
        // starting with "4 " count as level fields, and the name runs from offset 2 to the next
        // space: a line "4 shadows int" yields "shadows".
        if (line.find(" QualitySetting ") != std::string::npos)
            inLevel = true;
        else if (inLevel && line.rfind("4 ", 0) == 0)
            order.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    // Order matters to the linear read below, which is given the bytes without the tree.
    // vSyncCount follows the four bool switches.
    const std::vector<std::string> expected = {"name", "pixelLightCount", "shadows", "shadowResolution", "shadowProjection",
                                               "shadowCascades", "shadowDistance", "shadowNearPlaneOffset", "shadowCascade2Split",
                                               "shadowCascade4Split", "blendWeights", "textureQuality", "anisotropicTextures",
                                               "antiAliasing", "softParticles", "softVegetation", "realtimeReflectionProbes",
                                               "billboardsFaceCameraPosition", "vSyncCount", "lodBias", "maximumLODLevel",
                                               "particleRaycastBudget"};
    EXPECT_EQ(order, expected);

    // Kind 0 reads from the bytes alone, kind 1 also gets the tree that describes them. Both must
    // give the same values, each in a fresh target.
    for (int kind = 0; kind < 2; ++kind)
    {
        QualitySettings* target = MakeObject<QualitySettings>();
        if (kind == 0)
            ReadObjectStream<LinearRead>(*target, stored.bytes);
        else
            ReadStoredObject(*target, stored.tree, stored.bytes);
        ASSERT_EQ(target->GetLevelCount(), 6);
        EXPECT_EQ(target->GetCurrentIndex(), 3);
        EXPECT_EQ(target->GetLevel(2).vSyncCount, 2);
        EXPECT_EQ(std::string(target->GetLevel(4).name.c_str()), "Custom");
        // This is the last field of the last level, so a slip in the amount read for an earlier
        // level would disturb it.
        EXPECT_EQ(target->GetLevel(5).particleRaycastBudget, 4096);
        DestroyObject(target);
    }
    DestroyObject(source);
}

TEST(GraphicsSettingsTest, TheStoredFormIsVersionFourAndResetTouchesOnlyTheModes)
{
    GraphicsSettings* settings = MakeObject<GraphicsSettings>();
    settings->m_Deferred.m_Mode = 7;
    // The test compares the IDs 12 and 34 only as numbers, so it creates no shaders for them.
    settings->m_Deferred.m_Shader.SetInstanceID(12);
    settings->m_AlwaysIncludedShaders.push_back(PPtr<Shader>(34));
    settings->ResetFromContext();
    // Only the mode goes back, from 7 to 1. The shader reference and the list survive, so
    // ResetFromContext does not serve to clear them.
    EXPECT_EQ(settings->m_Deferred.m_Mode, 1);
    EXPECT_EQ(settings->m_Deferred.m_Shader.GetInstanceID(), 12);
    EXPECT_EQ(settings->m_AlwaysIncludedShaders.size(), 1u);

    TypeTree tree;
    BuildTypeTreeOfObject(*settings, tree, 0);
    EXPECT_EQ(tree.Root().GetNode()->version, 4);
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + " " + field.Type());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Deferred BuiltinShaderSettings", "m_DeferredReflections BuiltinShaderSettings",
                                                "m_LegacyDeferred BuiltinShaderSettings", "m_AlwaysIncludedShaders vector",
                                                "m_PreloadedShaders vector"}));
    // The field list above shows m_PreloadedShaders merely as a vector; its element type has to be
    // sought in the full description.
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.find("PPtr<ShaderVariantCollection>") != std::string::npos; }),
              lines.end());

    RecordingRemapFunctor functor;
    RemapObject(*settings, functor, false);
    std::vector<int32_t> visited;
    for (const RecordingRemapFunctor::Visit& visit : functor.visits)
        visited.push_back(visit.instanceID);
    // References are visited in field order: 12 from m_Deferred, 0 from each of the two unset
    // settings, 34 from the list. Empty references are visited too, while the empty
    // m_PreloadedShaders adds nothing.
    EXPECT_EQ(visited, (std::vector<int32_t>{12, 0, 0, 34}));
    DestroyObject(settings);
}

TEST(GraphicsSettingsTest, ABuiltinMaterialNeedsEnoughPassesAndIsRetargetedNotRemade)
{
    RecordingGfxDevice device;
    GfxDevice* previous = GetGfxDeviceUnchecked();
    // Installed before the shaders are parsed and replaced only after the material and shaders are
    // destroyed, so they live wholly on this device.
    SetGfxDevice(&device);
    // Programs every stage of the null device accepts.
    const std::string pass = "Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } }";
    Shader* onePass = MakeObject<Shader>();
    onePass->SetTextAndParse("Shader \"Test/One\" { SubShader { " + pass + " } }");
    Shader* twoPasses = MakeObject<Shader>();
    twoPasses->SetTextAndParse("Shader \"Test/Two\" { SubShader { " + pass + " " + pass + " } }");

    BuiltinShaderSettings settings;
    Orlen::Material* slot = nullptr;
    GetBuiltinShaderMaterial(settings, slot, 2);
    EXPECT_EQ(slot, nullptr) << "no shader";
    {
        LogCapture capture;
        settings.m_Shader = PPtr<Shader>(onePass);
        // One pass against two required logs a single message and leaves the slot null. Asking for
        // one pass then succeeds, and the unchanged entry count shows that nothing more was
        // logged.
        GetBuiltinShaderMaterial(settings, slot, 2);
        EXPECT_EQ(capture.Count("This custom render path shader needs to have at least 2 passes."), 1);
        EXPECT_EQ(slot, nullptr);
        GetBuiltinShaderMaterial(settings, slot, 1);
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetShader(), onePass);
    // Kept to prove that a change of shader reuses the same material, so pointers already held to
    // it stay valid.
    Orlen::Material* first = slot;
    settings.m_Shader = PPtr<Shader>(twoPasses);
    GetBuiltinShaderMaterial(settings, slot, 2);
    EXPECT_EQ(slot, first);
    EXPECT_EQ(slot->GetShader(), twoPasses);
    // The material in the slot is the caller's to destroy; it goes before the shader it refers to.
    DestroyObject(slot);
    DestroyObject(twoPasses);
    DestroyObject(onePass);
    SetGfxDevice(previous);
}
