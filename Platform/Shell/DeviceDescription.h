#pragma once
#include <cstdint>
#include <string>

namespace plat
{
// What the system tells about the device. On Linux: the model identifier is the machine name
// (uname, or $ORLEN_DEVICE_MODEL when set), the system name and version the kernel's (the version
// cut to its leading numbers and dots), and the vendor identifier the machine ID as upper-case
// UUID text. An empty text means the system offers none.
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
