#include "Platform/NetKit/SystemAddress.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <cstdlib>
#include "Platform/NetKit/BitStream.h"

namespace RakNet
{
SystemAddress SystemAddress::FromString(const std::string& text, uint16_t portNumber)
{
    std::string host = text;
    uint16_t port = portNumber;
    if (const size_t colon = text.find(':'); colon != std::string::npos)
    {
        host = text.substr(0, colon);
        if (port == 0)
            port = uint16_t(std::strtoul(text.c_str() + colon + 1, nullptr, 10));
    }
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1)
        return {};
    return {address.s_addr, port};
}

SystemAddress SystemAddress::Resolve(const std::string& host, uint16_t portNumber)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};
    const SystemAddress address(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr, portNumber);
    freeaddrinfo(found);
    return address;
}

std::string SystemAddress::ToString(bool withPort) const
{
    in_addr address{};
    address.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    if (!withPort)
        return text;
    return std::string(text) + ":" + std::to_string(port);
}

void SystemAddress::Write(BitStream& stream) const
{
    stream.Write(uint32_t(~binaryAddress));
    stream.Write(port);
}

bool SystemAddress::Read(BitStream& stream)
{
    uint32_t complemented = 0;
    uint16_t portNumber = 0;
    if (stream.GetNumberOfUnreadBits() < 48 || !stream.Read(complemented) || !stream.Read(portNumber))
        return false;
    binaryAddress = ~complemented;
    port = portNumber;
    return true;
}
} // namespace RakNet
