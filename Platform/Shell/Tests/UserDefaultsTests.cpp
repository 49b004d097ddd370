#include <gtest/gtest.h>
#include "Platform/Shell/SystemLogConsole.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
class PlatformUserDefaults : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = plat::UserDefaults::DefaultFilePath(m_Folder.Path());
    }

    void WriteFile(const std::string& contents)
    {
        std::ofstream out(m_Path, std::ios::binary);
        out << contents;
    }
    std::string ReadFile() const
    {
        std::ifstream in(m_Path, std::ios::binary);
        std::stringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }

    TemporaryFolder m_Folder{"defaults"};
    std::string m_Path;
};
}

TEST_F(PlatformUserDefaults, DefaultFileLivesInTheGivenFolder)
{
    EXPECT_EQ(m_Path, m_Folder.Join("UserDefaults.json"));
}

TEST_F(PlatformUserDefaults, MissingKeyReadsTheDefault)
{
    plat::UserDefaults defaults(m_Path);
    EXPECT_EQ(defaults.GetString("never-written", "fallback"), "fallback");
    EXPECT_FALSE(std::filesystem::exists(m_Path)) << "reading must not create the file";
}

TEST_F(PlatformUserDefaults, WrittenStringReadsBackAndSurvivesANewStore)
{
    {
        plat::UserDefaults defaults(m_Path);
        EXPECT_TRUE(defaults.SetString("lastScene", "Level 2"));
        EXPECT_EQ(defaults.GetString("lastScene", "none"), "Level 2");
        EXPECT_TRUE(defaults.SetString("lastScene", "Level 3"));
    }
    plat::UserDefaults reopened(m_Path);
    EXPECT_EQ(reopened.GetString("lastScene", "none"), "Level 3");
}

TEST_F(PlatformUserDefaults, NonStringValuesReadAsTheDefaultAndAreKeptOnWrite)
{
    WriteFile(R"({"count": 3, "flag": true, "list": [1, 2], "name": "kept"})");
    plat::UserDefaults defaults(m_Path);
    EXPECT_EQ(defaults.GetString("count", "d"), "d");
    EXPECT_EQ(defaults.GetString("flag", "d"), "d");
    EXPECT_EQ(defaults.GetString("list", "d"), "d");
    EXPECT_EQ(defaults.GetString("name", "d"), "kept");

    ASSERT_TRUE(defaults.SetString("other", "x"));
    const std::string text = ReadFile();
    EXPECT_NE(text.find("\"count\": 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\"other\": \"x\""), std::string::npos) << text;
}

TEST_F(PlatformUserDefaults, DamagedFileReadsAsEmptyAndIsKeptOnWrite)
{
    WriteFile("{ this is not json");
    plat::UserDefaults defaults(m_Path);
    EXPECT_EQ(defaults.GetString("key", "d"), "d");
    EXPECT_FALSE(defaults.SetString("key", "v")) << "the file is not ours to replace";
    EXPECT_EQ(defaults.GetString("key", "d"), "v") << "the value is kept in memory";
    plat::UserDefaults reopened(m_Path);
    EXPECT_EQ(reopened.GetString("key", "d"), "d");
    EXPECT_EQ(ReadFile(), "{ this is not json");
}

TEST_F(PlatformUserDefaults, WriteLeavesNoTemporaryFileBehind)
{
    plat::UserDefaults defaults(m_Path);
    ASSERT_TRUE(defaults.SetString("a", "1"));
    ASSERT_TRUE(defaults.SetString("b", "2"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
    {
        ++files;
        EXPECT_EQ(entry.path().filename(), "UserDefaults.json");
    }
    EXPECT_EQ(files, 1);
}

TEST_F(PlatformUserDefaults, MissingFolderIsCreatedOnWrite)
{
    const std::string nested = plat::UserDefaults::DefaultFilePath(m_Folder.Join("Library/Preferences"));
    plat::UserDefaults defaults(nested);
    ASSERT_TRUE(defaults.SetString("k", "v"));
    EXPECT_TRUE(std::filesystem::exists(nested));
}

TEST_F(PlatformUserDefaults, UnwritableFileIsReportedButTheValueIsKept)
{
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directories(m_Path);
    plat::UserDefaults defaults(m_Path);
    EXPECT_FALSE(defaults.SetString("k", "v"));
    EXPECT_EQ(defaults.GetString("k", "d"), "v");
}

TEST_F(PlatformUserDefaults, InvalidUtf8ValueDoesNotBreakPersisting)
{
    plat::UserDefaults defaults(m_Path);
    EXPECT_TRUE(defaults.SetString("bad", std::string("a\xff" "b")));
    EXPECT_TRUE(defaults.SetString("good", "fine"));
    plat::UserDefaults reopened(m_Path);
    EXPECT_EQ(reopened.GetString("good", "d"), "fine");
}

TEST_F(PlatformUserDefaults, StandardStoreFollowsTheFileTheShellSets)
{
    plat::UserDefaults& standard = plat::GetStandardUserDefaults();
    const std::string previous = standard.GetFilePath();
    standard.SetFilePath(m_Path);
    EXPECT_TRUE(plat::SetPreferenceString("shell", "on"));
    EXPECT_EQ(plat::GetPreferenceString("shell", "off"), "on");
    standard.SetFilePath(previous);

    plat::UserDefaults reopened(m_Path);
    EXPECT_EQ(reopened.GetString("shell", "off"), "on");
}

TEST_F(PlatformUserDefaults, AFileNestedPastTheLimitIsRefusedAndKeptAsItIs)
{
    const auto nested = [](int depth) {
        return R"({"name": "kept", "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    // At the limit (the object counts as one level) the file reads and writes as usual.
    WriteFile(nested(plat::UserDefaults::kMaxNestingDepth - 1));
    {
        plat::UserDefaults defaults(m_Path);
        EXPECT_EQ(defaults.GetString("name", "d"), "kept");
        EXPECT_TRUE(defaults.SetString("other", "x"));
        EXPECT_NE(ReadFile().find("\"other\": \"x\""), std::string::npos);
    }

    // 100,000 levels (with brackets inside strings that must not count) would overflow the stack
    // when written back.
    const std::string deep = R"({"text": "]]]\"[[[", "name": "kept", "deep": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    WriteFile(deep);
    plat::UserDefaults defaults(m_Path);
    EXPECT_EQ(defaults.GetString("name", "d"), "d");
    EXPECT_FALSE(defaults.SetString("other", "x")) << "the file is not ours to replace";
    EXPECT_EQ(defaults.GetString("other", "d"), "x") << "the value is kept in memory";
    EXPECT_EQ(ReadFile(), deep);
}

std::vector<std::string> g_RefusalLog;
void RecordRefusal(int, const char* text) { g_RefusalLog.emplace_back(text); }

TEST_F(PlatformUserDefaults, ARefusedFileIsNamedInOneMessage)
{
    g_RefusalLog.clear();
    plat::SetSystemLogWriterForTesting(RecordRefusal);
    const std::string refused = "User defaults file '" + m_Path +
                                "' nests deeper than 64 levels; it is not read, the app starts with empty preferences and "
                                "the file is left as it is.";
    // Objects and arrays inside one another, the outermost object included → messages.
    const struct
    {
        int levels;
        std::vector<std::string> messages;
    } cases[] = {{1, {}}, {plat::UserDefaults::kMaxNestingDepth, {}}, {plat::UserDefaults::kMaxNestingDepth + 1, {refused}},
                 {100000, {refused}}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.levels);
        g_RefusalLog.clear();
        const int arrays = row.levels - 1;
        WriteFile(R"({"name": "kept", "deep": )" + std::string(arrays, '[') + "0" + std::string(arrays, ']') + "}");
        plat::UserDefaults defaults(m_Path);
        EXPECT_EQ(defaults.GetString("name", "d"), row.messages.empty() ? "kept" : "d");
        // Read once: later calls say nothing more.
        defaults.GetString("name", "d");
        defaults.SetString("other", "x");
        EXPECT_EQ(g_RefusalLog, row.messages);
    }
    plat::SetSystemLogWriterForTesting(nullptr);
}

// A file that is there but does not parse as the defaults' one object may hold what the user kept
// (written by another version, or damaged by hand): it is said once, by name and why, the app starts
// with empty preferences, and no write of theirs -- the statistics report's flag at exit among them --
// replaces it.
TEST_F(PlatformUserDefaults, AFileThatDoesNotParseIsSaidOnceAndNeverWrittenOver)
{
    const std::string head = "User defaults file '" + m_Path + "' does not parse (";
    const std::string tail = "); it is not read, the app starts with empty preferences and the file is left as it is.";
    const struct
    {
        const char* what;
        std::string text;
        std::string reason; // a part of what the message says between head and tail
    } cases[] = {
        {"garbage", "{ this is not json", "syntax error while parsing object key"},
        {"bad UTF-8", "{\"name\": \"kept\", \"city\": \"Gy\xF6r\"}", "ill-formed UTF-8 byte; last read: '\"Gy\\xF6'"},
        {"a lone surrogate", R"({"name": "kept", "mark": "\ud800"})", "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
        {"an array", R"([{"name": "kept"}])", "its root is array, not an object"},
        {"a string", R"("name")", "its root is string, not an object"},
        {"null", "null", "its root is null, not an object"},
        {"a number past a double", R"({"name": "kept", "big": 1e999})", "number overflow parsing '1e999'"},
        {"cut short", R"({"name": "kept", "level": )", "unexpected end of input"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        g_RefusalLog.clear();
        plat::SetSystemLogWriterForTesting(RecordRefusal);
        WriteFile(row.text);
        {
            plat::UserDefaults defaults(m_Path);
            EXPECT_EQ(defaults.GetString("name", "d"), "d");
            EXPECT_FALSE(defaults.SetString("StatsDone", "yes"));
            EXPECT_EQ(defaults.GetString("StatsDone", "no"), "yes") << "kept in memory";
            EXPECT_FALSE(defaults.SetValue("Level", plat::PropertyValue(2)));
            EXPECT_FALSE(defaults.Synchronize());
        }
        plat::SetSystemLogWriterForTesting(nullptr);
        ASSERT_EQ(g_RefusalLog.size(), 1u) << (g_RefusalLog.empty() ? "" : g_RefusalLog[0]);
        const std::string& said = g_RefusalLog[0];
        EXPECT_EQ(said.rfind(head, 0), 0u) << said;
        EXPECT_TRUE(said.size() > head.size() + tail.size() && said.compare(said.size() - tail.size(), tail.size(), tail) == 0)
            << said;
        EXPECT_NE(said.find(row.reason), std::string::npos) << said;
        EXPECT_EQ(said.find("[json.exception"), std::string::npos) << said;
        EXPECT_EQ(ReadFile(), row.text) << "the bytes on disk are as they were";
    }

    // An empty file, or one of space alone, holds nothing to lose: empty defaults, written over.
    for (const char* nothing : {"", " \n\t\r\n"})
    {
        g_RefusalLog.clear();
        plat::SetSystemLogWriterForTesting(RecordRefusal);
        WriteFile(nothing);
        plat::UserDefaults defaults(m_Path);
        EXPECT_EQ(defaults.GetString("name", "d"), "d");
        EXPECT_TRUE(defaults.SetString("StatsDone", "yes"));
        plat::SetSystemLogWriterForTesting(nullptr);
        EXPECT_EQ(g_RefusalLog, std::vector<std::string>{});
        EXPECT_EQ(plat::UserDefaults(m_Path).GetString("StatsDone", "no"), "yes");
    }
}

TEST_F(PlatformUserDefaults, TypedValuesRoundTripThroughTheFileAndRegisteredDefaultsAreNeverWritten)
{
    {
        plat::UserDefaults defaults(m_Path);
        plat::PropertyValue languages(plat::PropertyValue::Array{"hu-HU", "en"});
        defaults.RegisterDefault("AppleLanguages", languages);
        EXPECT_EQ(defaults.GetValue("AppleLanguages"), languages);
        EXPECT_TRUE(defaults.SetValue("Level", plat::PropertyValue(3)));
        EXPECT_TRUE(defaults.SetValue("Ratio", plat::PropertyValue(2.5)));
        EXPECT_TRUE(defaults.SetValue("Flag", plat::PropertyValue(true)));
        EXPECT_TRUE(defaults.Synchronize());
    }
    EXPECT_EQ(ReadFile().find("AppleLanguages"), std::string::npos);
    plat::UserDefaults again(m_Path);
    EXPECT_TRUE(again.GetValue("Level").IsInteger());
    EXPECT_EQ(again.GetValue("Level").AsInteger(), 3);
    EXPECT_TRUE(again.GetValue("Ratio").IsReal());
    EXPECT_TRUE(again.GetValue("Flag").IsBool());
    EXPECT_TRUE(again.GetValue("AppleLanguages").IsNull());
    // A stored value hides the registered one.
    again.RegisterDefault("Level", plat::PropertyValue(9));
    EXPECT_EQ(again.GetValue("Level").AsInteger(), 3);
}
