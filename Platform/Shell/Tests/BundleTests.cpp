#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/SystemLogConsole.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
class PlatformBundle : public testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetAppPathsOverride(m_Folder.Path().c_str(), nullptr, nullptr);
        plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
        plat::Bundle::Main().ClearDataAssetsForTesting();
    }
    void TearDown() override
    {
        plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
        plat::Bundle::Main().ClearDataAssetsForTesting();
        plat::ResetAppPaths();
    }
    void Write(const std::string& relative, const std::string& contents)
    {
        const std::filesystem::path path = std::filesystem::path(m_Folder.Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    TemporaryFolder m_Folder{"bundle"};
};
}

TEST_F(PlatformBundle, InfoValuesComeFromInfoJsonReadOnce)
{
    Write("Info.json", R"({"UILaunchStoryboardName": "Launch", "UIStatusBarHidden": true, "List": [1, 2]})");
    plat::Bundle& bundle = plat::Bundle::Main();
    EXPECT_EQ(bundle.GetDataPath(), m_Folder.Join("Data"));
    EXPECT_EQ(bundle.GetInfoValue("UILaunchStoryboardName").AsString(), "Launch");
    EXPECT_TRUE(bundle.GetInfoValue("UIStatusBarHidden").AsBool());
    EXPECT_EQ(bundle.GetInfoValue("List").AsArray().size(), 2u);
    EXPECT_TRUE(bundle.GetInfoValue("Missing").IsNull());
    Write("Info.json", R"({"UILaunchStoryboardName": "Changed"})");
    EXPECT_EQ(bundle.GetInfoValue("UILaunchStoryboardName").AsString(), "Launch");
    EXPECT_EQ(bundle.GetInfoReadCount(), 1);
}

namespace
{
std::vector<std::string> g_InfoLog;
void RecordInfoLog(int, const char* text) { g_InfoLog.emplace_back(text); }
}

TEST_F(PlatformBundle, InfoValuesHeldPastTheNestingLimitAreCutWithOneMessageNamingTheFile)
{
    plat::SetSystemLogWriterForTesting(RecordInfoLog);
    const std::string cut = "Info file '" + m_Folder.Join("Info.json") + "': values nested deeper than 32 levels are cut.";
    // How many objects and arrays hold the innermost string, the outermost object included.
    const struct
    {
        int levels;
        bool kept;
    } cases[] = {{1, true}, {plat::Bundle::kMaxInfoNestingDepth, true}, {plat::Bundle::kMaxInfoNestingDepth + 1, false},
                 {10000, false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.levels);
        g_InfoLog.clear();
        plat::Bundle& bundle = plat::Bundle::Main();
        bundle.SetInfoValuesForTesting(nullptr);
        const int arrays = row.levels - 1;
        Write("Info.json", R"({"Name": "Shell", "Deep": )" + std::string(arrays, '[') + R"("leaf")" + std::string(arrays, ']') + "}");
        EXPECT_EQ(bundle.GetInfoValue("Name").AsString(), "Shell") << "what is not too deep is kept";
        // Down the arrays as far as they were kept: the string is there, or null in its place.
        plat::PropertyValue value = bundle.GetInfoValue("Deep");
        int held = 1;
        while (value.IsArray() && held < row.levels && !value.AsArray().empty())
        {
            plat::PropertyValue inner = value.AsArray()[0];
            value = std::move(inner);
            ++held;
        }
        if (row.kept)
        {
            EXPECT_EQ(value.AsString(), "leaf");
            EXPECT_EQ(held, row.levels);
        }
        else
        {
            EXPECT_TRUE(value.IsNull());
            EXPECT_EQ(held, plat::Bundle::kMaxInfoNestingDepth + 1) << "the values held by 32 levels are kept";
        }
        bundle.GetInfoValue("Deep");
        EXPECT_EQ(g_InfoLog, row.kept ? std::vector<std::string>{} : std::vector<std::string>{cut});
    }
    plat::SetSystemLogWriterForTesting(nullptr);
}

TEST_F(PlatformBundle, DataAssetsAreTheFilesOfTheDataAssetsFolderByPlainName)
{
    Write("DataAssets/greeting", "hello");
    Write("secret", "no");
    plat::Bundle& bundle = plat::Bundle::Main();
    std::shared_ptr<const plat::DataAsset> asset = bundle.LoadDataAsset("greeting");
    ASSERT_TRUE(asset);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asset->GetBytes()), asset->GetLength()), "hello");
    for (const char* name : {"missing", "../secret", "..", "", "sub/greeting"})
        EXPECT_FALSE(bundle.LoadDataAsset(name)) << name;

    bundle.AddDataAssetForTesting("memory", {1, 2, 3});
    ASSERT_TRUE(bundle.LoadDataAsset("memory"));
    EXPECT_EQ(bundle.LoadDataAsset("memory")->GetLength(), 3u);
}
