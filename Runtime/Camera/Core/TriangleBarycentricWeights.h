#pragma once
#include "Runtime/Core/Foundation/Math/Vector3.h"

// The weights (u, v, w) of corners a, b and c for a point in the triangle's plane: point =
// u·a + v·b + w·c with u + v + w = 1. Solved in the coordinate plane across the normal's largest
// component; a degenerate triangle divides by zero.
Vector3f TriangleBarycentricWeights(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& point);
