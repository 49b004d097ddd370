#pragma once

#include "Runtime/Core/Foundation/Math/Vector3.h"

// A unit vector perpendicular to n (n need not be unit length, but must not be zero).
Vector3f OrthoNormalVector(const Vector3f& n);

// Normalises v while tolerating tiny and zero vectors: components of magnitude ≤ 0.00001 count
// as 0, and a vector with nothing left becomes (0, 1, 0) with invLength 0. Otherwise invLength is
// 1 / |v| as measured after that flushing.
Vector3f NormalizeRobust(const Vector3f& v, float& invLength);

// Spherical interpolation of directions with linear interpolation of their lengths; nearly
// parallel or tiny vectors interpolate linearly.
Vector3f Slerp(const Vector3f& from, const Vector3f& to, float t);
