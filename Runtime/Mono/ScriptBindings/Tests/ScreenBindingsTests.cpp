/*
 * Runs managed cases for screen and fog settings and then reads the native screen manager to see
 * what reached it. The fixture creates that manager for each test and releases it afterwards.
 */
#include <gtest/gtest.h>
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
// Scripts' Screen calls on the fixed-size screen manager the player makes without a platform one.
class ScreenBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        // A manager left over from elsewhere would be used, and then released, in place of the
        // fixture's own.
        ASSERT_EQ(GetScreenManagerPtr(), nullptr);
        CreateScreenManager();
        ASSERT_NE(GetScreenManagerPtr(), nullptr);
    }
    void TearDown() override { ReleaseScreenManager(); }

    static std::string RunCase(const char* method) { return RunManagedCaseTable("OrlenTests.Screens", "ScreenCases", method); }
};
} // namespace

TEST_F(ScreenBindings, EachAutorotationSetterChangesOnlyItsOwnBit)
{
    EXPECT_EQ(RunCase("AutorotationBits"), "");
    // The mask keeps the four lowest bits. The expected 1 | 8 is 9, so the first and the fourth
    // are set and the two between them are clear.
    EXPECT_EQ(GetScreenManagerPtr()->GetAllowedOrientations() & 15, 1 | 8);
}

TEST_F(ScreenBindings, SizeComesFromTheScreenManagerAndOrientationRequestsReachIt)
{
    EXPECT_EQ(RunCase("SizeAndOrientation"), "");
    EXPECT_EQ(GetScreenManagerPtr()->GetRequestedOrientation(), kLandscapeRight);
}

TEST(RenderSettingsBindings, FogReadsAsNewSettingsHaveItWithoutAScene)
{
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.Screens", "ScreenCases", "FogWithoutAScene"), "");
}
