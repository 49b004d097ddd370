#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>
#include <string>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Registration/SeamCensus.h"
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
    for (const PlayerStartupCheck& check : GetPlayerStartupChecks())
    {
        SCOPED_TRACE(check.name);
        const bool expected = (check.paths & path) != 0;
        const std::string line = std::string("check ") + check.name + " " + check.provider + (expected ? " set\n" : " unset\n");
        EXPECT_NE(report.find(line), std::string::npos) << "expected \"" << line << "\" in\n" << report;
    }
    EXPECT_NE(report.find("census IRaycast OrlenFoundation interface: IRaycast\n"), std::string::npos) << report;
    EXPECT_NE(report.find("census PlayerLoopHooks OrlenFoundation registry: "), std::string::npos) << report;
    // The loop-hook registry slot by slot: a filled slot has exactly one row, and a row's slots are
    // filled where the row is expected set.
    for (int slot = 0; slot < kPlayerLoopHookCount; ++slot)
    {
        SCOPED_TRACE("loop hook " + std::to_string(slot));
        int rows = 0;
        bool expected = false;
        for (const PlayerSeam& seam : GetPlayerSeams())
        {
            if ((seam.loopHooks >> slot & 1) != 0)
            {
                ++rows;
                expected = expected || IsPlayerSeamExpectedSet(seam, path);
            }
        }
        const std::string prefix = "loop hook " + std::to_string(slot) + " ";
        const bool set = report.find(prefix + "set: ") != std::string::npos;
        EXPECT_TRUE(set || report.find(prefix + "unset: ") != std::string::npos) << report;
        if (set)
        {
            EXPECT_EQ(rows, 1) << "a filled loop-hook slot needs exactly one row";
        }
        EXPECT_EQ(set, expected) << report;
    }
}

bool IsTestSource(const SeamCensusEntry& entry)
{
    const std::string file = entry.file;
    return file.find("/Tests/") != std::string::npos || file.find("/Testing/") != std::string::npos;
}

bool IsPlatformRow(const PlayerSeam& seam) { return std::string(seam.name).rfind("plat::", 0) == 0; }

// The census entries that break the rule "one row for a slot or hook, at least one for a
// registry, none for a test hook", with what is wrong; seams defined by test sources count only
// when asked for.
std::vector<std::string> CensusFaults(bool withTestSources)
{
    std::vector<std::string> faults;
    for (int i = 0; i < GetSeamCensusCount(); ++i)
    {
        const SeamCensusEntry& entry = GetSeamCensusEntry(i);
        if (!withTestSources && IsTestSource(entry))
            continue;
        int rows = 0;
        for (const PlayerSeam& seam : GetPlayerSeams())
            rows += seam.seam != nullptr && std::string(seam.seam) == entry.name ? 1 : 0;
        const bool fine = entry.kind == SeamKind::kTestHook ? rows == 0 : entry.kind == SeamKind::kRegistry ? rows >= 1 : rows == 1;
        if (!fine)
            faults.push_back(std::string(entry.name) + " (" + GetSeamKindName(entry.kind) + ", " + std::to_string(rows) + " rows)");
    }
    return faults;
}
} // namespace

// A hook and a test hook this test file defines for itself: in the census, with no row.
using ThrowawayFunction = void (*)();
ThrowawayFunction GetThrowawayCensusProbe();
void SetThrowawayCensusProbeForTesting(ThrowawayFunction function);
ThrowawayFunction GetThrowawayCensusSlot();
void SetThrowawayCensusSlot(ThrowawayFunction function);
ORLEN_DEFINE_TEST_HOOK(ThrowawayFunction, ThrowawayCensusProbe)
ORLEN_DEFINE_HOOK_SLOT(ThrowawayFunction, ThrowawayCensusSlot)

namespace
{
TEST(PlayerComposition, TheTableAndTheSeamCensusNameEachOther)
{
    ASSERT_GT(GetSeamCensusCount(), 50);
    EXPECT_EQ(CensusFaults(false), std::vector<std::string>());
    for (const PlayerSeam& seam : GetPlayerSeams())
    {
        SCOPED_TRACE(seam.name);
        if (IsPlatformRow(seam))
            continue; // the platform stand-ins' own hooks lie below the census
        ASSERT_NE(seam.seam, nullptr);
        const SeamCensusEntry* entry = FindSeamCensusEntry(seam.seam);
        ASSERT_NE(entry, nullptr) << "a row for no defined seam: " << seam.seam;
        EXPECT_NE(entry->kind, SeamKind::kTestHook);
        EXPECT_NE(std::string(GetSeamLibrary(*entry)), "") << entry->file;
    }
}

TEST(PlayerComposition, TheCensusTestFaultsASeamWithoutItsRow)
{
    const std::vector<std::string> faults = CensusFaults(true);
    EXPECT_NE(std::find(faults.begin(), faults.end(), "ThrowawayCensusSlot (hook, 0 rows)"), faults.end());
    EXPECT_EQ(std::find(faults.begin(), faults.end(), "ThrowawayCensusProbe (test hook, 0 rows)"), faults.end()) << "test hooks have no row";
    const SeamCensusEntry* probe = FindSeamCensusEntry("ThrowawayCensusSlot");
    ASSERT_NE(probe, nullptr);
    EXPECT_STREQ(GetSeamLibrary(*probe), "OrlenPlayerExecutable");
    SetThrowawayCensusSlot(nullptr);
    SetThrowawayCensusProbeForTesting(nullptr);
}
} // namespace

TEST(PlayerComposition, EachLoopHookSlotIsClaimedByOneLoopHookRowAtMost)
{
    uint64_t claimed = 0;
    for (const PlayerSeam& seam : GetPlayerSeams())
    {
        SCOPED_TRACE(seam.name);
        const bool loopHookRow = seam.seam != nullptr && std::string(seam.seam) == "PlayerLoopHooks";
        EXPECT_EQ(loopHookRow, seam.loopHooks != 0) << "a loop-hook row lists its slots, other rows none";
        EXPECT_EQ(seam.loopHooks >> kPlayerLoopHookCount, 0u);
        EXPECT_EQ(claimed & seam.loopHooks, 0u) << "a slot claimed twice";
        claimed |= seam.loopHooks;
    }
}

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
        // A seam no path fills waits for a subsystem, which its provider names, or is built but
        // needs a device this platform does not have, which its note says.
        if (seam.paths == 0)
        {
            const std::string note(seam.note);
            const bool waits = note == std::string("waits for the ") + seam.provider + " subsystem";
            const bool noDevice = note.rfind("no start path fills it here: ", 0) == 0;
            EXPECT_TRUE(waits || noDevice) << seam.name << ": " << note;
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

