/*
 * Checks the stores that device sensors write to and the game reads from. Acceleration samples are
 * collected in a list per input frame, with the time since the previous sample worked out from
 * absolute timestamps, while the gyroscope, gravity, attitude, location and heading stores keep
 * just their latest value. UpdateTouchFrame marks the frame boundary for the list, and a sensor
 * thread may push while the main thread reads. The stores are process-wide, so each test starts
 * and ends with a reset.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/iOS/SensorInput.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
class SensorInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetSensorStores();
        InitInputState();
    }
    void TearDown() override
    {
        ShutdownInputState();
        ResetSensorStores();
    }
};

TEST_F(SensorInputTest, SamplesCarryTheTimeSinceTheOneBeforeAndRestartWithEachInputFrame)
{
    PushAccelerationSample(0.1f, 0.2f, -1.0f, 10.0);
    PushAccelerationSample(0.3f, 0.4f, -0.9f, 10.25);
    std::vector<AccelerationSample> samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].deltaTime, 0.0f) << "the very first sample has no sample before it";
    EXPECT_FLOAT_EQ(samples[1].deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(samples[1].x, 0.3f);
    EXPECT_FLOAT_EQ(samples[1].z, -0.9f);

    UpdateTouchFrame();
    EXPECT_EQ(GetAccelerationSamples().size(), 2u) << "the list lives until a sample of a later frame arrives";
    // This first push after the boundary drops the two old samples before adding its own. Its
    // delta is 10.5 - 10.25 = 0.25, so the previous timestamp survives although the list does not.
    PushAccelerationSample(0.5f, 0.6f, -0.8f, 10.5);
    samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_FLOAT_EQ(samples[0].deltaTime, 0.25f) << "the delta spans the frame boundary";
    float x = 0, y = 0, z = 0;
    GetLastAcceleration(x, y, z);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.6f);
    EXPECT_FLOAT_EQ(z, -0.8f);
}

TEST_F(SensorInputTest, AFrameKeepsItsFirst120SamplesButTheLastAccelerationFollowsEveryOne)
{
    // Pushes 150 samples with x running from 0 to 149. The list keeps 0 to 119, while the last
    // acceleration reaches 149.
    for (int i = 0; i < kMaxAccelerationSamplesPerFrame + 30; ++i)
        PushAccelerationSample(float(i), 0.0f, 0.0f, 1.0 + i * 0.01);
    const std::vector<AccelerationSample> samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), size_t(kMaxAccelerationSamplesPerFrame));
    EXPECT_EQ(samples.back().x, float(kMaxAccelerationSamplesPerFrame - 1));
    float x = 0, y = 0, z = 0;
    GetLastAcceleration(x, y, z);
    EXPECT_EQ(x, float(kMaxAccelerationSamplesPerFrame + 29));

    ClearAccelerationSamples();
    EXPECT_TRUE(GetAccelerationSamples().empty());
    GetLastAcceleration(x, y, z);
    EXPECT_EQ(x, 0.0f) << "clearing zeroes the last acceleration";
}

TEST_F(SensorInputTest, SamplesFromTheSensorThreadAndFramesOnTheMainThreadShareTheListSafely)
{
    // Atomic because the main thread polls it while the sensor thread sets it.
    std::atomic<bool> stop{false};
    std::thread sensor([&] {
        for (int i = 0; i < 4000; ++i)
            PushAccelerationSample(1.0f, 2.0f, 3.0f, 1.0 + i * 0.001);
        stop = true;
    });
    size_t largest = 0;
    while (!stop)
    {
        // The result is held as a separate vector, so later pushes cannot change it during the
        // loop.
        const std::vector<AccelerationSample> samples = GetAccelerationSamples();
        largest = std::max(largest, samples.size());
        // Each push writes the same values 1, 2 and 3, so another y could only come from a partly
        // written sample.
        for (const AccelerationSample& sample : samples)
            ASSERT_EQ(sample.y, 2.0f) << "a sample is never seen half written";
        UpdateTouchFrame();
    }
    sensor.join();
    EXPECT_LE(largest, size_t(kMaxAccelerationSamplesPerFrame));
    float x = 0, y = 0, z = 0;
    GetLastAcceleration(x, y, z);
    // Read after the join, so the final push is complete even if the loop above never saw a
    // sample.
    EXPECT_EQ(z, 3.0f);
}

TEST_F(SensorInputTest, EachStoreKeepsItsLatestValueAndTheAttitudeStartsAsTheIdentity)
{
    const SensorQuaternion start = GetAttitude();
    EXPECT_EQ(start.w, 1.0f);
    EXPECT_EQ(start.x, 0.0f);
    EXPECT_EQ(GetGravity().z, 0.0f);

    StoreGyroRotationRate(1, 2, 3);
    StoreGyroRotationRateUnbiased(4, 5, 6);
    StoreGravity(0, 0, -1);
    StoreUserAcceleration(0.5f, 0, 0);
    // The negative w must come back with its sign: the quaternion is stored as given, not turned
    // into its equivalent with a positive w.
    StoreAttitude(0, 0, 0.70710677f, -0.70710677f);
    // The second write comes after all the other stores, so the checks also show that it leaves
    // the unbiased rate alone.
    StoreGyroRotationRate(7, 8, 9);
    EXPECT_EQ(GetGyroRotationRate().x, 7.0f) << "a store keeps only its latest value";
    EXPECT_EQ(GetGyroRotationRateUnbiased().z, 6.0f);
    EXPECT_EQ(GetGravity().z, -1.0f);
    EXPECT_EQ(GetUserAcceleration().x, 0.5f);
    EXPECT_FLOAT_EQ(GetAttitude().w, -0.70710677f);

    StoreLocation(1.7e9, 52.5f, 13.4f, 34.0f, 65.0f, 10.0f);
    const LocationRecord location = GetLocationRecord();
    EXPECT_EQ(location.timestamp, 1.7e9) << "the timestamp keeps double precision";
    EXPECT_EQ(location.latitude, 52.5f);
    EXPECT_EQ(location.verticalAccuracy, 10.0f);

    // The added second makes this a test of precision: near 1.7e9 a float moves in steps of 128,
    // so only a double can hold 1.7e9 + 1.
    StoreHeading(350.0f, 352.0f, 1.0f, 2.0f, 3.0f, 1.7e9 + 1.0);
    const HeadingRecord heading = GetHeadingRecord();
    EXPECT_EQ(heading.magneticHeading, 350.0f);
    EXPECT_EQ(heading.trueHeading, 352.0f);
    EXPECT_EQ(heading.unused, 0.0f) << "the third field is never written";
    EXPECT_EQ(heading.rawZ, 3.0f);
    EXPECT_EQ(heading.timestamp, 1.7e9 + 1.0);
}
} // namespace
