#include "Classes/MotionSensors.h"

#include <memory>
#include "Classes/EngineEntryPoints.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellState.h"
#include "Platform/Threads/OperationQueue.h"

namespace
{
std::unique_ptr<plat::OperationQueue> g_MotionQueue;
std::unique_ptr<plat::MotionManager> g_MotionManager;

struct OrientationQuaternion
{
    float x, y, z, w;
};
// Orientations 2, 3 and 4; the others leave the attitude as it is.
const OrientationQuaternion kOrientationQuaternions[3] = {
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.70710677f, -0.70710677f},
    {0.0f, 0.0f, -0.70710677f, -0.70710677f},
};

void ReportOriented(void (*report)(float, float, float), const plat::MotionVector& vector, int orientation)
{
    float x = float(vector.x), y = float(vector.y);
    if (OrientationCompensation())
        OrientMotionVector(orientation, x, y);
    report(x, y, float(vector.z));
}
} // namespace

bool OrientationCompensation()
{
    // Set at load and never changed.
    return true;
}

void OrientMotionVector(int orientation, float& x, float& y)
{
    const float inX = x, inY = y;
    switch (orientation)
    {
        case 2: x = -inX; y = -inY; break;
        case 3: x = -inY; y = inX; break;
        case 4: x = inY; y = -inX; break;
        default: break;
    }
}

void OrientAttitude(int orientation, float& x, float& y, float& z, float& w)
{
    if (orientation < 2 || orientation > 4)
        return;
    const OrientationQuaternion& r = kOrientationQuaternions[orientation - 2];
    const float qx = x, qy = y, qz = z, qw = w;
    x = qw * r.x + qx * r.w + qy * r.z - qz * r.y;
    y = qw * r.y - qx * r.z + qy * r.w + qz * r.x;
    z = qw * r.z + qx * r.y - qy * r.x + qz * r.w;
    w = qw * r.w - qx * r.x - qy * r.y - qz * r.z;
}

void OrlenStartMotionSensors()
{
    if (!g_MotionQueue)
        g_MotionQueue = std::make_unique<plat::OperationQueue>();
    const bool createdNow = !g_MotionManager;
    if (createdNow)
        g_MotionManager = std::make_unique<plat::MotionManager>();
    if (GetShellState().gyroscopeFeature)
    {
        g_MotionManager->StartGyroUpdates();
        g_MotionManager->StartDeviceMotionUpdates();
    }
    if (!createdNow || !g_MotionManager->IsAccelerometerAvailable())
        return;
    const int frequency = OrlenAccelerometerFrequency();
    if (frequency < 1)
        return;
    g_MotionManager->StartAccelerometerUpdates(*g_MotionQueue, &OrlenAccelerometerSample);
    g_MotionManager->SetAccelerometerUpdateInterval(1.0f / float(frequency));
}

void OrlenStopMotionSensors()
{
    if (g_MotionManager)
    {
        g_MotionManager->StopGyroUpdates();
        g_MotionManager->StopDeviceMotionUpdates();
        g_MotionManager->StopAccelerometerUpdates();
    }
    g_MotionManager.reset();
    // Samples already queued still reach the engine before the queue goes.
    g_MotionQueue.reset();
}

void OrlenAccelerometerSample(const plat::AccelerometerData& data)
{
    float x = float(data.acceleration.x), y = float(data.acceleration.y);
    const float z = float(data.acceleration.z);
    if (OrientationCompensation())
        OrientMotionVector(OrlenCurrentOrientation(), x, y);
    OrlenDidAccelerate(x, y, z, data.timestamp);
}

void OrlenReportMotion()
{
    std::optional<plat::GyroData> gyro;
    std::optional<plat::DeviceMotion> motion;
    if (g_MotionManager)
    {
        gyro = g_MotionManager->GetGyroData();
        motion = g_MotionManager->GetDeviceMotion();
    }
    const plat::GyroData gyroValues = gyro.value_or(plat::GyroData{});
    // Without device motion every vector is zero and the attitude the identity.
    const plat::DeviceMotion motionValues = motion.value_or(plat::DeviceMotion{});
    const int orientation = OrlenCurrentOrientation();
    ReportOriented(&OrlenSetGyroRotationRate, gyroValues.rotationRate, orientation);
    ReportOriented(&OrlenSetGyroRotationRateUnbiased, motionValues.rotationRate, orientation);
    ReportOriented(&OrlenSetUserAcceleration, motionValues.userAcceleration, orientation);
    ReportOriented(&OrlenSetGravity, motionValues.gravity, orientation);
    float x = float(motionValues.attitude.x), y = float(motionValues.attitude.y);
    float z = float(motionValues.attitude.z), w = float(motionValues.attitude.w);
    if (OrientationCompensation())
        OrientAttitude(orientation, x, y, z, w);
    OrlenSetAttitude(x, y, z, w);
}

plat::MotionManager* GetShellMotionManager()
{
    return g_MotionManager.get();
}
