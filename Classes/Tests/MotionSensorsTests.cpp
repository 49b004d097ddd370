#include <gtest/gtest.h>
#include <vector>
#include "Classes/MotionSensors.h"
#include "Classes/Tests/ShellTestFixture.h"
#include "Platform/Shell/MotionManager.h"
#include "Runtime/iOS/SensorInput.h"

namespace
{
plat::AccelerometerData Sample(double x, double y, double z, double timestamp)
{
    plat::AccelerometerData data;
    data.acceleration = plat::MotionVector{x, y, z};
    data.timestamp = timestamp;
    return data;
}

void ExpectQuaternion(const SensorQuaternion& q, float x, float y, float z, float w, const char* what)
{
    EXPECT_FLOAT_EQ(q.x, x) << what;
    EXPECT_FLOAT_EQ(q.y, y) << what;
    EXPECT_FLOAT_EQ(q.z, z) << what;
    EXPECT_FLOAT_EQ(q.w, w) << what;
}
} // namespace

TEST(MotionOrientation, VectorsAndTheAttitudeTurnIntoTheInterfaceOrientation)
{
    struct Case
    {
        int orientation;
        float x, y;
    };
    // (1, 2) as the screen shows it in each orientation.
    const Case cases[] = {{0, 1, 2}, {1, 1, 2}, {2, -1, -2}, {3, -2, 1}, {4, 2, -1}, {5, 1, 2}};
    for (const Case& c : cases)
    {
        float x = 1, y = 2;
        OrientMotionVector(c.orientation, x, y);
        EXPECT_EQ(x, c.x) << "orientation " << c.orientation;
        EXPECT_EQ(y, c.y) << "orientation " << c.orientation;
    }

    // The identity attitude becomes the orientation's own quaternion.
    const SensorQuaternion expected[] = {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 0.70710677f, -0.70710677f}, {0, 0, -0.70710677f, -0.70710677f}};
    for (int orientation = 1; orientation <= 4; ++orientation)
    {
        SensorQuaternion q;
        OrientAttitude(orientation, q.x, q.y, q.z, q.w);
        const SensorQuaternion& e = expected[orientation - 1];
        ExpectQuaternion(q, e.x, e.y, e.z, e.w, "identity");
    }
    // Upside down twice is a full turn about z: q ⊗ r with q = r gives (0, 0, 0, −1).
    SensorQuaternion turned{0, 0, 1, 0};
    OrientAttitude(2, turned.x, turned.y, turned.z, turned.w);
    ExpectQuaternion(turned, 0, 0, 0, -1, "half turn twice");
    // A rotation about x keeps its axis part in the product's x and y.
    SensorQuaternion tilted{0.6f, 0, 0, 0.8f};
    OrientAttitude(3, tilted.x, tilted.y, tilted.z, tilted.w);
    ExpectQuaternion(tilted, -0.6f * 0.70710677f, -0.6f * 0.70710677f, 0.8f * 0.70710677f, -0.8f * 0.70710677f, "tilted");
    EXPECT_TRUE(OrientationCompensation());
}

TEST_F(ShellTest, GraphicsStartRunsTheAccelerometerAtTheFrequencysIntervalOnceAndStopsItAtTermination)
{
    plat::MotionDevice::SetAccelerometerAvailable(true);
    m_Engine.accelerometerFrequency = 60;
    StartApp();
    plat::MotionManager* manager = GetShellMotionManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsAccelerometerActive());
    EXPECT_EQ(manager->GetAccelerometerUpdateInterval(), double(1.0f / 60.0f)) << "computed in single precision";
    EXPECT_TRUE(manager->IsGyroActive()) << "the gyroscope follows the feature switch";

    manager->SetAccelerometerUpdateInterval(0.5);
    m_Engine.accelerometerFrequency = 30;
    OrlenStartMotionSensors();
    EXPECT_EQ(GetShellMotionManager(), manager) << "a second start keeps the manager";
    EXPECT_EQ(manager->GetAccelerometerUpdateInterval(), 0.5) << "and does not restart the accelerometer";

    plat::Application::Shared().Terminate();
    EXPECT_EQ(GetShellMotionManager(), nullptr);
}

TEST_F(ShellTest, NoAccelerometerRunsWithoutTheDeviceOrAPositiveFrequency)
{
    struct Case
    {
        bool available;
        int frequency;
    };
    for (const Case c : {Case{true, 0}, Case{true, -5}, Case{false, 60}})
    {
        plat::MotionDevice::SetAccelerometerAvailable(c.available);
        m_Engine.accelerometerFrequency = c.frequency;
        GetShellState().gyroscopeFeature = false;
        OrlenStartMotionSensors();
        ASSERT_NE(GetShellMotionManager(), nullptr);
        EXPECT_FALSE(GetShellMotionManager()->IsAccelerometerActive()) << c.available << " " << c.frequency;
        EXPECT_FALSE(GetShellMotionManager()->IsGyroActive()) << "the shipped switch is off";
        OrlenStopMotionSensors();
    }
}

TEST_F(ShellTest, AccelerometerSamplesFromTheQueueThreadReachTheEngineTurnedAsTheScreen)
{
    plat::MotionDevice::SetAccelerometerAvailable(true);
    StartApp();
    ResetSensorStores();
    m_Controller->OrientInterface(3);
    plat::MotionDevice::DeliverAccelerometerSample(Sample(1, 0, -0.5, 20.0));
    OrlenStopMotionSensors(); // runs what the queue holds before it goes
    m_Controller->OrientInterface(2);
    OrlenStartMotionSensors();
    plat::MotionDevice::DeliverAccelerometerSample(Sample(1, 0, -0.5, 20.02));
    OrlenStopMotionSensors();

    const std::vector<AccelerationSample> samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].x, 0.0f) << "(1, 0) in orientation 3 is (0, 1)";
    EXPECT_EQ(samples[0].y, 1.0f);
    EXPECT_EQ(samples[0].z, -0.5f);
    EXPECT_EQ(samples[1].x, -1.0f);
    EXPECT_EQ(samples[1].y, 0.0f);
    EXPECT_NEAR(samples[1].deltaTime, 0.02f, 1e-5f);
}

TEST_F(ShellTest, EachFrameReportsTheMotionTurnedAsTheScreenAndNothingWithoutTheGyroscope)
{
    plat::GyroData gyro;
    gyro.rotationRate = plat::MotionVector{1, 2, 3};
    plat::DeviceMotion motion;
    motion.rotationRate = plat::MotionVector{4, 5, 6};
    motion.gravity = plat::MotionVector{0, -1, 0};
    motion.userAcceleration = plat::MotionVector{0.25, 0, 0};
    motion.attitude = plat::MotionQuaternion{0, 0, 0, 1};
    plat::MotionDevice::SetGyroData(gyro);
    plat::MotionDevice::SetDeviceMotion(motion);

    GetShellState().gyroscopeFeature = false;
    StartApp();
    m_Controller->OrientInterface(3);
    StoreGyroRotationRate(9, 9, 9);
    OrlenReportMotion();
    EXPECT_EQ(GetGyroRotationRate().x, 0.0f) << "without updates the values are zero";
    EXPECT_EQ(GetGravity().y, 0.0f);
    ExpectQuaternion(GetAttitude(), 0, 0, 0.70710677f, -0.70710677f, "the orientation's quaternion alone");
    OrlenStopMotionSensors();

    GetShellState().gyroscopeFeature = true;
    OrlenStartMotionSensors();
    OrlenReportMotion();
    const SensorVector rate = GetGyroRotationRate();
    EXPECT_EQ(rate.x, -2.0f);
    EXPECT_EQ(rate.y, 1.0f);
    EXPECT_EQ(rate.z, 3.0f);
    EXPECT_EQ(GetGyroRotationRateUnbiased().x, -5.0f);
    EXPECT_EQ(GetGravity().x, 1.0f);
    EXPECT_EQ(GetUserAcceleration().y, 0.25f);
    ExpectQuaternion(GetAttitude(), 0, 0, 0.70710677f, -0.70710677f, "identity turned");
}
