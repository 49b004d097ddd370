#include <gtest/gtest.h>
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/DeviceInformation.h"

namespace
{
class PlatformDeviceInformation : public testing::Test
{
protected:
    void Describe(const char* model, const char* version)
    {
        plat::DeviceDescription description;
        description.model = model;
        description.systemName = "iPhone OS";
        description.systemVersion = version;
        description.vendorIdentifier = "0A1B2C3D-0000-4000-8000-00000000ABCD";
        description.primaryInterfaceName = "no-such-interface0";
        plat::SetDeviceDescriptionForTesting(&description);
        plat::ResetDeviceInformation();
    }
    void TearDown() override
    {
        plat::SetDeviceDescriptionForTesting(nullptr);
        plat::ResetDeviceInformation();
    }
};
}

TEST_F(PlatformDeviceInformation, GenerationAndDensityTables)
{
    struct Case
    {
        const char* model;
        int generation;
        float dpi;
    };
    const Case cases[] = {
        {"iPhone2,1", 3, 163},  {"iPhone3,1", 8, 326},  {"iPhone5,2", 13, 326}, {"iPhone5,3", 17, 326},
        {"iPhone7,2", 21, 326}, {"iPhone7,1", 22, 401}, {"iPhone8,2", 26, 401}, {"iPod4,1", 9, 326},
        {"iPod5,1", 14, 326},   {"iPad2,4", 10, 132},   {"iPad2,5", 15, 163},   {"iPad3,3", 12, 264},
        {"iPad4,3", 19, 264},   {"iPad4,4", 20, 326},   {"iPad4,6", 20, 326},   {"iPad4,7", 23, 326},
        {"iPad5,3", 24, 264},   {"iPad5,1", 10002, 264}, {"iPad6,7", 27, 264},  {"iPad6,3", 28, 326},
        {"iPad6,11", 10002, 264}, {"iPhone99,1", 10001, 326}, {"iPod9,1", 10003, 326}, {"x86_64", 0, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(plat::DeviceGenerationFromModel(c.model), c.generation) << c.model;
        EXPECT_FLOAT_EQ(plat::DeviceDpiForGeneration(c.generation), c.dpi) << c.model;
    }
}

TEST_F(PlatformDeviceInformation, GenerationIsKeptOnceKnownAndAskedAgainWhileUnknown)
{
    Describe("iPhone7,2", "9.0");
    EXPECT_EQ(OrlenDeviceGeneration(), 21);
    EXPECT_EQ(OrlenDeviceGeneration(), 21);
    EXPECT_EQ(plat::GetDeviceModelQueryCount(), 1);

    Describe("Workstation", "9.0");
    EXPECT_EQ(OrlenDeviceGeneration(), 0);
    EXPECT_FLOAT_EQ(OrlenDeviceDPI(), -1.0f);
    EXPECT_EQ(OrlenDeviceGeneration(), 0);
    EXPECT_GE(plat::GetDeviceModelQueryCount(), 3);
}

TEST_F(PlatformDeviceInformation, TextsAreKeptAndTheUniqueIdentifierFollowsTheSystemVersion)
{
    Describe("iPhone7,2", "8.1");
    const char* model = OrlenDeviceModel();
    EXPECT_STREQ(model, "iPhone7,2");
    EXPECT_EQ(OrlenDeviceModel(), model);
    EXPECT_STREQ(OrlenSystemName(), "iPhone OS");
    EXPECT_STREQ(OrlenSystemVersion(), "8.1");
    EXPECT_STREQ(OrlenDeviceUniqueIdentifier(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
    // Below 7.0 without the interface: the vendor identifier all the same.
    Describe("iPhone3,1", "6.1");
    EXPECT_STREQ(OrlenDeviceUniqueIdentifier(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
    EXPECT_GT(OrlenProcessorCount(), 0);
    EXPECT_STREQ(OrlenSystemFallbackFonts()[3], "AppleSDGothic Neo");
    EXPECT_EQ(OrlenSystemFallbackFonts()[9], nullptr);
}

TEST_F(PlatformDeviceInformation, VersionsCompareNumerically)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    for (const Case& c : {Case{"8.10", "8.9", 1}, Case{"8.1", "8.1.0", 0}, Case{"7", "7.0", 0}, Case{"6.1.3", "7.0", -1},
                          Case{"10.0", "9.0", 1}, Case{"", "0", 0}})
    {
        const int result = plat::CompareNumericVersions(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
    Describe("iPhone7,2", "8.0.2");
    EXPECT_TRUE(plat::IsSystemVersionAtLeast("8.0"));
    EXPECT_FALSE(plat::IsSystemVersionAtLeast("8.1"));
}

TEST_F(PlatformDeviceInformation, PreferredLanguagesFromTheEnvironment)
{
    struct Case
    {
        const char* language;
        const char* lang;
        plat::PropertyValue::Array expected;
    };
    const Case cases[] = {
        {nullptr, "hu_HU.UTF-8", {"hu-HU"}},
        {"de_AT:de:en", "hu_HU.UTF-8", {"de-AT", "de", "en"}},
        {"", "C.UTF-8", {}},
        {nullptr, "POSIX", {}},
        {"::", "fr_FR@euro", {"fr-FR"}},
        {nullptr, nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::PreferredLanguagesFromEnvironment(c.language, c.lang), c.expected) << (c.lang ? c.lang : "null");
}
