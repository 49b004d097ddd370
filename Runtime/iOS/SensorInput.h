#pragma once
#include <cstdint>
#include <vector>

// The engine's side of the device's sensors: the accelerometer's samples of the current input
// frame, and the latest value of each other motion sensor, of the location and of the heading.
// Nothing in the engine reads them yet; the shell's sensor reports write them.

struct AccelerationSample
{
    float x, y, z;   // in g
    float deltaTime; // seconds since the sample before; 0 for the first
};

inline constexpr int kMaxAccelerationSamplesPerFrame = 120;

// From the shell's accelerometer queue, on its own thread: the list restarts with each input frame
// and keeps the first 120 samples of a frame; the last acceleration is always updated. Under the
// input mutex.
void PushAccelerationSample(float x, float y, float z, double timestamp);
// Empties the list and zeroes the last acceleration (graphics start and engine shutdown).
void ClearAccelerationSamples();
std::vector<AccelerationSample> GetAccelerationSamples();
void GetLastAcceleration(float& x, float& y, float& z);

struct SensorVector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
struct SensorQuaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// The latest motion values (radians per second, g), zero until written; the attitude is the
// identity until its first update.
void StoreGyroRotationRate(float x, float y, float z);
void StoreGyroRotationRateUnbiased(float x, float y, float z);
void StoreGravity(float x, float y, float z);
void StoreUserAcceleration(float x, float y, float z);
void StoreAttitude(float x, float y, float z, float w);
SensorVector GetGyroRotationRate();
SensorVector GetGyroRotationRateUnbiased();
SensorVector GetGravity();
SensorVector GetUserAcceleration();
SensorQuaternion GetAttitude();

// The latest location as the platform reports it (timestamp in seconds since 1970).
struct LocationRecord
{
    double timestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};
// The latest heading (degrees; raw magnetometer values); the third field is never set.
struct HeadingRecord
{
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    float unused = 0.0f;
    float rawX = 0.0f;
    float rawY = 0.0f;
    float rawZ = 0.0f;
    double timestamp = 0.0;
};

void StoreLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                   float verticalAccuracy);
void StoreHeading(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp);
LocationRecord GetLocationRecord();
HeadingRecord GetHeadingRecord();

// Back to the load-time values (tests).
void ResetSensorStores();
