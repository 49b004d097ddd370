/*
 * Builds perpendiculars, normalises across extreme magnitudes and interpolates between directions.
 * Slerp rotates the unit start direction about an axis and rescales it, borrowing a perpendicular
 * as the axis when the inputs are opposite.
 */
#include "Runtime/Core/Foundation/Math/VectorDirections.h"

#include <cmath>
#include <numbers>

#include "Runtime/Core/Foundation/Math/Matrix3x3.h"

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // For a unit n, this split keeps the sum under the root at about 0.5 or more in both branches,
    // so the division stays well conditioned.
    if (std::fabs(n.z) > 0.70710677f)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return {0.0f, -n.z * k, n.y * k};
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return {-n.y * k, n.x * k, 0.0f};
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    Vector3f flushed = v;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(flushed[i]) <= 0.00001f)
            flushed[i] = 0.0f;

    int largest = 0;
    if (std::fabs(flushed.y) > std::fabs(flushed.x))
        largest = 1;
    // Compares with the winner so far; strict comparisons let the earlier axis win ties.
    if (std::fabs(flushed.z) > std::fabs(flushed[largest]))
        largest = 2;

    const float magnitude = std::fabs(flushed[largest]);
    if (magnitude <= 0.0f)
    {
        invLength = 0.0f;
        return Vector3f::yAxis;
    }

    // Dividing by the largest component first keeps the sum of squares near 1, so neither
    // underflow nor overflow can occur.
    const int other1 = (largest + 1) % 3;
    const int other2 = (largest + 2) % 3;
    const float a = flushed[other1] / magnitude;
    const float b = flushed[other2] / magnitude;
    // For (3, 4, 0), magnitude is 4, a is 0 and b is 0.75, so k is 1 / 1.25 = 0.8. That yields
    // (0.6, 0.8, 0) and an inverse length of 0.8 / 4 = 0.2.
    const float k = float(1.0 / std::sqrt(double(a) * a + double(b) * b + 1.0));

    Vector3f result;
    result[other1] = a * k;
    result[other2] = b * k;
    result[largest] = flushed[largest] < 0.0f ? -k : k;
    invLength = k / magnitude;
    return result;
}

Vector3f Slerp(const Vector3f& from, const Vector3f& to, float t)
{
    const float lengthFrom = Magnitude(from);
    const float lengthTo = Magnitude(to);
    if (lengthFrom < 0.00001f || lengthTo < 0.00001f)
        return from * (1.0f - t) + to * t;

    const float cosine = Dot(from, to) / (lengthFrom * lengthTo);
    // Near-parallel inputs have almost no cross product to serve as an axis.
    if (cosine > 0.99999f)
        return from * (1.0f - t) + to * t;

    const Vector3f unitFrom = from / lengthFrom;
    Matrix3x3f rotation;
    // Opposite inputs lack a usable cross product too, so any perpendicular serves for the half
    // turn.
    if (cosine < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVector(unitFrom), t * std::numbers::pi_v<float>);
    else
        rotation.SetAxisAngle(Normalize(Cross(from, to)), std::acos(cosine) * t);

    const float length = (1.0f - t) * lengthFrom + t * lengthTo;
    return rotation.MultiplyPoint3(unitFrom) * length;
}
