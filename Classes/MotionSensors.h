#pragma once
#include "Platform/Shell/MotionManager.h"

// The device's motion sensors as the engine's input: accelerometer samples on the shell's own
// operation queue, the gyroscope and device motion once per frame, every vector turned into the
// interface orientation the engine shows (OrlenCurrentOrientation). Main thread, but for the samples.

// Graphics start: the operation queue and the motion manager; the accelerometer only when the
// manager is new, the device has one and the player's accelerometer frequency is at least 1
// (interval 1 / frequency seconds). Gyroscope and device motion stay off with the feature switch.
void OrlenStartMotionSensors();
// Termination: every update stops; the manager and the queue go.
void OrlenStopMotionSensors();
// Once per frame: rotation rates, user acceleration, gravity and the attitude to the engine.
void OrlenReportMotion();
// One accelerometer sample, on the operation queue.
void OrlenAccelerometerSample(const plat::AccelerometerData& data);

// The orientation-compensation switch: vectors and headings follow the interface orientation.
bool OrientationCompensation();
// The vector rule: (x, y) as the screen in orientation 2 → (−x, −y), 3 → (−y, x), 4 → (y, −x);
// other orientations and z unchanged.
void OrientMotionVector(int orientation, float& x, float& y);
// The attitude q turned by the orientation's quaternion (q ⊗ r) in orientations 2 to 4.
void OrientAttitude(int orientation, float& x, float& y, float& z, float& w);

// The running manager (null before the start and after the stop), for tests.
plat::MotionManager* GetShellMotionManager();
