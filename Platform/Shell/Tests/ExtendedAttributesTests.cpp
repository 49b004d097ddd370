#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include "Platform/Shell/ExtendedAttributes.h"

namespace
{
class ExtendedAttributesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orlen-xattr-XXXXXX";
        const int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        m_Path = pattern;
    }
    void TearDown() override { unlink(m_Path.c_str()); }
    std::string m_Path;
};

TEST_F(ExtendedAttributesTest, SetStoresTheSingleByteOneAndRemoveTakesItAway)
{
    if (!OrlenSetExcludeFromBackup(m_Path.c_str(), 1))
        GTEST_SKIP() << "no user extended attributes on /tmp";
    unsigned char value[4] = {};
    EXPECT_EQ(getxattr(m_Path.c_str(), "user.com.apple.MobileBackup", value, sizeof(value)), 1);
    EXPECT_EQ(value[0], 1);
    EXPECT_TRUE(plat::HasExcludeFromBackupAttribute(m_Path.c_str()));
    EXPECT_TRUE(OrlenSetExcludeFromBackup(m_Path.c_str(), 1)); // setting again succeeds
    EXPECT_TRUE(OrlenSetExcludeFromBackup(m_Path.c_str(), 0));
    EXPECT_FALSE(plat::HasExcludeFromBackupAttribute(m_Path.c_str()));
}

TEST_F(ExtendedAttributesTest, RemovingAnAbsentAttributeOrMarkingAMissingPathFails)
{
    EXPECT_FALSE(OrlenSetExcludeFromBackup(m_Path.c_str(), 0));
    EXPECT_FALSE(OrlenSetExcludeFromBackup("/tmp/orlen-no-such-file-for-xattr", 1));
    EXPECT_FALSE(OrlenSetExcludeFromBackup(nullptr, 1));
    EXPECT_FALSE(plat::HasExcludeFromBackupAttribute(m_Path.c_str()));
}
}
