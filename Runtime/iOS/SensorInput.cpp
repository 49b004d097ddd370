/*
 * Holds the newest sensor readings between the threads that report them and the code that asks for
 * them. Accelerometer samples collect in a list for one input frame, guarded by the input mutex
 * together with the last acceleration and its timestamp. The other sensors each have a LatestValue
 * store, where a new reading replaces the old one. Readers get copies, so nothing they hold
 * changes under them.
 */
#include "Runtime/iOS/SensorInput.h"

#include <atomic>
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
// The input mutex: the accelerometer's queue and the main thread share the sample list.
Mutex& InputMutex()
{
    static Mutex mutex;
    return mutex;
}

struct AccelerationState
{
    std::vector<AccelerationSample> samples;
    float lastX = 0.0f, lastY = 0.0f, lastZ = 0.0f;
    // Negative means no sample has arrived yet, which gives the first sample a delta of 0.
    double lastTimestamp = -1.0;
    uint32_t lastSampleFrame = 0;
};

AccelerationState& Acceleration()
{
    static AccelerationState state;
    return state;
}

// The caller must hold the input mutex. The timestamp is kept, so the next sample's delta still
// reaches back across the clear.
void ClearAccelerationLocked(AccelerationState& state)
{
    state.samples.clear();
    state.lastX = state.lastY = state.lastZ = 0.0f;
}

// Latest-value stores, written from the sensors' threads and read whole: each behind its own lock
// so that a reader never sees half of an update.
template <typename Value>
class LatestValue
{
public:
    // Store and Load copy the whole value under the lock, so no reference into the store escapes
    // it.
    void Store(const Value& value)
    {
        MutexGuard guard(m_Mutex);
        m_Value = value;
    }
    Value Load()
    {
        MutexGuard guard(m_Mutex);
        return m_Value;
    }

private:
    Mutex m_Mutex;
    Value m_Value{};
};

LatestValue<SensorVector> g_GyroRotationRate;
LatestValue<SensorVector> g_GyroRotationRateUnbiased;
LatestValue<SensorVector> g_Gravity;
LatestValue<SensorVector> g_UserAcceleration;
LatestValue<SensorQuaternion> g_Attitude;
LatestValue<LocationRecord> g_Location;
LatestValue<HeadingRecord> g_Heading;
} // namespace

// Frames are told apart by the input frame count, so the list is emptied by the first sample of a
// new frame, not by the frame change itself. Until then GetAccelerationSamples still returns the
// older frame's samples.
void PushAccelerationSample(float x, float y, float z, double timestamp)
{
    MutexGuard guard(InputMutex());
    AccelerationState& state = Acceleration();
    const uint32_t frame = GetInputFrameCount();
    if (state.lastSampleFrame != frame)
        ClearAccelerationLocked(state);
    // Samples at 10.00 and 10.02 seconds give the second a delta of 0.02. The subtraction is done
    // in double and only the small result is narrowed to float, which keeps the precision of large
    // timestamps.
    const double delta = state.lastTimestamp > 0.0 ? timestamp - state.lastTimestamp : 0.0;
    if (state.samples.size() < size_t(kMaxAccelerationSamplesPerFrame))
        state.samples.push_back(AccelerationSample{x, y, z, static_cast<float>(delta)});
    // Runs for samples beyond the limit too, so the last acceleration stays current and the next
    // stored delta counts from the sample just before it, even if that one was dropped.
    state.lastX = x;
    state.lastY = y;
    state.lastZ = z;
    state.lastTimestamp = timestamp;
    state.lastSampleFrame = frame;
}

void ClearAccelerationSamples()
{
    MutexGuard guard(InputMutex());
    ClearAccelerationLocked(Acceleration());
}

std::vector<AccelerationSample> GetAccelerationSamples()
{
    MutexGuard guard(InputMutex());
    return Acceleration().samples;
}

void GetLastAcceleration(float& x, float& y, float& z)
{
    MutexGuard guard(InputMutex());
    const AccelerationState& state = Acceleration();
    x = state.lastX;
    y = state.lastY;
    z = state.lastZ;
}

void StoreGyroRotationRate(float x, float y, float z) { g_GyroRotationRate.Store(SensorVector{x, y, z}); }
void StoreGyroRotationRateUnbiased(float x, float y, float z) { g_GyroRotationRateUnbiased.Store(SensorVector{x, y, z}); }
void StoreGravity(float x, float y, float z) { g_Gravity.Store(SensorVector{x, y, z}); }
void StoreUserAcceleration(float x, float y, float z) { g_UserAcceleration.Store(SensorVector{x, y, z}); }
void StoreAttitude(float x, float y, float z, float w) { g_Attitude.Store(SensorQuaternion{x, y, z, w}); }
SensorVector GetGyroRotationRate() { return g_GyroRotationRate.Load(); }
SensorVector GetGyroRotationRateUnbiased() { return g_GyroRotationRateUnbiased.Load(); }
SensorVector GetGravity() { return g_Gravity.Load(); }
SensorVector GetUserAcceleration() { return g_UserAcceleration.Load(); }
SensorQuaternion GetAttitude() { return g_Attitude.Load(); }

void StoreLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                   float verticalAccuracy)
{
    g_Location.Store(LocationRecord{timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy});
}

void StoreHeading(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp)
{
    // Starts from the stored record so that the field with no parameter here keeps its value.
    HeadingRecord record = g_Heading.Load();
    record.magneticHeading = magneticHeading;
    record.trueHeading = trueHeading;
    record.rawX = rawX;
    record.rawY = rawY;
    record.rawZ = rawZ;
    record.timestamp = timestamp;
    g_Heading.Store(record);
}

LocationRecord GetLocationRecord() { return g_Location.Load(); }
HeadingRecord GetHeadingRecord() { return g_Heading.Load(); }

// Unlike ClearAccelerationSamples, this also forgets the timestamp and frame, so the next sample
// counts as the first again. The inner block releases the input mutex before the other stores take
// their own locks, so no two are held at once.
void ResetSensorStores()
{
    {
        MutexGuard guard(InputMutex());
        AccelerationState& state = Acceleration();
        ClearAccelerationLocked(state);
        state.lastTimestamp = -1.0;
        state.lastSampleFrame = 0;
    }
    for (LatestValue<SensorVector>* store : {&g_GyroRotationRate, &g_GyroRotationRateUnbiased, &g_Gravity, &g_UserAcceleration})
        store->Store(SensorVector{});
    g_Attitude.Store(SensorQuaternion{});
    g_Location.Store(LocationRecord{});
    g_Heading.Store(HeadingRecord{});
}
