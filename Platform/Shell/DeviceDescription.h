#pragma once
#include <cstdint>
#include <string>

namespace plat
{
// What the system tells about the device. On Linux: the model identifier is the machine name
// (uname, or $ORLEN_DEVICE_MODEL when set), the system name the kernel's, the system version this
// platform layer's own (kShellSystemVersion), and the vendor identifier the machine ID as
// upper-case UUID text. An empty text means the system offers none.
// The version of the system this layer stands in for. The shell's version checks test what the
// system offers, and this layer offers all of it (data assets included), so it answers the version
// of the newest set it provides; the kernel's version numbers a different system.
inline constexpr const char* kShellSystemVersion = "9.0";

struct DeviceDescription
{
    std::string model;
    std::string systemName;
    std::string systemVersion;
    std::string vendorIdentifier;
    // The network interface whose link-level address identified devices before vendor IDs.
    std::string primaryInterfaceName = "en0";
};

// Queried once and kept; a description set for testing replaces it (null: query again).
DeviceDescription GetDeviceDescription();
void SetDeviceDescriptionForTesting(const DeviceDescription* description);
// How often the model identifier was asked for (the "hw.machine" query); tests check caching.
int GetDeviceModelQueryCount();
std::string QueryDeviceModel();

// The interface's six link-level address bytes; false when there is no such interface.
bool GetLinkLevelAddress(const std::string& interfaceName, uint8_t address[6]);

// The pixel size of the main screen: the headless virtual screen, 1280 × 720 unless set.
struct ScreenPixelSize
{
    int width;
    int height;
};
ScreenPixelSize GetMainScreenPixelSize();
void SetMainScreenPixelSize(ScreenPixelSize size);
}
