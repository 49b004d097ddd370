// The stored shapes the sample-data program adds to the AR app for the benchmarks' scaling table,
// as the player loads them: the rect-transform chain below the AR scene's canvas, the nested
// canvases and the canvas-renderer chain below the menu's, the prewarmed sub-emitter chain and
// the copies of the AR camera.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Samples/SampleApp/Tests/SampleAppRunCommand.h"
#include "Samples/SampleApp/Tests/SampleTestObjects.h"

namespace
{
// Small sizes: the shapes, not their cost.
constexpr int kRectChainDepth = 7;
constexpr int kNestedCanvasDepth = 4;
constexpr int kRendererChainDepth = 5;
constexpr int kSubEmitterChainLength = 3;
constexpr int kArCameraCount = 3;

// The levels of the chain that starts at the canvas's child of that name: each the only child of
// the one before, all of that name; the last level reached when the chain ends or strays.
std::vector<GameObject*> ChainBelow(GameObject& canvas, const std::string& name)
{
    std::vector<GameObject*> levels;
    Transform* father = canvas.GetTransformComponent();
    for (;;)
    {
        Transform* next = nullptr;
        for (int i = 0; i < father->GetChildrenCount(); ++i)
            if (father->GetChild(i).GetGameObject().GetName() == name)
                next = &father->GetChild(i);
        if (next == nullptr || (!levels.empty() && father->GetChildrenCount() != 1))
            return levels;
        levels.push_back(&next->GetGameObject());
        father = next;
    }
}

struct ChainCase
{
    const char* name;
    int depth;
    bool canvas;   // a Canvas on every level
    bool renderer; // a CanvasRenderer on every level
};

void ExpectChain(const ChainCase& chain)
{
    GameObject* canvas = FindSampleGameObject("Canvas");
    ASSERT_NE(canvas, nullptr);
    const std::vector<GameObject*> levels = ChainBelow(*canvas, chain.name);
    ASSERT_EQ(int(levels.size()), chain.depth) << chain.name;
    for (GameObject* level : levels)
    {
        EXPECT_NE(dynamic_cast<RectTransform*>(level->GetTransformComponent()), nullptr) << chain.name;
        EXPECT_EQ(level->FindComponentByExactClass(kClassCanvas) != nullptr, chain.canvas) << chain.name;
        EXPECT_EQ(level->FindComponentByExactClass(kClassCanvasRenderer) != nullptr, chain.renderer) << chain.name;
    }
    EXPECT_EQ(levels.back()->GetTransformComponent()->GetChildrenCount(), 0) << chain.name;
}

ParticleSystem* SubEmitterLink(int i)
{
    GameObject* link = FindSampleGameObject(("Sparkles Link " + std::to_string(i)).c_str());
    return link != nullptr ? static_cast<ParticleSystem*>(link->FindComponentByExactClass(kClassParticleSystem)) : nullptr;
}

// Each system names the next in all six slots, the last none; only the first is prewarmed.
void ExpectSubEmitterChain()
{
    for (int i = 1; i <= kSubEmitterChainLength; ++i)
    {
        ParticleSystem* system = SubEmitterLink(i);
        ASSERT_NE(system, nullptr) << i;
        EXPECT_EQ(system->GetSettings().prewarm, i == 1) << i;
        ParticleSystem* slots[6] = {};
        const int named = system->GetSubModule().GetAllSubEmitters(slots);
        if (i == kSubEmitterChainLength)
        {
            EXPECT_EQ(named, 0) << "the last system";
            continue;
        }
        EXPECT_TRUE(system->GetSubModule().GetEnabled()) << i;
        ASSERT_EQ(named, 6) << i;
        for (ParticleSystem* slot : slots)
            EXPECT_EQ(slot, SubEmitterLink(i + 1)) << i;
    }
    EXPECT_EQ(SubEmitterLink(kSubEmitterChainLength + 1), nullptr);
}

// The scene's AR camera and its copies, each a camera with the two AR behaviours.
void ExpectArCameras()
{
    for (int i = 1; i <= kArCameraCount + 1; ++i)
    {
        const std::string name = i == 1 ? std::string("AR Camera") : "AR Camera " + std::to_string(i);
        GameObject* camera = FindSampleGameObject(name.c_str());
        if (i > kArCameraCount)
        {
            EXPECT_EQ(camera, nullptr) << name;
            continue;
        }
        ASSERT_NE(camera, nullptr) << name;
        EXPECT_NE(camera->FindComponentByExactClass(kClassCamera), nullptr) << name;
        std::vector<std::string> scripts;
        for (int c = 0; c < camera->GetComponentCount(); ++c)
            if (auto* behaviour = dynamic_cast<MonoBehaviour*>(camera->GetComponentAt(c)))
                scripts.push_back(behaviour->GetScriptClassName());
        EXPECT_EQ(scripts, (std::vector<std::string>{"ArMainBehaviour", "ArCameraOptions"})) << name;
    }
}

// In the test's child: the player over the bundle, the menu's chains, then the AR scene's shapes.
void LoadTheShapes(const std::string& bundle)
{
    setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
    PlayerInitRuntime();
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
    {
        PlayerLoadFirstScene();
        for (const ChainCase& chain : {ChainCase{"Nested Canvas", kNestedCanvasDepth, true, false},
                                       ChainCase{"Renderer Link", kRendererChainDepth, false, true}})
            ExpectChain(chain);
        std::string scenePath, sharedAssetsPath;
        int index = -1;
        ASSERT_TRUE(ResolveSceneToLoad(std::string(), 1, scenePath, sharedAssetsPath, index));
        ASSERT_NE(LoadSceneSynchronously(GetSceneRegistry(), scenePath, sharedAssetsPath, index, 0), nullptr);
        ExpectChain({"Rect Link", kRectChainDepth, false, false});
        ExpectSubEmitterChain();
        ExpectArCameras();
    }
    else
        ADD_FAILURE() << "the player did not start";
    PlayerCleanup(true);
}
} // namespace

TEST(SampleAppShapesDeathTest, TheWrittenShapesLoadAsChainsSubEmittersAndCameras)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    const ProgramRun written = RunProgram(SampleDataCommand(
        folder.Path(), "-app -rectchain " + std::to_string(kRectChainDepth) + " -canvaschain " + std::to_string(kNestedCanvasDepth) +
                           " -rendererchain " + std::to_string(kRendererChainDepth) + " -subemitterchain " +
                           std::to_string(kSubEmitterChainLength) + " -arcameras " + std::to_string(kArCameraCount)));
    ASSERT_EQ(written.status, 0) << written.output;
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            LoadTheShapes(bundle);
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}
