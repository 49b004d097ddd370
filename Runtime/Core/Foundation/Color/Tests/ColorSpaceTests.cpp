/*
 * Checks that GetActiveColorSpace reports what the installed settings object returns, and -1 when
 * none is installed. The settings pointer is global, so ColorSpaceScope clears it again on leaving
 * a block.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"

namespace
{
class FixedColorSpace final : public IEffectiveColorSpace
{
public:
    explicit FixedColorSpace(int space) : m_Space(space) {}
    int GetEffectiveColorSpace() override { return m_Space; }

private:
    int m_Space;
};

struct ColorSpaceScope
{
    explicit ColorSpaceScope(IEffectiveColorSpace& settings) { SetIEffectiveColorSpace(&settings); }
    ~ColorSpaceScope() { SetIEffectiveColorSpace(nullptr); }
};
} // namespace

TEST(ColorSpace, WithoutPlayerSettingsTheSpaceIsUninitialized)
{
    SetIEffectiveColorSpace(nullptr);
    EXPECT_EQ(-1, GetActiveColorSpace());
}

TEST(ColorSpace, PlayerSettingsDecideOnceInstalled)
{
    // Declared outside the blocks so that both objects outlive the scopes that install their
    // addresses.
    FixedColorSpace linear(kLinearColorSpace);
    FixedColorSpace gamma(kGammaColorSpace);
    {
        ColorSpaceScope scope(linear);
        EXPECT_EQ(1, GetActiveColorSpace());
    }
    {
        ColorSpaceScope scope(gamma);
        EXPECT_EQ(0, GetActiveColorSpace());
    }
    EXPECT_EQ(-1, GetActiveColorSpace());
}
