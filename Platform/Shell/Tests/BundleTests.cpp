#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/Bundle.h"

namespace
{
class PlatformBundle : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orlen-bundle-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        plat::SetAppPathsOverride(m_Folder.c_str(), nullptr, nullptr);
        plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
        plat::Bundle::Main().ClearDataAssetsForTesting();
    }
    void TearDown() override
    {
        plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
        plat::Bundle::Main().ClearDataAssetsForTesting();
        plat::ResetAppPaths();
        std::filesystem::remove_all(m_Folder);
    }
    void Write(const std::string& relative, const std::string& contents)
    {
        const std::filesystem::path path = std::filesystem::path(m_Folder) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    std::string m_Folder;
};
}

TEST_F(PlatformBundle, InfoValuesComeFromInfoJsonReadOnce)
{
    Write("Info.json", R"({"UILaunchStoryboardName": "Launch", "UIStatusBarHidden": true, "List": [1, 2]})");
    plat::Bundle& bundle = plat::Bundle::Main();
    EXPECT_EQ(bundle.GetDataPath(), m_Folder + "/Data");
    EXPECT_EQ(bundle.GetInfoValue("UILaunchStoryboardName").AsString(), "Launch");
    EXPECT_TRUE(bundle.GetInfoValue("UIStatusBarHidden").AsBool());
    EXPECT_EQ(bundle.GetInfoValue("List").AsArray().size(), 2u);
    EXPECT_TRUE(bundle.GetInfoValue("Missing").IsNull());
    Write("Info.json", R"({"UILaunchStoryboardName": "Changed"})");
    EXPECT_EQ(bundle.GetInfoValue("UILaunchStoryboardName").AsString(), "Launch");
    EXPECT_EQ(bundle.GetInfoReadCount(), 1);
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
