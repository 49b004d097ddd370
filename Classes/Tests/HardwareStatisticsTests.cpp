#include <gtest/gtest.h>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Classes/EngineEntryPoints.h"
#include "Classes/HardwareStatistics.h"
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Shell/Md5.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Testing/Foundation/ScopedCommandLine.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"

namespace
{
class MemoryPreferences final : public IStringPreferenceStore
{
public:
    std::string GetString(const std::string& key, const std::string& defaultValue) override
    {
        auto found = values.find(key);
        return found != values.end() ? found->second : defaultValue;
    }
    bool SetString(const std::string& key, const std::string& value) override
    {
        values[key] = value;
        return true;
    }
    std::map<std::string, std::string> values;
};


// The report against a loopback endpoint, with player settings, preferences and capability texts
// of the test's own.
class HardwareStatisticsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.IsListening());
        m_Server.SetResponse("/HWStats.cgi", LoopbackHttpServer::Response());
        m_PreviousAddress = GetHardwareStatsAddress();
        SetHardwareStatsAddress(m_Server.Url("/HWStats.cgi"));
        plat::SetHttpTransport(m_Transport.get());
        SetIStringPreferenceStore(&m_Preferences);
        m_PreviousSettings = GetManagerFromSlot(kPlayerSettingsSlot);
        m_Settings = static_cast<PlayerSettings*>(CreateObjectOfClass(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->m_BundleIdentifier = "com.example.ar";
        SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
        gGraphicsCaps.rendererString = "llvmpipe (LLVM 15)";
        gGraphicsCaps.vendorString = "Mesa/X.org";
        gGraphicsCaps.fixedVersionString = "OpenGL ES 3.2 Mesa 22.3.6";
        gGraphicsCaps.driverLibraryString = "Mesa 22.3.6";
        gGraphicsCaps.videoMemoryMB = 255.9f;
        gGraphicsCaps.hasDepthTexture = true;
        gGraphicsCaps.hasNativeShadowMap = false;
    }
    void TearDown() override
    {
        ReleaseHardwareStatsRequest(m_Request);
        SetManagerInSlot(kPlayerSettingsSlot, m_PreviousSettings);
        DestroyObject(m_Settings);
        SetIStringPreferenceStore(nullptr);
        plat::SetHttpTransport(nullptr);
        SetHardwareStatsAddress(m_PreviousAddress);
        gGraphicsCaps.ResetToDefaults();
    }
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_Server.GetRequestCount() < count)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // As the shell's run loop and the player's frames do.
            plat::RunLoop::Main().RunPass();
            m_Transport->Pump(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    LoopbackHttpServer m_Server;
    std::unique_ptr<plat::HttpTransport> m_Transport = plat::CreateCurlHttpTransport();
    MemoryPreferences m_Preferences;
    HardwareStatsRequest m_Request;
    PlayerSettings* m_Settings = nullptr;
    GameManager* m_PreviousSettings = nullptr;
    std::string m_PreviousAddress;
};

std::vector<std::pair<std::string, std::string>> SplitForm(const std::string& form)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= form.size())
    {
        size_t end = form.find('&', start);
        if (end == std::string::npos)
            end = form.size();
        const std::string field = form.substr(start, end - start);
        const size_t equals = field.find('=');
        fields.push_back({field.substr(0, equals), equals == std::string::npos ? std::string() : field.substr(equals + 1)});
        start = end + 1;
    }
    return fields;
}
}

TEST(HardwareStatisticsText, FormValuesAreEscapedByteByByte)
{
    const struct
    {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a b", "a+b"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {"\x01\x1f\x7f\xc3\xa9", "%01%1f%7f%c3%a9"},
        {"Az09-_.~*()[]{}|^`$,", "Az09-_.~*()[]{}|^`$,"},
        {"", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(UrlEscapeFormValue(row.text), row.escaped) << row.text;
}

TEST(HardwareStatisticsText, TheDriverIsCutFromTheVersionWithTheCharacterBeforeIt)
{
    const struct
    {
        const char* version;
        const char* driver;
        const char* cut;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6", "OpenGL ES 3.2"},
        {"Mesa 22.3.6 OpenGL", "Mesa 22.3.6", "Mesa 22.3.6 OpenGL"}, // at 0: kept
        {" Mesa", "Mesa", " Mesa"},                                  // at 1: kept
        {"a b c b", "b", "a c b"},                                   // the first match only
        {"OpenGL ES 3.2", "", "OpenGL ES 3.2"},
        {"OpenGL ES 3.2", "Apple", "OpenGL ES 3.2"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CutDriverFromVersion(row.version, row.driver), row.cut) << row.version << " / " << row.driver;
}

TEST_F(HardwareStatisticsTest, OnePostOfTheFieldsInOrderThenNeverAgain)
{
    ScopedCommandLine commandLine({"OrlenPlayer"});
    m_Settings->m_CloudProjectId = "project 7";
    SendHardwareStatistics(m_Request);
    ASSERT_NE(m_Request.download, nullptr);
    EXPECT_EQ(m_Preferences.values["StatsDone"], "yes");
    ASSERT_TRUE(WaitForRequests(1));

    const LoopbackHttpServer::Request request = m_Server.GetRequests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/HWStats.cgi");
    EXPECT_EQ(request.HeaderValues("Content-Type"), (std::vector<std::string>{"application/x-www-form-urlencoded"}));
    const auto fields = SplitForm(request.body);
    std::vector<std::string> keys;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : fields)
    {
        keys.push_back(key);
        values[key] = value;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"os", "cpu", "gfxname", "gfxvendor", "gfxversion", "gfxdriver", "cpucount", "ram", "vram", "screen",
                                              "platform", "flags", "hash", "appId", "uuid", "model", "orlen", "build", "projectId"}));
    EXPECT_EQ(values["gfxname"], "llvmpipe+(LLVM+15)");
    EXPECT_EQ(values["gfxvendor"], "Mesa%2fX.org");
    EXPECT_EQ(values["gfxversion"], "OpenGL+ES+3.2");
    EXPECT_EQ(values["gfxdriver"], "Mesa+22.3.6");
    EXPECT_EQ(values["vram"], "255");
    EXPECT_EQ(values["platform"], "8");
    // Bits 6, 11, 24 (depth textures), 30 and 31.
    EXPECT_EQ(values["flags"], std::to_string(int32_t(0x40u | 0x800u | 0x1000000u | 0xC0000000u)));
    EXPECT_EQ(values["appId"], "com.example.ar");
    EXPECT_EQ(values["orlen"], "5.2.2p3");
    EXPECT_EQ(values["projectId"], "project+7") << "every value escaped";
    EXPECT_EQ(values["os"], UrlEscapeFormValue(GetDeviceDescription()));
    EXPECT_EQ(values["uuid"], UrlEscapeFormValue(OrlenGetDeviceUniqueIdentifier()));

    // The digest: MD5 of the salt, the identifier and the os, cpu, renderer, vendor and cut version
    // texts, unescaped and without separators.
    const std::string digested = GetHardwareStatsSalt() + OrlenGetDeviceUniqueIdentifier() + GetDeviceDescription() + GetDeviceArchitecture() +
                                 "llvmpipe (LLVM 15)" + "Mesa/X.org" + "OpenGL ES 3.2";
    uint8_t digest[plat::kMd5DigestLength];
    plat::ComputeMd5(digested.data(), digested.size(), digest);
    char hex[33];
    for (size_t i = 0; i < plat::kMd5DigestLength; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_EQ(values["hash"], hex);
    EXPECT_EQ(GetHardwareStatsSalt().size(), 28u);

    // Once per installation.
    ReleaseHardwareStatsRequest(m_Request);
    EXPECT_EQ(m_Request.download, nullptr);
    SendHardwareStatistics(m_Request);
    EXPECT_EQ(m_Request.download, nullptr);
    EXPECT_FALSE(WaitForRequests(2, std::chrono::milliseconds(200)));
    EXPECT_EQ(m_Server.GetRequestCount(), 1u);
}

TEST_F(HardwareStatisticsTest, NothingInBatchModeOrWithoutAnalyticsAndNoProjectFieldWhenEmpty)
{
    {
        ScopedCommandLine commandLine({"OrlenPlayer", "-batchmode"});
        SendHardwareStatistics(m_Request);
        EXPECT_EQ(m_Request.download, nullptr);
    }
    m_Settings->m_SubmitAnalytics = false;
    {
        ScopedCommandLine commandLine({"OrlenPlayer"});
        SendHardwareStatistics(m_Request);
        EXPECT_EQ(m_Request.download, nullptr);
    }
    EXPECT_EQ(m_Preferences.values.count("StatsDone"), 0u) << "the flag is set only when the report goes";

    m_Settings->m_SubmitAnalytics = true;
    EXPECT_EQ(BuildHardwareStatsForm().find("projectId"), std::string::npos);
}
