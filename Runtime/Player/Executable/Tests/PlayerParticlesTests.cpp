#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
ParticleSystem* OnlyParticleSystem()
{
    dynamic_array<int> systems(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(kClassParticleSystem, systems, false);
    return systems.size() == 1 ? static_cast<ParticleSystem*>(FindInstanceIDInMap(systems[0])) : nullptr;
}
} // namespace

// The player's start-up installs the particle module: the loop's two particle hooks step the first
// scene's emitter on the workers, frame after frame, from its stored settings, and its renderer
// enters the scene with the system's box.
TEST(PlayerParticlesDeathTest, TheFirstScenesEmitterIsSteppedByThePlayerLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), "-particles");
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
            {
                EXPECT_NE(GetIParticleSystem(), nullptr);
                EXPECT_NE(GetPlayerLoopHooks()[kParticlesBeginUpdateHook], nullptr);
                EXPECT_NE(GetPlayerLoopHooks()[kParticlesEndUpdateHook], nullptr);
                PlayerLoadFirstScene();
                ParticleSystem* system = OnlyParticleSystem();
                ASSERT_NE(system, nullptr);
                EXPECT_EQ(system->GetEmissionModule().rate.scalar, SampleScene::kParticleRate);
                EXPECT_TRUE(system->GetState().playing) << "played on awake";
                for (int frame = 0; frame < 20; ++frame)
                {
                    PlayerLoop(true, true);
                    Thread::Sleep(0.02);
                }
                // At least 0.4 s went by: some eight particles, all under their lifetime, resting
                // where they were born (the emitter's origin in its own space, no start speed).
                EXPECT_GE(system->GetState().cycleTime, 0.3f);
                EXPECT_GE(system->GetParticleCount(), 5u);
                EXPECT_TRUE(system->IsInManager());
                for (uint64_t i = 0; i < system->GetParticleCount(); ++i)
                {
                    EXPECT_LT(system->GetParticles().age[i], 100.0f) << "ages are percentages of the lifetime";
                    EXPECT_NEAR(Magnitude(system->GetParticles().position[i]), 0.0f, 1e-4f);
                }
                // The renderer beside it is in the scene with the system's box: the particles'
                // half-size around the emitter, placed at the emitter in the world.
                auto* renderer = static_cast<ParticleSystemRenderer*>(
                    system->GetGameObject().FindComponentByExactClass(kClassParticleSystemRenderer));
                ASSERT_NE(renderer, nullptr);
                EXPECT_TRUE(renderer->IsInScene());
                const AABB world = renderer->GetWorldAABB();
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_NEAR(world.GetCenter()[axis], SampleScene::kParticleEmitterPosition[axis], 1e-3f);
                    EXPECT_GE(world.GetExtent()[axis], SampleScene::kParticleSize * 0.5f - 1e-3f);
                    EXPECT_LT(world.GetExtent()[axis], SampleScene::kParticleSize * 2.0f);
                }
            }
            else
                ADD_FAILURE() << "the player did not start";
            PlayerCleanup(true);
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}
