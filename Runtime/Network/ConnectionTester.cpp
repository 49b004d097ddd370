/*
 * Runs one connection test against a remote tester over its own RakNet peer and reduces the
 * outcome to a status code. The constructor only begins connecting; the owner then has to call
 * Update repeatedly, since that is where packets are received and the test is started once the
 * connection is accepted. m_TestType selects the kind of test and also marks it as running:
 * EndTest sets it to 0 and shuts the peer down, after which Update just returns the stored status.
 */
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Network/NetworkManager.h"

using namespace RakNet;

namespace
{
// Compared with the time since construction, so connecting counts towards the limit too.
constexpr double kTestTimeout = 60.0;
} // namespace

ConnectionTester::ConnectionTester(const SystemAddress& testerAddress, int32_t testType)
    : m_TestType(testType), m_TesterAddress(testerAddress)
{
    m_Peer = RakNetworkFactory::GetRakPeerInterface();
    m_NatTypeDetection = std::make_unique<NatTypeDetectionClient>();
    m_StartTime = NetworkManager::GetRealtime();
    SocketDescriptor socket;
    if (!m_Peer->Startup(1, 30, &socket, 1))
    {
        m_TestType = 0;
        return;
    }
    // Attached before connecting, so detection is ready when the tester accepts.
    m_Peer->AttachPlugin(m_NatTypeDetection.get());
    // The address text leaves out the port, which is passed separately. Success only means the
    // attempt began; its outcome arrives as a packet in Update.
    if (!m_Peer->Connect(testerAddress.ToString(false).c_str(), testerAddress.port, nullptr, 0, 12, 500))
        EndTest(kConnectionTestError);
}

ConnectionTester::~ConnectionTester()
{
    // The peer holds a plain pointer to the plugin, so it is detached before being freed, and the
    // peer goes last.
    m_Peer->DetachPlugin(m_NatTypeDetection.get());
    m_NatTypeDetection.reset();
    RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

void ConnectionTester::EndTest(int32_t status)
{
    m_Status = status;
    m_TestType = 0;
    // May block for up to 200 ms while remaining messages go out.
    m_Peer->Shutdown(200, 0, LOW_PRIORITY);
}

void ConnectionTester::ReportConnectedBack()
{
    EndTest(kConnectionTestPublicIPIsConnectable);
}

void ConnectionTester::StartTest()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // Type 1 detects the NAT type through the plugin; other running types ask the tester to try
    // this machine's port.
    if (m_TestType == 1)
    {
        if (manager != nullptr)
            manager->NetworkLog(0, "Starting NAT connection test.");
        m_NatTypeDetection->DetectNATType(m_TesterAddress);
        return;
    }
    const int32_t port = manager != nullptr ? manager->GetOwnPort() : 0;
    BitStream request;
    // The message number must come first as a single byte, as receivers pick the handler from it;
    // the port follows, 0 when there is no manager.
    request.Write(uint8_t(ID_CONNECTION_TEST_REQUEST));
    request.Write(port);
    m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE, 0, m_TesterAddress, false);
    if (manager != nullptr)
        manager->NetworkLog(0, "Connection Tester requesting test on external IP and port %d", port);
}

int32_t ConnectionTester::Update()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // Checked before the queue, so a result that arrives after the limit is not read.
    if (m_TestType > 0 && NetworkManager::GetRealtime() - m_StartTime > kTestTimeout)
    {
        LogString("Timeout during connection test");
        m_Status = kConnectionTestError;
        m_TestType = 0;
        return kConnectionTestError;
    }
    if (!m_Peer->IsActive() || m_TestType == 0)
        return m_Status;
    // The peer is tested again on each pass because handling a packet can end the test and shut it
    // down.
    while (m_Peer->IsActive())
    {
        Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        const std::string sender = packet->systemAddress.ToString();
        const uint8_t number = packet->data[0];
        auto log = [&](const char* text) {
            if (manager != nullptr)
                manager->NetworkLog(0, "%s", text);
        };
        switch (number)
        {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            StartTest();
            break;
        case ID_CONNECTION_ATTEMPT_FAILED:
            if (manager != nullptr)
                manager->NetworkLog(0, "Failed to connect to connection tester at %s", sender.c_str());
            EndTest(kConnectionTestError);
            break;
        case ID_ALREADY_CONNECTED:
            log("Already connected to connection tester, attempting to trigger new test.");
            // No acceptance message follows for a connection that already exists, so the test
            // starts from here.
            StartTest();
            break;
        case ID_NO_FREE_INCOMING_CONNECTIONS:
            if (manager != nullptr)
                manager->NetworkError(0, "The connection tester is not accepting new connections, test finished.");
            EndTest(kConnectionTestError);
            break;
        case ID_DISCONNECTION_NOTIFICATION:
            log("Disconnected from connection tester.");
            EndTest(kConnectionTestError);
            break;
        case ID_CONNECTION_LOST:
            if (manager != nullptr)
                manager->NetworkError(0, "Lost connection to connection tester.");
            EndTest(kConnectionTestError);
            break;
        case ID_CONNECTION_BANNED:
            log("The connection tester has banned this connection.");
            EndTest(kConnectionTestError);
            break;
        case ID_NAT_TYPE_DETECTION_RESULT:
        {
            // Indexed by the type byte from the packet, so the order matters: 2 gives
            // kConnectionTestAddressRestricted.
            static constexpr int32_t kStatusByNatType[] = {kConnectionTestPublicIPIsConnectable, kConnectionTestFullCone,
                                                           kConnectionTestAddressRestricted, kConnectionTestPortRestricted,
                                                           kConnectionTestSymmetric};
            // A packet without a second byte becomes 0xFF, which is past the five entries and ends
            // in the error branch.
            const uint8_t type = packet->length > 1 ? packet->data[1] : 0xFF;
            if (type < std::size(kStatusByNatType))
                EndTest(kStatusByNatType[type]);
            else
            {
                if (manager != nullptr)
                    manager->NetworkError(0, "Connection Tester returned invalid NAT type.");
                EndTest(kConnectionTestError);
            }
            break;
        }
        case ID_CONNECTION_TEST_UNREACHABLE:
            EndTest(kConnectionTestPublicIPPortBlocked);
            break;
        default:
            // Unknown messages are only logged; the test keeps running until a result or the
            // timeout.
            if (manager != nullptr)
                manager->NetworkLog(0, "Received invalid message type %d from connection tester at %s", int(number), sender.c_str());
            break;
        }
        // A row that ended the test shut the peer down, which dropped its queue but not this packet.
        m_Peer->DeallocatePacket(packet);
    }
    // While the test is still running this is the status held before it, unchanged by the packets
    // handled so far.
    return m_Status;
}
