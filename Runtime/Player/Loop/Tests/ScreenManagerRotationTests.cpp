#include <gtest/gtest.h>
#include "Runtime/Player/Loop/ScreenManager.h"

namespace
{
int s_RotationAttempts = 0;
int s_MaskSeenByRotation = -1;
FixedSizeScreenManager* s_RotatingScreen = nullptr;

void CountRotationAttempt()
{
    ++s_RotationAttempts;
    s_MaskSeenByRotation = s_RotatingScreen->GetAllowedOrientations();
}
} // namespace

// The platform re-evaluates the device orientation after every change of the allowed set, and sees
// the new set when it does; without a platform slot the set still changes.
TEST(ScreenManagerRotation, EveryAllowedSetChangeAsksThePlatformAfterStoringTheBit)
{
    FixedSizeScreenManager screen(320, 480);
    s_RotatingScreen = &screen;
    s_RotationAttempts = 0;
    screen.SetAllowedAutorotation(4, true);
    EXPECT_EQ(screen.GetAllowedOrientations(), 4);
    EXPECT_EQ(s_RotationAttempts, 0);

    SetAttemptDeviceRotationCallback(&CountRotationAttempt);
    const struct
    {
        int bit;
        bool allowed;
        int mask;
    } steps[] = {{1, true, 5}, {8, true, 13}, {4, false, 9}, {4, false, 9}};
    int attempts = 0;
    for (const auto& step : steps)
    {
        screen.SetAllowedAutorotation(step.bit, step.allowed);
        EXPECT_EQ(screen.GetAllowedOrientations(), step.mask) << step.bit;
        EXPECT_EQ(s_RotationAttempts, ++attempts) << step.bit;
        EXPECT_EQ(s_MaskSeenByRotation, step.mask) << step.bit;
    }
    SetAttemptDeviceRotationCallback(nullptr);
    screen.SetAllowedAutorotation(2, true);
    EXPECT_EQ(s_RotationAttempts, attempts);
    s_RotatingScreen = nullptr;
}
