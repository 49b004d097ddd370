#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Testing/Foundation/AnalyticRaycastWorld.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
std::string RunPhysicsQueryCase(const char* method) { return RunManagedCaseTable("OrlenTests.Physics", "PhysicsQueryCases", method); }

TEST(PhysicsQueryBindings, ScriptsRayQueriesGoThroughThePhysicsModule)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    AnalyticRaycastWorld world;
    world.AddPlane(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), 11, 11);
    EXPECT_EQ(RunPhysicsQueryCase("RaysHitTheGroundPlane"), "");
}

TEST(PhysicsQueryBindings, WithoutPhysicsNothingIsHitAndCameraTexturesNeverPlay)
{
    ASSERT_EQ(GetIRaycast(), nullptr);
    LogCapture log;
    EXPECT_EQ(RunPhysicsQueryCase("NothingIsHitWithoutAPhysicsScene"), "") << log.Console();
    EXPECT_EQ(RunPhysicsQueryCase("CameraTexturesAskForTheDefaultDevice"), "") << log.Console();
}
} // namespace
