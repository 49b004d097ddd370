/*
 * Supplies small value types with public fields and plain float arithmetic: results are not
 * normalised unless asked, and dividing by zero gives infinities or NaN. A transform rotates first
 * and then adds its position, and products of quaternions or transforms apply the right-hand
 * operand first. Inverse operations use the conjugate, so they hold only for unit quaternions;
 * isUnit and isSane test for that within a tolerance.
 */
#pragma once
#include <cmath>
#include <cstdint>

// The physics kit's value types: vectors, quaternions (x, y, z, w), rigid transforms, boxes and
// the filter words every shape carries.
namespace physx
{
struct PxVec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    PxVec3() = default;
    constexpr PxVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit constexpr PxVec3(float v) : x(v), y(v), z(v) {}

    // Index 0, 1 or 2 picks x, y or z by stepping from x, so the fields must keep this order with
    // nothing between.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    PxVec3 operator+(const PxVec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    PxVec3 operator-(const PxVec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    PxVec3 operator-() const { return {-x, -y, -z}; }
    PxVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    PxVec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    PxVec3& operator+=(const PxVec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    PxVec3& operator-=(const PxVec3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    PxVec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison: 0 equals -0, and a vector holding NaN differs even from itself.
    bool operator==(const PxVec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const PxVec3& v) const { return !(*this == v); }
    float dot(const PxVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    PxVec3 cross(const PxVec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    PxVec3 multiply(const PxVec3& v) const { return {x * v.x, y * v.y, z * v.z}; }
    PxVec3 abs() const { return {std::fabs(x), std::fabs(y), std::fabs(z)}; }
    float magnitudeSquared() const { return dot(*this); }
    float magnitude() const { return std::sqrt(magnitudeSquared()); }
    float maxElement() const { return std::fmax(x, std::fmax(y, z)); }
    float minElement() const { return std::fmin(x, std::fmin(y, z)); }
    PxVec3 getNormalized() const
    {
        const float m = magnitude();
        // A zero vector comes back as zero instead of NaN; so does one whose magnitude is NaN,
        // since NaN > 0 is false.
        return m > 0.0f ? *this / m : PxVec3(0.0f);
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

inline PxVec3 operator*(float s, const PxVec3& v) { return v * s; }

struct PxQuat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    PxQuat() = default;
    constexpr PxQuat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // A rotation of angle radians about a unit axis.
    PxQuat(float angle, const PxVec3& unitAxis)
    {
        // Half angles, because a rotation applies the quaternion on both sides of the vector: half
        // a turn about z gives about (0, 0, 1, 0).
        const float s = std::sin(angle * 0.5f);
        x = unitAxis.x * s;
        y = unitAxis.y * s;
        z = unitAxis.z * s;
        w = std::cos(angle * 0.5f);
    }

    PxVec3 getImaginaryPart() const { return {x, y, z}; }
    float magnitudeSquared() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(magnitudeSquared()); }
    PxQuat getNormalized() const
    {
        const float m = magnitude();
        // With no length to divide by, the identity stands in, so the result still works as a
        // rotation.
        return m > 0.0f ? PxQuat(x / m, y / m, z / m, w / m) : PxQuat();
    }
    PxQuat getConjugate() const { return {-x, -y, -z, w}; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
    // A length of 1.005 fails here yet passes isSane, which allows a hundred times the error.
    bool isUnit() const { return isFinite() && std::fabs(magnitude() - 1.0f) < 1e-4f; }
    bool isSane() const { return isFinite() && std::fabs(magnitude() - 1.0f) < 1e-2f; }
    // a * b applies b first.
    PxQuat operator*(const PxQuat& q) const
    {
        return {w * q.x + q.w * x + y * q.z - q.y * z, w * q.y + q.w * y + z * q.x - q.z * x, w * q.z + q.w * z + x * q.y - q.x * y,
                w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Compares components, not rotations: q and -q turn a vector alike but are unequal.
    bool operator==(const PxQuat& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    PxVec3 rotate(const PxVec3& v) const
    {
        const PxVec3 u(x, y, z);
        // Two cross products replace the full quaternion product. For a quarter turn about z, u is
        // (0, 0, 0.707) and w is 0.707; v = (1, 0, 0) gives t = (0, 1.414, 0), t * w = (0, 1, 0)
        // and u.cross(t) = (-1, 0, 0), which sum with v to (0, 1, 0).
        const PxVec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    PxVec3 rotateInv(const PxVec3& v) const { return getConjugate().rotate(v); }
};

struct PxTransform
{
    PxVec3 p;
    PxQuat q;

    PxTransform() = default;
    explicit PxTransform(const PxVec3& position) : p(position) {}
    explicit PxTransform(const PxQuat& rotation) : q(rotation) {}
    PxTransform(const PxVec3& position, const PxQuat& rotation) : p(position), q(rotation) {}

    // src is a pose within this transform's frame; the result is the same pose in the frame
    // outside it.
    PxTransform transform(const PxTransform& src) const { return {q.rotate(src.p) + p, q * src.q}; }
    PxVec3 transform(const PxVec3& v) const { return q.rotate(v) + p; }
    PxVec3 transformInv(const PxVec3& v) const { return q.rotateInv(v - p); }
    PxVec3 rotate(const PxVec3& v) const { return q.rotate(v); }
    PxVec3 rotateInv(const PxVec3& v) const { return q.rotateInv(v); }
    // Example: position (1, 0, 0) with a quarter turn about z inverts to position (0, 1, 0) with
    // the opposite turn, which takes (1, 0, 0) back to the origin.
    PxTransform getInverse() const { return {q.rotateInv(-p), q.getConjugate()}; }
    PxTransform operator*(const PxTransform& t) const { return transform(t); }
    bool isFinite() const { return p.isFinite() && q.isFinite(); }
    // Finite with a unit rotation.
    bool isValid() const { return p.isFinite() && q.isUnit(); }
    bool isSane() const { return p.isFinite() && q.isSane(); }
};

// A 3x3 matrix by columns.
struct PxMat33
{
    PxVec3 column0{1.0f, 0.0f, 0.0f}, column1{0.0f, 1.0f, 0.0f}, column2{0.0f, 0.0f, 1.0f};

    PxMat33() = default;
    PxMat33(const PxVec3& c0, const PxVec3& c1, const PxVec3& c2) : column0(c0), column1(c1), column2(c2) {}
    static PxMat33 createDiagonal(const PxVec3& d) { return {{d.x, 0, 0}, {0, d.y, 0}, {0, 0, d.z}}; }
    const PxVec3& operator[](int i) const { return (&column0)[i]; }
    PxVec3& operator[](int i) { return (&column0)[i]; }
    PxVec3 operator*(const PxVec3& v) const { return column0 * v.x + column1 * v.y + column2 * v.z; }
};

struct PxBounds3
{
    // By default both corners are the origin, which isEmpty does not call empty; start from
    // empty() when gathering points, or the origin is included too.
    PxVec3 minimum, maximum;

    PxBounds3() = default;
    PxBounds3(const PxVec3& minimum_, const PxVec3& maximum_) : minimum(minimum_), maximum(maximum_) {}
    static PxBounds3 centerExtents(const PxVec3& center, const PxVec3& extents) { return {center - extents, center + extents}; }
    // Inverted on each axis, so the first include collapses it to a point: including (1, 2, 3)
    // sets both corners to (1, 2, 3).
    static PxBounds3 empty() { return {PxVec3(3.4028235e38f), PxVec3(-3.4028235e38f)}; }
    bool isEmpty() const { return minimum.x > maximum.x; }
    PxVec3 getCenter() const { return (minimum + maximum) * 0.5f; }
    PxVec3 getExtents() const { return (maximum - minimum) * 0.5f; }
    void include(const PxVec3& v)
    {
        minimum = {std::fmin(minimum.x, v.x), std::fmin(minimum.y, v.y), std::fmin(minimum.z, v.z)};
        maximum = {std::fmax(maximum.x, v.x), std::fmax(maximum.y, v.y), std::fmax(maximum.z, v.z)};
    }
    bool intersects(const PxBounds3& b) const
    {
        // Strict comparisons make touching boxes intersect: x ranges 0 to 1 and 1 to 2 share the
        // plane at 1.
        return !(b.minimum.x > maximum.x || minimum.x > b.maximum.x || b.minimum.y > maximum.y || minimum.y > b.maximum.y ||
                 b.minimum.z > maximum.z || minimum.z > b.maximum.z);
    }
};

// Four words per shape; the scene's filter shader and the query filters read them.
struct PxFilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;

    PxFilterData() = default;
    PxFilterData(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) : word0(w0), word1(w1), word2(w2), word3(w3) {}
    bool operator==(const PxFilterData& d) const { return word0 == d.word0 && word1 == d.word1 && word2 == d.word2 && word3 == d.word3; }
};

// The scale of the simulated world: default lengths, masses and speeds derive from it.
struct PxTolerancesScale
{
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;

    // NaN in length or mass is refused too, as it fails the comparison; speed is not looked at.
    bool isValid() const { return length > 0.0f && mass > 0.0f; }
};
} // namespace physx
