#pragma once

#include <cstring>

// Four-lane float vector for the column-at-a-time matrix code and the array kernels. Built on the
// compiler's vector extension so it becomes one SSE register on x86-64 (and NEON elsewhere)
// without platform intrinsics. Loads and stores go through memcpy because engine data (script
// fields, vertex streams) is only guaranteed 4-byte alignment; the compiler turns them into
// unaligned vector moves.
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));
typedef float Float2 __attribute__((vector_size(8)));

inline Float4 LoadFloat4(const void* source)
{
    Float4 v;
    std::memcpy(&v, source, sizeof(v));
    return v;
}

// Reads three floats; the fourth lane is 0. Never touches memory past the third float.
// Two loads joined in registers: a 12-byte copy into a zeroed vector goes through the stack, and
// the wider reload of narrower stores stalls on store forwarding.
inline Float4 LoadFloat3(const void* source)
{
    Float2 xy;
    float z;
    std::memcpy(&xy, source, sizeof(xy));
    std::memcpy(&z, static_cast<const char*>(source) + sizeof(xy), sizeof(z));
    const Float2 z0 = {z, 0.0f};
    return __builtin_shufflevector(xy, z0, 0, 1, 2, 3);
}

inline void StoreFloat4(void* destination, Float4 v) { std::memcpy(destination, &v, sizeof(v)); }

// Exact-size store of lanes 0-2: what the last element of an output array uses so that nothing
// is written past its end.
inline void StoreFloat3(void* destination, Float4 v)
{
    const Float2 xy = __builtin_shufflevector(v, v, 0, 1);
    const float z = v[2];
    std::memcpy(destination, &xy, sizeof(xy));
    std::memcpy(static_cast<char*>(destination) + sizeof(xy), &z, sizeof(z));
}

inline Float4 BroadcastFloat4(float s) { return Float4{s, s, s, s}; }

// Lane i of v in all four lanes.
template <int i>
inline Float4 SplatLane(Float4 v)
{
    return __builtin_shufflevector(v, v, i, i, i, i);
}

// a * b + c. Contracted to one fused multiply-add where the target has it; the results then
// differ from the separate multiply and add by at most the rounding of the product.
inline Float4 MultiplyAdd(Float4 a, Float4 b, Float4 c)
{
#if defined(__FMA__) || defined(__ARM_FEATURE_FMA)
    return Float4{__builtin_fmaf(a[0], b[0], c[0]), __builtin_fmaf(a[1], b[1], c[1]), __builtin_fmaf(a[2], b[2], c[2]),
                  __builtin_fmaf(a[3], b[3], c[3])};
#else
    return a * b + c;
#endif
}

// Column-major 4x4 times a column vector given as its four lanes: c0·v.x + c1·v.y + c2·v.z + c3·v.w.
inline Float4 TransformFloat4(Float4 c0, Float4 c1, Float4 c2, Float4 c3, Float4 v)
{
    Float4 r = c0 * SplatLane<0>(v);
    r = MultiplyAdd(c1, SplatLane<1>(v), r);
    r = MultiplyAdd(c2, SplatLane<2>(v), r);
    return MultiplyAdd(c3, SplatLane<3>(v), r);
}

// M·(x, y, z, 1) from the xyz lanes of p.
inline Float4 TransformPointFloat4(Float4 c0, Float4 c1, Float4 c2, Float4 c3, Float4 p)
{
    Float4 r = MultiplyAdd(c0, SplatLane<0>(p), c3);
    r = MultiplyAdd(c1, SplatLane<1>(p), r);
    return MultiplyAdd(c2, SplatLane<2>(p), r);
}

// The upper-left 3x3 times the xyz lanes of d.
inline Float4 TransformDirectionFloat4(Float4 c0, Float4 c1, Float4 c2, Float4 d)
{
    Float4 r = c0 * SplatLane<0>(d);
    r = MultiplyAdd(c1, SplatLane<1>(d), r);
    return MultiplyAdd(c2, SplatLane<2>(d), r);
}
