#pragma once
#include <cmath>

namespace plat
{
// A 2-D affine transform as the platform's views take it: (x, y) → (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static AffineTransform Identity() { return AffineTransform(); }
    // Counter-clockwise by the angle in radians.
    static AffineTransform Rotation(double angle)
    {
        const double cosine = std::cos(angle), sine = std::sin(angle);
        return AffineTransform{cosine, sine, -sine, cosine, 0.0, 0.0};
    }
    // This transform, then the other one.
    AffineTransform Concat(const AffineTransform& then) const
    {
        return AffineTransform{a * then.a + b * then.c,           a * then.b + b * then.d,
                               c * then.a + d * then.c,           c * then.b + d * then.d,
                               tx * then.a + ty * then.c + then.tx, tx * then.b + ty * then.d + then.ty};
    }
    // A transform that cannot be inverted comes back unchanged.
    AffineTransform Invert() const
    {
        const double determinant = a * d - b * c;
        if (determinant == 0.0)
            return *this;
        return AffineTransform{d / determinant,  -b / determinant, -c / determinant, a / determinant,
                               (c * ty - d * tx) / determinant, (b * tx - a * ty) / determinant};
    }
};
}
