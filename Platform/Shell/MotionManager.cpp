/*
 * Keeps one process-wide device state behind a mutex and connects motion managers to it. Starting
 * accelerometer updates registers a client that the manager owns and the device holds weakly; each
 * delivered sample is then queued for the clients still alive. Gyroscope and fused motion values
 * are not pushed: the device stores the latest, and a manager hands it out while its own flag is
 * on.
 */
#include "Platform/Shell/MotionManager.h"

#include <algorithm>
#include <mutex>
#include <vector>
#include "Platform/Threads/OperationQueue.h"

namespace plat
{
struct MotionManager::AccelerometerClient
{
    // Not owned: the queue must still exist whenever a sample is delivered to this client.
    OperationQueue* queue;
    AccelerometerHandler handler;
};

namespace
{
struct DeviceState
{
    std::mutex mutex;
    bool accelerometerAvailable = false;
    std::optional<GyroData> gyro;
    std::optional<DeviceMotion> motion;
    // Weak, so that the list doesn't keep a client alive once its manager has let go of it.
    std::vector<std::weak_ptr<MotionManager::AccelerometerClient>> listeners;
};

DeviceState& Device()
{
    static DeviceState state;
    return state;
}
} // namespace

MotionManager::MotionManager() = default;

MotionManager::~MotionManager()
{
    // Operations already queued hold their own reference to the client, so the handler may still
    // run after the manager is gone.
    StopAccelerometerUpdates();
}

bool MotionManager::IsAccelerometerAvailable() const
{
    std::lock_guard<std::mutex> guard(Device().mutex);
    return Device().accelerometerAvailable;
}

void MotionManager::StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler)
{
    // A manager has at most one client: starting again replaces the earlier queue and handler.
    StopAccelerometerUpdates();
    m_Accelerometer = std::make_shared<AccelerometerClient>(AccelerometerClient{&queue, std::move(handler)});
    std::lock_guard<std::mutex> guard(Device().mutex);
    Device().listeners.push_back(m_Accelerometer);
}

void MotionManager::StopAccelerometerUpdates()
{
    if (!m_Accelerometer)
        return;
    std::lock_guard<std::mutex> guard(Device().mutex);
    // Entries whose client has expired are swept out along with this manager's own.
    std::erase_if(Device().listeners, [this](const std::weak_ptr<AccelerometerClient>& listener) {
        std::shared_ptr<AccelerometerClient> client = listener.lock();
        return !client || client == m_Accelerometer;
    });
    // Comes after the erase, because the predicate compares against m_Accelerometer.
    m_Accelerometer.reset();
}

bool MotionManager::IsAccelerometerActive() const
{
    // Looks at this manager's own client only; whether the device has an accelerometer plays no
    // part.
    return m_Accelerometer != nullptr;
}

std::optional<GyroData> MotionManager::GetGyroData() const
{
    // The flag is this manager's own, so updates started on another manager don't make the value
    // readable here.
    if (!m_GyroActive)
        return std::nullopt;
    std::lock_guard<std::mutex> guard(Device().mutex);
    return Device().gyro;
}

std::optional<DeviceMotion> MotionManager::GetDeviceMotion() const
{
    if (!m_DeviceMotionActive)
        return std::nullopt;
    std::lock_guard<std::mutex> guard(Device().mutex);
    return Device().motion;
}

void MotionDevice::SetAccelerometerAvailable(bool available)
{
    std::lock_guard<std::mutex> guard(Device().mutex);
    Device().accelerometerAvailable = available;
}

void MotionDevice::DeliverAccelerometerSample(const AccelerometerData& data)
{
    // Clients are gathered under the lock and queued after its release. The mutex is not
    // recursive, so a handler that ran at once and stopped its manager would deadlock if it were
    // still held.
    std::vector<std::shared_ptr<MotionManager::AccelerometerClient>> clients;
    {
        std::lock_guard<std::mutex> guard(Device().mutex);
        // Without an accelerometer the sample is dropped, not kept for later.
        if (!Device().accelerometerAvailable)
            return;
        for (const auto& listener : Device().listeners)
            if (std::shared_ptr<MotionManager::AccelerometerClient> client = listener.lock())
                clients.push_back(std::move(client));
    }
    // Each operation holds its client, so a manager stopped meanwhile leaves it valid.
    for (const auto& client : clients)
        client->queue->AddOperation([client, data] { client->handler(data); });
}

void MotionDevice::SetGyroData(const GyroData& data)
{
    std::lock_guard<std::mutex> guard(Device().mutex);
    Device().gyro = data;
}

void MotionDevice::SetDeviceMotion(const DeviceMotion& motion)
{
    std::lock_guard<std::mutex> guard(Device().mutex);
    Device().motion = motion;
}

void MotionDevice::Reset()
{
    std::lock_guard<std::mutex> guard(Device().mutex);
    Device().accelerometerAvailable = false;
    Device().gyro.reset();
    Device().motion.reset();
    Device().listeners.clear();
}
}
