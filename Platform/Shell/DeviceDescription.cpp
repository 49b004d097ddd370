/*
 * Reads the device's model, system name, machine identifier and link-level address from Linux, and
 * keeps the assembled description in one process-wide slot. GetDeviceDescription fills that slot
 * on first use through QueryDeviceDescription, which calls back into QueryDeviceModel. One mutex
 * guards both the slot and the screen size. It is not recursive, so code holding it must not call
 * the functions here that lock it.
 */
#include "Platform/Shell/DeviceDescription.h"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <mutex>
#include <net/if.h>
#include <optional>
#include <sys/socket.h>
#include <sys/utsname.h>

namespace plat
{
namespace
{
std::mutex g_DeviceLock;
std::optional<DeviceDescription> g_Description;
std::atomic<int> g_ModelQueries{0};
ScreenPixelSize g_ScreenSize{1280, 720};

std::string MachineIdAsUuid()
{
    std::ifstream in("/etc/machine-id");
    std::string id;
    // The dash positions below count on exactly 32 characters; a missing file or another length
    // gives an empty text.
    if (!(in >> id) || id.size() != 32)
        return std::string();
    std::string uuid;
    for (size_t i = 0; i < id.size(); ++i)
    {
        // Groups the digits 8-4-4-4-12: 0123456789abcdef0123456789abcdef becomes
        // 01234567-89AB-CDEF-0123-456789ABCDEF.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            uuid += '-';
        const char c = id[i];
        uuid += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return uuid;
}

DeviceDescription QueryDeviceDescription()
{
    DeviceDescription description;
    description.model = QueryDeviceModel();
    utsname names{};
    if (uname(&names) == 0)
        description.systemName = names.sysname;
    description.systemVersion = kShellSystemVersion;
    description.vendorIdentifier = MachineIdAsUuid();
    return description;
}
}

std::string QueryDeviceModel()
{
    // Counted before the slot is looked at, so a call answered from the kept description counts
    // too.
    ++g_ModelQueries;
    {
        std::lock_guard<std::mutex> lock(g_DeviceLock);
        if (g_Description)
            return g_Description->model;
    }
    if (const char* configured = std::getenv("ORLEN_DEVICE_MODEL"); configured != nullptr && configured[0] != '\0')
        return configured;
    utsname names{};
    return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

DeviceDescription GetDeviceDescription()
{
    {
        std::lock_guard<std::mutex> lock(g_DeviceLock);
        if (g_Description)
            return *g_Description;
    }
    // Queried with the lock released, because QueryDeviceModel takes the same lock and would
    // deadlock. Two threads may both query; the first to store wins and both return its result.
    DeviceDescription queried = QueryDeviceDescription();
    std::lock_guard<std::mutex> lock(g_DeviceLock);
    if (!g_Description)
        g_Description = std::move(queried);
    return *g_Description;
}

void SetDeviceDescriptionForTesting(const DeviceDescription* description)
{
    std::lock_guard<std::mutex> lock(g_DeviceLock);
    if (description != nullptr)
        g_Description = *description;
    else
        g_Description.reset();
    g_ModelQueries = 0;
}

int GetDeviceModelQueryCount() { return g_ModelQueries; }

bool GetLinkLevelAddress(const std::string& interfaceName, uint8_t address[6])
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* item = list; item != nullptr && !found; item = item->ifa_next)
    {
        // An entry may have no address, so the null test has to come before the family is read.
        if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_PACKET || interfaceName != item->ifa_name)
            continue;
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
        if (link->sll_halen != 6)
            continue;
        std::memcpy(address, link->sll_addr, 6);
        found = true;
    }
    // Both outcomes of the search leave the loop and pass here, so the list is freed once; address
    // is written only on success.
    freeifaddrs(list);
    return found;
}

ScreenPixelSize GetMainScreenPixelSize()
{
    std::lock_guard<std::mutex> lock(g_DeviceLock);
    return g_ScreenSize;
}

void SetMainScreenPixelSize(ScreenPixelSize size)
{
    std::lock_guard<std::mutex> lock(g_DeviceLock);
    g_ScreenSize = size;
}
}
