#pragma once
#include <cstdint>
#include <map>
#include "Platform/NetKit/RakPeer.h"

namespace RakNet
{
// What kind of router stands between this device and the internet, as a tester sees it.
enum NATTypeDetectionResult : uint8_t
{
    NAT_TYPE_NONE = 0,
    NAT_TYPE_FULL_CONE = 1,
    NAT_TYPE_ADDRESS_RESTRICTED = 2,
    NAT_TYPE_PORT_RESTRICTED = 3,
    NAT_TYPE_SYMMETRIC = 4,
};

// Asks a connected tester for the NAT type; the answer arrives as ID_NAT_TYPE_DETECTION_RESULT
// with the type in its second byte.
class NatTypeDetectionClient : public PluginInterface
{
public:
    void OnAttach(RakPeer& peer) override { m_Peer = &peer; }
    void OnDetach(RakPeer&) override { m_Peer = nullptr; }
    bool DetectNATType(const SystemAddress& tester);

private:
    RakPeer* m_Peer = nullptr;
};

// The messages of the connect-back test: a request carrying the port to connect back to (32
// bits), and the answer that the port could not be reached.
enum ConnectionTestMessageID : uint8_t
{
    ID_CONNECTION_TEST_REQUEST = 253,
    ID_CONNECTION_TEST_UNREACHABLE = 254,
};

// A connection tester in the process: it answers NAT-type requests with the type it is given
// and connect-back requests by connecting back from its own socket or by answering that the
// port is unreachable. One that is told to stay silent answers nothing.
class ConnectionTesterServer
{
public:
    explicit ConnectionTesterServer(uint16_t port = 0);
    SystemAddress GetAddress() const { return m_Peer.GetInternalID(); }
    RakPeer& GetPeer() { return m_Peer; }
    void Update();

    void SetNatType(uint8_t type) { m_NatType = type; }
    void SetConnectsBack(bool connectsBack) { m_ConnectsBack = connectsBack; }
    void SetSilent(bool silent) { m_Silent = silent; }

private:
    RakPeer m_Peer;
    uint8_t m_NatType = NAT_TYPE_NONE;
    bool m_ConnectsBack = true;
    bool m_Silent = false;
};
} // namespace RakNet
