#pragma once

#include <algorithm>
#include <cstdint>

// Float rectangle: origin (x, y) and size. Fields in serialised order x, y, width, height.
struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    constexpr bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    // Replaces this rectangle by its intersection with other; rectangles that do not overlap take
    // the larger x and the larger y with a width or height of 0, as RectInt::Intersect does.
    constexpr void Intersect(const Rectf& other)
    {
        const float right = std::min(x + width, other.x + other.width);
        const float bottom = std::min(y + height, other.y + other.height);
        x = std::max(x, other.x);
        y = std::max(y, other.y);
        width = std::max(right - x, 0.0f);
        height = std::max(bottom - y, 0.0f);
    }
    constexpr bool operator==(const Rectf& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    constexpr bool operator!=(const Rectf& o) const { return !(*this == o); }
};

// Integer rectangle of pixels: x, y, width, height as Int32.
struct RectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight) {}

    // Replaces this rectangle by its intersection with other. Rectangles that do not overlap still
    // take the larger x and the larger y, with a width or height of 0. The far edges are summed in
    // 64 bits: x + width of a rectangle near the Int32 limits would otherwise overflow and clip to
    // a wrong (even negative-origin) area.
    constexpr void Intersect(const RectInt& other)
    {
        const int64_t right = std::min<int64_t>(int64_t(x) + width, int64_t(other.x) + other.width);
        const int64_t bottom = std::min<int64_t>(int64_t(y) + height, int64_t(other.y) + other.height);
        x = std::max(x, other.x);
        y = std::max(y, other.y);
        width = int32_t(std::clamp<int64_t>(right - x, 0, INT32_MAX));
        height = int32_t(std::clamp<int64_t>(bottom - y, 0, INT32_MAX));
    }

    constexpr bool operator==(const RectInt& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    constexpr bool operator!=(const RectInt& o) const { return !(*this == o); }
};
