#include "Classes/HardwareStatistics.h"
#include <cstdio>
#include <cstring>
#include "Classes/EngineEntryPoints.h"
#include "Platform/Shell/PhysicalMemory.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

namespace
{
constexpr const char* kStatsDoneKey = "StatsDone";

// Bits 6 and 11 always, 24 with depth textures, 25 with native shadow maps, 30 and 31 when written.
int32_t HardwareStatsFlags()
{
    uint32_t flags = 0x40u | 0x800u;
    if (gGraphicsCaps.hasDepthTexture)
        flags |= 0x1000000u;
    if (gGraphicsCaps.hasNativeShadowMap)
        flags |= 0x2000000u;
    flags |= 0xC0000000u;
    return static_cast<int32_t>(flags);
}

std::string& StatsAddress()
{
    static std::string address = "https://stats.orlen.invalid/HWStats.cgi";
    return address;
}

std::string& StatsSalt()
{
    static std::string salt = "OrlenHardwareStatisticsSalt-";
    return salt;
}

std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }
}

HardwareStatsRequest& GetHardwareStatsRequest()
{
    static HardwareStatsRequest request;
    return request;
}

void SetHardwareStatsAddress(const std::string& address) { StatsAddress() = address; }
const std::string& GetHardwareStatsAddress() { return StatsAddress(); }
void SetHardwareStatsSalt(const std::string& salt) { StatsSalt() = salt; }
const std::string& GetHardwareStatsSalt() { return StatsSalt(); }

std::string UrlEscapeFormValue(const std::string& text)
{
    static const char kReserved[] = "@&;:<>=?\"'/\\!#%+";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text)
    {
        const unsigned char byte = static_cast<unsigned char>(character);
        if (byte == ' ')
            escaped += '+';
        else if (byte < 0x20 || byte > 0x7E || std::strchr(kReserved, byte) != nullptr)
        {
            char code[4];
            std::snprintf(code, sizeof(code), "%%%02x", byte);
            escaped += code;
        }
        else
            escaped += character;
    }
    return escaped;
}

std::string CutDriverFromVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t match = version.find(driver);
    if (match == std::string::npos || match < 2)
        return version;
    std::string cut = version;
    cut.erase(match - 1, driver.size() + 1);
    return cut;
}

std::string BuildHardwareStatsForm()
{
    const std::string os = TextOrEmpty(GetDeviceDescription());
    const std::string cpu = TextOrEmpty(GetDeviceArchitecture());
    const std::string& renderer = gGraphicsCaps.rendererString;
    const std::string& vendor = gGraphicsCaps.vendorString;
    const std::string version = CutDriverFromVersion(gGraphicsCaps.fixedVersionString, gGraphicsCaps.driverLibraryString);
    const std::string uniqueIdentifier = TextOrEmpty(OrlenGetDeviceUniqueIdentifier());

    const std::string digestInput = GetHardwareStatsSalt() + uniqueIdentifier + os + cpu + renderer + vendor + version;
    uint8_t digest[16];
    OrlenComputeMD5(digestInput.data(), digestInput.size(), digest);

    const ScreenManager* screen = GetScreenManagerPtr();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const BuildSettings* build = GetBuildSettingsPtr();
    const std::string projectId = settings != nullptr ? std::string(settings->m_CloudProjectId.c_str()) : std::string();

    // Every value escaped, also those whose text the form would otherwise take as it is.
    std::string form;
    auto field = [&form](const char* key, const std::string& value) {
        if (!form.empty())
            form += '&';
        form += key;
        form += '=';
        form += UrlEscapeFormValue(value);
    };
    field("os", os);
    field("cpu", cpu);
    field("gfxname", renderer);
    field("gfxvendor", vendor);
    field("gfxversion", version);
    field("gfxdriver", gGraphicsCaps.driverLibraryString);
    field("cpucount", Format("%i", GetProcessorCount()));
    field("ram", Format("%i", GetPhysicalMemoryMB()));
    field("vram", Format("%i", static_cast<int>(gGraphicsCaps.videoMemoryMB)));
    field("screen", Format("%u x %u", screen != nullptr ? unsigned(screen->GetWidth()) : 0u, screen != nullptr ? unsigned(screen->GetHeight()) : 0u));
    field("platform", Format("%i", GetRuntimePlatform()));
    field("flags", Format("%i", HardwareStatsFlags()));
    field("hash", BytesToHexString(digest, sizeof(digest)));
    field("appId", settings != nullptr ? std::string(settings->m_BundleIdentifier.c_str()) : std::string());
    field("uuid", uniqueIdentifier);
    field("model", TextOrEmpty(OrlenGetDeviceModel()));
    field("orlen", WWW::kEngineVersion);
    field("build", build != nullptr ? build->m_Version : std::string());
    if (!projectId.empty())
        field("projectId", projectId);
    return form;
}

void SendHardwareStatistics(HardwareStatsRequest& holder)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!IsInteractiveRun() || settings == nullptr || !settings->GetSubmitAnalytics() || GetBoolPreference(kStatsDoneKey, false))
        return;
    SetBoolPreference(kStatsDoneKey, true);
    const std::string form = BuildHardwareStatsForm();
    WWW::HeaderMap headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    if (holder.download != nullptr)
        holder.download->Release();
    holder.download = WWW::Create(GetHardwareStatsAddress().c_str(), form.data(), static_cast<int>(form.size()), headers, false, 0, 0, 0);
}

void ReleaseHardwareStatsRequest(HardwareStatsRequest& holder)
{
    if (holder.download == nullptr)
        return;
    holder.download->Release();
    holder.download = nullptr;
}
