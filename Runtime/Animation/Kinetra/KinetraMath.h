#pragma once
#include <cmath>
#include <cstdint>

namespace kinetra
{
// Four floats, 16-byte aligned: a position or scale (w carried, unused) or a quaternion (x, y, z, w).
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr float4() = default;
    constexpr float4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    constexpr bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};
static_assert(sizeof(float4) == 16, "a float4 is four floats");

inline float4 operator+(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline float4 operator-(const float4& a, const float4& b) { return float4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline float4 operator*(float s, const float4& a) { return float4(s * a.x, s * a.y, s * a.z, s * a.w); }
inline float4 operator-(const float4& a) { return float4(-a.x, -a.y, -a.z, -a.w); }
inline float4 Lerp(const float4& a, const float4& b, float t) { return a + t * (b - a); }
inline float Dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Lane by lane.
inline float4 operator*(const float4& a, const float4& b) { return float4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
inline float Dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float4 Cross3(const float4& a, const float4& b)
{
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
// 1 / v lane by lane; a zero lane gives 0, so a collapsed scale never turns into infinities and NaNs.
inline float ReciprocalOrZero(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }
inline float4 ReciprocalOrZero(const float4& v)
{
    return float4(ReciprocalOrZero(v.x), ReciprocalOrZero(v.y), ReciprocalOrZero(v.z), ReciprocalOrZero(v.w));
}

// v rotated by the unit quaternion q (v's w lane is carried through as 0).
inline float4 QuatRotate(const float4& q, const float4& v)
{
    const float4 u(q.x, q.y, q.z, 0.0f);
    const float4 uv = Cross3(u, v);
    const float4 uuv = Cross3(u, uv);
    return float4(v.x + 2.0f * (q.w * uv.x + uuv.x), v.y + 2.0f * (q.w * uv.y + uuv.y), v.z + 2.0f * (q.w * uv.z + uuv.z), 0.0f);
}

// Translation, rotation and scale: 48 bytes.
struct alignas(16) xform
{
    float4 t = float4(0.0f, 0.0f, 0.0f, 0.0f);
    float4 q = float4(0.0f, 0.0f, 0.0f, 1.0f);
    float4 s = float4(1.0f, 1.0f, 1.0f, 1.0f);

    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};
static_assert(sizeof(xform) == 48, "a transform is three float4");

// Quaternions as (x, y, z, w). The Hamilton product a ⊗ b applies b first.
inline float4 QuatMul(const float4& a, const float4& b)
{
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline float4 QuatConj(const float4& q) { return float4(-q.x, -q.y, -q.z, q.w); }
// q / |q|; a quaternion of no length normalises to the identity, so no NaN reaches a pose.
inline float4 QuatNormalize(const float4& q)
{
    const float length = std::sqrt(Dot(q, q));
    if (!(length > 0.0f))
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    return (1.0f / length) * q;
}
// The rotation scaled towards the identity by t: normalise(t·x, t·y, t·z, w).
inline float4 QuatWeighted(const float4& q, float t) { return QuatNormalize(float4(t * q.x, t * q.y, t * q.z, q.w)); }
// b negated when it points away from a (the dot product's sign bit set), so the two blend the short way.
inline float4 QuatAligned(const float4& a, const float4& b) { return std::signbit(Dot(a, b)) ? -b : b; }

// parent ∘ child: the child's transform taken out of the parent's space.
inline xform Compose(const xform& parent, const xform& child)
{
    xform result;
    result.t = parent.t + QuatRotate(parent.q, child.t * parent.s);
    result.q = QuatNormalize(QuatMul(parent.q, child.q));
    result.s = parent.s * child.s;
    return result;
}
// The child whose composition with parent gives global; a zero scale lane of the parent gives 0.
inline xform ComposeInverse(const xform& parent, const xform& global)
{
    const float4 inverseScale = ReciprocalOrZero(parent.s);
    xform result;
    result.t = inverseScale * QuatRotate(QuatConj(parent.q), global.t - parent.t);
    result.q = QuatNormalize(QuatMul(QuatConj(parent.q), global.q));
    result.s = inverseScale * global.s;
    return result;
}
} // namespace kinetra
