// The tests' temporary files: they go under TMPDIR, and none outlives the test program that made
// them, not even what a death test's child made (it runs the test again and ends inside the
// statement, before the destructors that would remove it).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
constexpr const char* kOwnProgramTemporaryDirectory = "ORLEN_TEMPORARY_FILES_RUN";

bool IsInside(const std::string& path, const std::string& folder)
{
    return path.rfind(folder + "/", 0) == 0;
}

// TMPDIR as it was before the test, put back afterwards: it names this program's own folder.
class TemporaryDirectorySetting
{
public:
    TemporaryDirectorySetting()
    {
        if (const char* value = std::getenv("TMPDIR"))
            m_Saved = value;
    }
    ~TemporaryDirectorySetting()
    {
        if (m_Saved)
            setenv("TMPDIR", m_Saved->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    void Set(const char* value)
    {
        if (value != nullptr)
            setenv("TMPDIR", value, 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> m_Saved;
};
// What a shell command prints, standard error with it; status its exit status.
std::string OutputOf(const std::string& command, int& status)
{
    std::string output;
    status = -1;
    FILE* program = popen(command.c_str(), "r");
    if (program == nullptr)
        return output;
    char buffer[4096];
    for (size_t read = 0; (read = std::fread(buffer, 1, sizeof(buffer), program)) > 0;)
        output.append(buffer, read);
    status = pclose(program);
    return output;
}

// This test program again, one test alone (no shard or shuffle of the outer run), with the given
// environment settings before it.
std::string RunThisProgramsTestAlone(const std::string& settings, const std::string& test, int& status)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0)
        return std::string();
    return OutputOf("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHUFFLE " + settings + " '" + self +
                        "' --gtest_filter=" + test + " 2>&1",
                    status);
}
} // namespace

TEST(TemporaryFiles, TheTemporaryDirectoryIsTMPDIRWhenItIsSetAndNotEmpty)
{
    const struct
    {
        const char* tmpdir; // nullptr: not set
        const char* directory;
    } cases[] = {
        {"/var/tmp/orlen", "/var/tmp/orlen"}, {"/var/tmp/orlen/", "/var/tmp/orlen"}, {"/", "/"}, {"", "/tmp"}, {nullptr, "/tmp"},
    };
    TemporaryDirectorySetting setting;
    for (const auto& c : cases)
    {
        setting.Set(c.tmpdir);
        EXPECT_EQ(TemporaryDirectory(), c.directory) << (c.tmpdir != nullptr ? c.tmpdir : "TMPDIR not set");
    }
}

// Run by the test below in a program of its own, whose TMPDIR it names; elsewhere it does nothing.
TEST(TemporaryFilesDeathTest, FoldersOfAProgramOfItsOwn)
{
    const char* outer = std::getenv(kOwnProgramTemporaryDirectory);
    if (outer == nullptr)
        GTEST_SKIP() << "started by NothingOutlivesTheProgramNotEvenWhatADeathTestsChildMade";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TemporaryFolder parent;
    EXPECT_TRUE(IsInside(parent.Path(), outer)) << parent.Path() << " is not in " << outer;
    WriteFileDirectly(parent.Join("made by the test"), "x");
    EXPECT_EXIT(
        {
            const TemporaryFolder child;
            WriteFileDirectly(child.Join("made by the death test's child"), "x");
            std::_Exit(IsInside(child.Path(), outer) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(TemporaryFiles, NothingOutlivesTheProgramNotEvenWhatADeathTestsChildMade)
{
    const TemporaryFolder run;
    int status = 0;
    const std::string output = RunThisProgramsTestAlone(
        "TMPDIR='" + run.Path() + "' " + kOwnProgramTemporaryDirectory + "='" + run.Path() + "'",
        "TemporaryFilesDeathTest.FoldersOfAProgramOfItsOwn", status);
    EXPECT_EQ(status, 0) << output;

    std::string left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.Path()))
        left += " " + entry.path().string();
    EXPECT_EQ(left, "") << "left behind in the program's TMPDIR";
}

// The player and the libraries a test's programs load keep files per user (preferences, caches,
// PulseAudio's runtime link): a program a test starts finds its home and XDG folders inside the test
// program's temporary directory, never the user's own, and none of the user's settings that would
// send those files elsewhere. The test below runs this one again where the user has them all set.
TEST(TemporaryFiles, AProgramATestStartsHasItsHomeAndXdgFoldersInsideTheTemporaryDirectory)
{
    const std::string own = TemporaryDirectory();
    int status = 0;
    const std::string output = OutputOf("env", status);
    ASSERT_EQ(status, 0) << output;

    std::map<std::string, std::string> environment;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            environment[line.substr(0, equals)] = line.substr(equals + 1);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
    {
        ASSERT_EQ(environment.count(name), 1u) << name << " is not set for the program";
        EXPECT_TRUE(IsInside(environment[name], own)) << name << "=" << environment[name] << " is not in " << own;
    }
    for (const char* name : kUserFolderSettings)
        EXPECT_EQ(environment.count(name), 0u) << name << "=" << environment[name] << " is passed on";
    // Both exist, and the runtime folder is the user's alone, as PulseAudio and others require.
    struct stat home = {};
    ASSERT_EQ(stat(std::getenv("HOME"), &home), 0);
    EXPECT_TRUE(S_ISDIR(home.st_mode));
    struct stat runtime = {};
    ASSERT_EQ(stat(std::getenv("XDG_RUNTIME_DIR"), &runtime), 0);
    EXPECT_TRUE(S_ISDIR(runtime.st_mode));
    EXPECT_EQ(runtime.st_mode & 0777, 0700u);
    EXPECT_EQ(runtime.st_uid, geteuid());
}

TEST(TemporaryFiles, AUsersOwnHomeXdgAndCacheSettingsReachNoProgramATestStarts)
{
    const TemporaryFolder user("user");
    std::string settings = "HOME='" + user.Join("home") + "'";
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        settings += std::string(" ") + name + "='" + user.Join(name) + "'";
    for (const char* name : kUserFolderSettings)
        settings += std::string(" ") + name + "='" + user.Join(name) + "'";
    int status = 0;
    const std::string output = RunThisProgramsTestAlone(
        settings, "TemporaryFiles.AProgramATestStartsHasItsHomeAndXdgFoldersInsideTheTemporaryDirectory", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
