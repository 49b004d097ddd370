#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"

namespace
{
int LinearSettings() { return kLinearColorSpace; }
int GammaSettings() { return kGammaColorSpace; }

struct ColorSpaceQueryScope
{
    explicit ColorSpaceQueryScope(EffectiveColorSpaceQuery query) { SetEffectiveColorSpaceQuery(query); }
    ~ColorSpaceQueryScope() { SetEffectiveColorSpaceQuery(nullptr); }
};
} // namespace

TEST(ColorSpace, WithoutPlayerSettingsTheSpaceIsUninitialized)
{
    SetEffectiveColorSpaceQuery(nullptr);
    EXPECT_EQ(-1, GetActiveColorSpace());
}

TEST(ColorSpace, PlayerSettingsDecideOnceInstalled)
{
    {
        ColorSpaceQueryScope scope(&LinearSettings);
        EXPECT_EQ(1, GetActiveColorSpace());
    }
    {
        ColorSpaceQueryScope scope(&GammaSettings);
        EXPECT_EQ(0, GetActiveColorSpace());
    }
    EXPECT_EQ(-1, GetActiveColorSpace());
}
