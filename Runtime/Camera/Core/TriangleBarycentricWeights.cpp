/*
 * Finds two weights as ratios of signed areas in a projection of the triangle and takes the third
 * as the remainder.
 */
#include "Runtime/Camera/Core/TriangleBarycentricWeights.h"
#include <cmath>

Vector3f TriangleBarycentricWeights(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& point)
{
    const Vector3f n = Cross(b - a, c - a);
    const float ax = std::fabs(n.x);
    const float ay = std::fabs(n.y);
    const float az = std::fabs(n.z);
    // The two coordinates kept, in their natural order, and the normal component across them.
    int p = 0;
    int q = 1;
    float denominator = n.z;
    if (ax >= ay && ax >= az)
    {
        p = 1;
        q = 2;
        denominator = n.x;
    }
    else if (ay >= az)
    {
        p = 0;
        q = 2;
        // Keeping x before z turns the projected winding round, hence the minus sign.
        denominator = -n.y;
    }
    const float inverse = 1.0f / denominator;
    const auto at = [](const Vector3f& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    // For a=(0,0,0), b=(1,0,0), c=(0,1,0) and point (0.25,0.25,0), u is 0.75-0.25=0.5, v is 0.25
    // and w 0.25.
    const float u = ((at(point, p) - at(b, p)) * (at(b, q) - at(c, q)) - (at(point, q) - at(b, q)) * (at(b, p) - at(c, p))) * inverse;
    const float v = ((at(point, p) - at(c, p)) * (at(c, q) - at(a, q)) - (at(point, q) - at(c, q)) * (at(c, p) - at(a, p))) * inverse;
    return Vector3f(u, v, 1.0f - u - v);
}
