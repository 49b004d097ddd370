#include <gtest/gtest.h>
#include <set>
#include <string>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Lighting/Lightmaps.h"
#include "Runtime/Lighting/RenderSettingsSceneInputs.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Executable/PlayerSeamProviders.h"
#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
// The player's "-seams" report after its first frame, on the sample bundle with the engine's
// scripting API (so the scripting stage composes too).
std::string ReportSeamsOfRunningPlayer(const std::string& pathOptions)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "'");
    const ProgramRun run = RunProgram(ShellPlayerCommand(pathOptions + " -frames 2 -seams -bundle '" + folder.Path() + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

void ExpectEverySeamAsComposed(const std::string& report, PlayerStartPath path)
{
    for (const PlayerSeam& seam : GetPlayerSeams())
    {
        SCOPED_TRACE(seam.name);
        const bool expected = IsPlayerSeamExpectedSet(seam, path);
        const std::string line = std::string("seam ") + seam.name + " " + seam.provider + (expected ? " set\n" : " unset\n");
        EXPECT_NE(report.find(line), std::string::npos) << "expected \"" << line << "\" in\n" << report;
    }
}
} // namespace

TEST(PlayerComposition, EverySeamIsListedOnceAndSaysWhoFillsIt)
{
    std::set<std::string> names;
    for (const PlayerSeam& seam : GetPlayerSeams())
    {
        SCOPED_TRACE(seam.name);
        EXPECT_TRUE(names.insert(seam.name).second) << "listed twice";
        ASSERT_NE(seam.provider, nullptr);
        EXPECT_NE(std::string(seam.provider), "");
        ASSERT_NE(seam.isSet, nullptr);
        // A row the composition does not fill says why; one it fills can also take itself out.
        if (seam.install == nullptr)
        {
            EXPECT_NE(seam.note, nullptr);
        }
        else
        {
            EXPECT_NE(seam.uninstall, nullptr);
        }
        // A seam no path fills waits for a subsystem, which its provider names.
        if (seam.paths == 0)
        {
            EXPECT_EQ(std::string(seam.note), std::string("waits for the ") + seam.provider + " subsystem");
        }
    }
}

TEST(PlayerComposition, TheShellPlayerOnMesaHasEverySeamItsRowExpects)
{
    ExpectEverySeamAsComposed(ReportSeamsOfRunningPlayer(std::string()), kPlayerStartShell);
}

TEST(PlayerComposition, TheBatchModePlayerHasEverySeamItsRowExpects)
{
    ExpectEverySeamAsComposed(ReportSeamsOfRunningPlayer("-batchmode"), kPlayerStartBatchMode);
}

TEST(PlayerComposition, DecomposingAStageClearsWhatComposingItFilled)
{
    // The runtime stage of the batch path holds only services without a device or a runtime.
    const PlayerCompositionContext context{kPlayerStartBatchMode};
    ASSERT_FALSE(IsPlayerStageComposed(PlayerSeamStage::kRuntime));
    ComposePlayer(PlayerSeamStage::kRuntime, context);
    ComposePlayer(PlayerSeamStage::kRuntime, context);
    EXPECT_TRUE(IsPlayerStageComposed(PlayerSeamStage::kRuntime));
    for (const PlayerSeam& seam : GetPlayerSeams())
    {
        if (seam.stage == PlayerSeamStage::kRuntime && seam.install != nullptr && (seam.paths & kPlayerStartBatchMode) != 0)
        {
            EXPECT_TRUE(seam.isSet()) << seam.name;
        }
    }
    DecomposePlayer(PlayerSeamStage::kRuntime);
    EXPECT_FALSE(IsPlayerStageComposed(PlayerSeamStage::kRuntime));
    for (const PlayerSeam& seam : GetPlayerSeams())
    {
        if (seam.stage == PlayerSeamStage::kRuntime && seam.install != nullptr)
        {
            EXPECT_FALSE(seam.isSet()) << seam.name;
        }
    }
}

TEST(PlayerSeamProviders, EachAnswersFromItsProviderAndStaysQuietWithoutIt)
{
    // The quality level's LOD values land in the LOD group manager.
    IQualityLODTarget& lod = GetPlayerQualityLODTarget();
    lod.SetLODBias(0.7f);
    lod.SetMaximumLODLevel(2);
    EXPECT_FLOAT_EQ(GetLODGroupManager().lodBias, 0.7f);
    EXPECT_EQ(GetLODGroupManager().maximumLODLevel, 2);
    lod.SetLODBias(1.0f);
    lod.SetMaximumLODLevel(0);

    // Without a current camera a grab pass grabs nothing.
    float width = -1.0f;
    float height = -1.0f;
    Rectf renderRect;
    bool hdr = true;
    EXPECT_FALSE(GetPlayerGrabPassServices().GetGrabArea(width, height, renderRect, hdr));
    TextureInfo info;
    EXPECT_EQ(GetPlayerGrabPassServices().GetTemporary(16, 16, 7, info), nullptr);

    // No render settings: no skybox material, no sun and the default light strengths; no quality
    // settings: no anti-aliasing.
    ILightingSceneInputs& lighting = GetRenderSettingsSceneInputs();
    EXPECT_EQ(lighting.GetSkyboxMaterial(), nullptr);
    EXPECT_EQ(lighting.GetSun(), nullptr);
    EXPECT_FLOAT_EQ(lighting.GetLightInputs().haloStrength, LightSceneInputs().haloStrength);
    EXPECT_EQ(PlayerQualityAntiAliasing(), 0);

    // The scenes carry no lightmaps: both flags clear, the decode values the lighting library's.
    bool a = true;
    bool b = true;
    lighting.GetLightmapDataFlags(a, b);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    const LightmapInputSource* source = lighting.GetLightmapSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->lightmapCount, 0);
    EXPECT_EQ(source->lightmapDecodeValues, GetLightmapDecodeValues());
    EXPECT_EQ(source->dynamicLightmapDecodeValues, GetDynamicLightmapDecodeValues());
}
