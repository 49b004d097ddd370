#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/xattr.h>
#include "Platform/Shell/ExtendedAttributes.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
class ExtendedAttributesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(std::ofstream(m_Path).good()) << m_Path; }

    TemporaryFolder m_Folder{"xattr"};
    std::string m_Path = m_Folder.Join("file");
};

TEST_F(ExtendedAttributesTest, SetStoresTheSingleByteOneAndRemoveTakesItAway)
{
    if (!OrlenSetExcludeFromBackup(m_Path.c_str(), 1))
        GTEST_SKIP() << "no user extended attributes in " << m_Folder.Path();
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
    EXPECT_FALSE(OrlenSetExcludeFromBackup(m_Folder.Join("no-such-file").c_str(), 1));
    EXPECT_FALSE(OrlenSetExcludeFromBackup(nullptr, 1));
    EXPECT_FALSE(plat::HasExcludeFromBackupAttribute(m_Path.c_str()));
}
}
