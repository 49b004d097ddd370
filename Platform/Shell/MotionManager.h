#pragma once
#include <functional>
#include <memory>
#include <optional>

namespace plat
{
class OperationQueue;

struct MotionVector
{
    double x = 0.0, y = 0.0, z = 0.0;
};
struct MotionQuaternion
{
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};
struct AccelerometerData
{
    MotionVector acceleration; // in g
    double timestamp = 0.0;    // seconds
};
struct GyroData
{
    MotionVector rotationRate; // radians per second
};
struct DeviceMotion
{
    MotionQuaternion attitude;
    MotionVector rotationRate;
    MotionVector gravity;
    MotionVector userAcceleration;
};

// The device's motion sensors for one client: accelerometer samples go to the handler on the
// client's operation queue at the interval it set; the gyroscope's and the fused device motion's
// latest values are there to read while their updates run. Main thread, but for the handler.
class MotionManager
{
public:
    using AccelerometerHandler = std::function<void(const AccelerometerData& data)>;

    MotionManager();
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsAccelerometerAvailable() const;
    double GetAccelerometerUpdateInterval() const { return m_AccelerometerInterval; }
    void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
    void StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler);
    void StopAccelerometerUpdates();
    bool IsAccelerometerActive() const;

    void StartGyroUpdates() { m_GyroActive = true; }
    void StopGyroUpdates() { m_GyroActive = false; }
    bool IsGyroActive() const { return m_GyroActive; }
    void StartDeviceMotionUpdates() { m_DeviceMotionActive = true; }
    void StopDeviceMotionUpdates() { m_DeviceMotionActive = false; }
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }
    // The latest values; none while the updates are off or before the device gave any.
    std::optional<GyroData> GetGyroData() const;
    std::optional<DeviceMotion> GetDeviceMotion() const;

    // The handler and queue of running accelerometer updates, as the device holds them.
    struct AccelerometerClient;

private:
    double m_AccelerometerInterval = 0.01;
    bool m_GyroActive = false;
    bool m_DeviceMotionActive = false;
    std::shared_ptr<AccelerometerClient> m_Accelerometer;
};

// The device behind every motion manager, an in-memory source the tests drive (the desktop has no
// motion sensors: without it nothing arrives).
struct MotionDevice
{
    static void SetAccelerometerAvailable(bool available);
    // To every manager whose accelerometer updates run, on its queue.
    static void DeliverAccelerometerSample(const AccelerometerData& data);
    static void SetGyroData(const GyroData& data);
    static void SetDeviceMotion(const DeviceMotion& motion);
    // No sensors, no values, no managers listening.
    static void Reset();
};
}
