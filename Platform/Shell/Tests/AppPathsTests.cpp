#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Platform/Shell/AppPaths.h"

namespace
{
// Keeps the environment variables a test changes, and restores them and the kept paths afterwards.
class AppPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "ORLEN_BUNDLE_PATH"})
        {
            const char* value = std::getenv(name);
            m_Saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        plat::ResetAppPaths();
    }
    void TearDown() override
    {
        for (const Saved& saved : m_Saved)
        {
            if (saved.present)
                setenv(saved.name, saved.value.c_str(), 1);
            else
                unsetenv(saved.name);
        }
        plat::ResetAppPaths();
    }

    struct Saved
    {
        const char* name;
        bool present;
        std::string value;
    };
    std::vector<Saved> m_Saved;
};

TEST_F(AppPathsTest, XdgFoldersWinOverHome)
{
    setenv("XDG_DATA_HOME", "/tmp/orlen-xdg-data", 1);
    setenv("XDG_CACHE_HOME", "/tmp/orlen-xdg-cache", 1);
    setenv("HOME", "/tmp/orlen-home", 1);
    EXPECT_STREQ(OrlenLibraryPath(), "/tmp/orlen-xdg-data");
    EXPECT_STREQ(OrlenCachesPath(), "/tmp/orlen-xdg-cache");
}

TEST_F(AppPathsTest, HomeFallbacksAndNullWithoutEither)
{
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CACHE_HOME", "", 1);
    setenv("HOME", "/tmp/orlen-home/", 1);
    EXPECT_STREQ(OrlenLibraryPath(), "/tmp/orlen-home/.local/share");
    EXPECT_STREQ(OrlenCachesPath(), "/tmp/orlen-home/.cache");
    plat::ResetAppPaths();
    unsetenv("HOME");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(OrlenLibraryPath(), nullptr);
    EXPECT_EQ(OrlenCachesPath(), nullptr);
}

TEST_F(AppPathsTest, ValuesAreKeptAfterTheFirstCall)
{
    setenv("XDG_CACHE_HOME", "/tmp/first", 1);
    const char* first = OrlenCachesPath();
    setenv("XDG_CACHE_HOME", "/tmp/second", 1);
    EXPECT_EQ(OrlenCachesPath(), first);
    EXPECT_STREQ(OrlenCachesPath(), "/tmp/first");
}

TEST_F(AppPathsTest, BundleIsTheConfiguredPathOrTheExecutablesFolder)
{
    unsetenv("ORLEN_BUNDLE_PATH");
    char executable[4096];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    ASSERT_GT(length, 0);
    std::string folder(executable, static_cast<size_t>(length));
    folder = folder.substr(0, folder.rfind('/'));
    EXPECT_EQ(std::string(OrlenBundlePath()), folder);

    plat::ResetAppPaths();
    setenv("ORLEN_BUNDLE_PATH", "/opt/orlen/Sample.app", 1);
    EXPECT_STREQ(OrlenBundlePath(), "/opt/orlen/Sample.app");
}

TEST_F(AppPathsTest, OverrideReplacesTheKeptValues)
{
    plat::SetAppPathsOverride("/b", "/l", nullptr);
    EXPECT_STREQ(OrlenBundlePath(), "/b");
    EXPECT_STREQ(OrlenLibraryPath(), "/l");
    setenv("XDG_CACHE_HOME", "/c", 1);
    EXPECT_STREQ(OrlenCachesPath(), "/c"); // not overridden: computed
}
}
