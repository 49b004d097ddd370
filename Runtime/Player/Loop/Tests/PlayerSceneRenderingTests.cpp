/*
 * Runs whole player-loop frames with a real scene registry and records, from hooks on either side
 * of the renderer step, when a renderer enters that registry. The hooks are plain functions
 * without arguments, so the renderer, the enable flag and the two recordings are shared through
 * namespace variables. A test has to set the renderer before it installs the hooks. The remaining
 * tests call the installed scene rendering interface directly, for the quality levels and for
 * uninstalling.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Renderers/Tests/RendererTestSupport.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Player/Loop/PlayerSceneRendering.h"
#include "Runtime/Player/Loop/Tests/PlayerLoopTestFixture.h"

namespace
{
TestRenderer* gSceneRenderingTestRenderer = nullptr;
bool gSceneRenderingEnableInGIHook = false;
// Per frame: whether the renderer was in the registry just before and just after the renderer step.
std::vector<bool> gRegisteredBeforeUpdate;
std::vector<bool> gRegisteredAfterUpdate;

bool IsSceneRenderingTestRendererRegistered()
{
    // A negative scene handle means the renderer has no node in the registry.
    return gSceneRenderingTestRenderer->GetSceneHandle() >= 0;
}

void RecordBeforeRendererUpdate()
{
    gRegisteredBeforeUpdate.push_back(IsSceneRenderingTestRendererRegistered());
}

// Runs right after the renderer step: an enabling here waits for the next frame.
void RecordAfterRendererUpdateAndEnable()
{
    gRegisteredAfterUpdate.push_back(IsSceneRenderingTestRendererRegistered());
    if (gSceneRenderingEnableInGIHook)
    {
        // Cleared first, so the renderer is enabled in one frame only and later frames merely
        // record.
        gSceneRenderingEnableInGIHook = false;
        gSceneRenderingTestRenderer->SetEnabled(true);
    }
}

class RecordingLODTarget final : public IQualityLODTarget
{
public:
    void SetLODBias(float bias) override { biases.push_back(bias); }
    void SetMaximumLODLevel(int level) override { levels.push_back(level); }
    std::vector<float> biases;
    std::vector<int> levels;
};

class PlayerSceneRenderingTest : public PlayerLoopTest
{
protected:
    void SetUp() override
    {
        PlayerLoopTest::SetUp();
        // A registry left from earlier is dropped before a new one is made, so the node counts the
        // tests expect start from zero.
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        InstallPlayerSceneRendering();
    }
    void TearDown() override
    {
        // The scene's objects go first, while the registry still exists; the updates they leave
        // pending are then processed before the registry itself is destroyed.
        m_Scene.reset();
        ProcessPendingRendererUpdates(true);
        DestroyRendererSceneRegistry();
        gSceneRenderingTestRenderer = nullptr;
        gRegisteredBeforeUpdate.clear();
        gRegisteredAfterUpdate.clear();
        PlayerLoopTest::TearDown();
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
};
} // namespace

TEST_F(PlayerSceneRenderingTest, ARendererEnabledInOneFrameJoinsTheRegistryInTheNextFramesRendererStep)
{
    ASSERT_EQ(GetISceneRendering(), &GetPlayerSceneRendering());
    GameObject& gameObject = m_Scene->Create("A");
    gSceneRenderingTestRenderer = CreateTestRenderer();
    gameObject.AttachComponent(*gSceneRenderingTestRenderer);
    // Disabled before the object is activated, so that activation does not already put the
    // renderer in the registry.
    gSceneRenderingTestRenderer->SetEnabled(false);
    SceneBuilder::Activate(gameObject);
    WarmUp();
    // Installed after the warm-up, so the recordings hold exactly the three frames run below.
    SetPlayerLoopHook(kPhysicsFrameEndHook, &RecordBeforeRendererUpdate);
    SetPlayerLoopHook(kGIUpdateHook, &RecordAfterRendererUpdateAndEnable);

    gSceneRenderingEnableInGIHook = true;
    RunFrame();
    EXPECT_TRUE(gSceneRenderingTestRenderer->IsQueuedForSceneUpdate());
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 0u);
    RunFrame();
    RunFrame();

    // Frame 1 records false and false, then enables the renderer. Frame 2 still sees false before
    // the step and true after it. Frame 3 sees true both times.
    EXPECT_EQ(gRegisteredBeforeUpdate, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(gRegisteredAfterUpdate, (std::vector<bool>{false, true, true}));
    ASSERT_EQ(GetRendererSceneRegistry().GetNodeCount(), 1u);
    EXPECT_EQ(GetRendererSceneRegistry().GetNode(0).renderer, gSceneRenderingTestRenderer);
}

TEST_F(PlayerSceneRenderingTest, ApplyingTheQualitySettingsAppliesTheCurrentLevelWhenTheManagerExists)
{
    RecordingLODTarget target;
    SetIQualityLODTarget(&target);
    // Without the manager there is nothing to apply.
    GetISceneRendering()->ApplyQualitySettings(-1, false);
    EXPECT_TRUE(target.biases.empty());

    auto* quality = static_cast<QualitySettings*>(
        CreateObjectOfClass(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    quality->Reset();
    SetManagerInSlot(kQualitySettingsSlot, quality);
    for (int index : {2, 4})
    {
        // Both calls pass the same arguments, so the differing results can come only from the
        // manager's current index.
        quality->SetCurrentIndexForTesting(index);
        GetISceneRendering()->ApplyQualitySettings(-1, false);
    }
    EXPECT_EQ(target.biases, (std::vector<float>{quality->GetLevel(2).lodBias, quality->GetLevel(4).lodBias}));
    EXPECT_EQ(target.levels, (std::vector<int>{quality->GetLevel(2).maximumLODLevel, quality->GetLevel(4).maximumLODLevel}));

    // The slot is emptied before the object is destroyed, so it does not keep a dangling pointer;
    // the target on the stack is taken out for the same reason.
    SetManagerInSlot(kQualitySettingsSlot, nullptr);
    DestroyObject(quality);
    SetIQualityLODTarget(nullptr);
}

TEST_F(PlayerSceneRenderingTest, UninstallingLeavesAnotherInstalledImplementationInPlace)
{
    RecordingSceneRendering other;
    SetISceneRendering(&other);
    UninstallPlayerSceneRendering();
    EXPECT_EQ(GetISceneRendering(), &other);
    // Installing replaces the other implementation, and uninstalling then leaves null: the one
    // that was there before is not put back.
    InstallPlayerSceneRendering();
    UninstallPlayerSceneRendering();
    EXPECT_EQ(GetISceneRendering(), nullptr);
}
