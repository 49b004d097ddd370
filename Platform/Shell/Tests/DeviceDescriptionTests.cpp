#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/Md5.h"
#include "Platform/Shell/SystemFonts.h"
#include "Platform/Shell/View.h"

TEST(PlatformDeviceDescription, DescribesThisMachineOnceAndTakesATestDescriptionInstead)
{
    plat::SetDeviceDescriptionForTesting(nullptr);
    const plat::DeviceDescription queried = plat::GetDeviceDescription();
    EXPECT_FALSE(queried.model.empty());
    EXPECT_EQ(queried.systemName, "Linux");
    // The stand-in system's version, not the kernel's: the shell's thresholds number the former.
    EXPECT_EQ(queried.systemVersion, plat::kShellSystemVersion);

    plat::DeviceDescription fixed;
    fixed.model = "iPhone7,2";
    fixed.systemVersion = "9.1";
    plat::SetDeviceDescriptionForTesting(&fixed);
    EXPECT_EQ(plat::GetDeviceDescription().model, "iPhone7,2");
    EXPECT_EQ(plat::QueryDeviceModel(), "iPhone7,2");
    EXPECT_EQ(plat::GetDeviceModelQueryCount(), 1);
    plat::SetDeviceDescriptionForTesting(nullptr);

    uint8_t address[6];
    EXPECT_FALSE(plat::GetLinkLevelAddress("no-such-interface0", address));
}

TEST(PlatformDigest, Md5OfKnownTexts)
{
    struct Case
    {
        const char* text;
        const char* hex;
    };
    for (const Case& c : {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"}})
    {
        uint8_t digest[plat::kMd5DigestLength];
        plat::ComputeMd5(c.text, std::strlen(c.text), digest);
        char hex[33];
        for (size_t i = 0; i < plat::kMd5DigestLength; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(hex, c.hex);
    }
}

TEST(PlatformSystemFonts, ListsInstalledFontsAndMatchesOnlyTheirFamilies)
{
    const std::vector<plat::InstalledFont> fonts = plat::ListInstalledFonts();
    ASSERT_FALSE(fonts.empty()) << "the tests need one installed font (fonts-dejavu-core)";
    const plat::InstalledFont& listed = fonts.front();
    EXPECT_FALSE(listed.family.empty());
    EXPECT_FALSE(listed.path.empty());

    plat::InstalledFont matched;
    ASSERT_TRUE(plat::MatchInstalledFont(listed.family, false, false, matched));
    EXPECT_EQ(matched.family, listed.family);
    plat::InstalledFont none;
    EXPECT_FALSE(plat::MatchInstalledFont("No Such Family Anywhere", false, false, none));
    EXPECT_TRUE(none.family.empty());
}

TEST(PlatformSystemFonts, BoldAndItalicArePreferredWithinTheFamily)
{
    plat::InstalledFont regular, boldItalic;
    if (!plat::MatchInstalledFont("DejaVu Sans", false, false, regular))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    ASSERT_TRUE(plat::MatchInstalledFont("dejavu sans", true, true, boldItalic));
    EXPECT_FALSE(regular.bold);
    EXPECT_FALSE(regular.italic);
    EXPECT_TRUE(boldItalic.bold);
    EXPECT_TRUE(boldItalic.italic);
}

TEST(PlatformView, SubviewsMoveBetweenParentsAndLeaveOnRemoval)
{
    auto root = std::make_shared<plat::View>("root");
    auto other = std::make_shared<plat::View>("other");
    auto child = std::make_shared<plat::View>("child");
    root->AddSubview(child);
    EXPECT_EQ(child->GetSuperview(), root.get());
    other->AddSubview(child);
    EXPECT_TRUE(root->GetSubviews().empty());
    EXPECT_EQ(other->GetSubviews().size(), 1u);
    child->RemoveFromSuperview();
    EXPECT_EQ(child->GetSuperview(), nullptr);
    EXPECT_TRUE(other->GetSubviews().empty());
    child->RemoveFromSuperview();
}
