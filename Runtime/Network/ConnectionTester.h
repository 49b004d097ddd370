#pragma once
#include <cstdint>
#include <memory>
#include "Platform/NetKit/ConnectionTesting.h"
#include "Platform/NetKit/RakPeer.h"

// What the connection test found: -2 error or time-out, 2 public address (reachable), 3 public
// address with the port blocked, 5 port restricted cone, 6 symmetric, 7 full cone, 8 address
// restricted cone.
enum ConnectionTesterStatus : int32_t
{
    kConnectionTestError = -2,
    kConnectionTestPublicIPIsConnectable = 2,
    kConnectionTestPublicIPPortBlocked = 3,
    kConnectionTestPortRestricted = 5,
    kConnectionTestSymmetric = 6,
    kConnectionTestFullCone = 7,
    kConnectionTestAddressRestricted = 8,
};

// A test of this device's connectivity on a peer of its own against a tester: the NAT type
// (test type 1) or whether the tester can connect back to the network manager's port (any other
// positive type). Each network step asks it for its status; a test over 60 seconds old fails.
class ConnectionTester
{
public:
    ConnectionTester(const RakNet::SystemAddress& testerAddress, int32_t testType);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    int32_t Update();
    void StartTest();
    // The network manager saw the tester connect to its port: reachable, test over.
    void ReportConnectedBack();

    int32_t GetStatus() const { return m_Status; }
    int32_t GetTestType() const { return m_TestType; }
    RakNet::RakPeer& GetPeer() { return *m_Peer; }

private:
    void EndTest(int32_t status);

    int32_t m_Status = kConnectionTestError;
    int32_t m_TestType = 0;
    RakNet::RakPeer* m_Peer = nullptr;
    std::unique_ptr<RakNet::NatTypeDetectionClient> m_NatTypeDetection;
    RakNet::SystemAddress m_TesterAddress;
    double m_StartTime = 0.0;
};
