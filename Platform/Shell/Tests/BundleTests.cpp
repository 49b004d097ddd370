#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/Bundle.h"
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
