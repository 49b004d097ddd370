#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// Network managers in one process on 127.0.0.1, and a listener object that records the
// notifications every manager sends to the scene. Each manager steps with itself in the manager
// slot, as the only manager of its player would.
class NetworkLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable();
        GameObject& listener = m_Scene.Create("Scripts");
        m_Scene.AddListener(listener);
        SceneBuilder::Activate(listener);
        ClearMessageListenerLog();
    }
    void TearDown() override
    {
        SetManagerInSlot(kNetworkManagerSlot, nullptr);
        for (NetworkManager* manager : m_Managers)
            DestroyObject(manager);
        SceneTestEnvironment::DestroyDispatchTable();
    }

    NetworkManager& MakeManager()
    {
        auto* manager = static_cast<NetworkManager*>(CreateObjectOfClass(kClassNetworkManager, 0, kMemBaseObject, kCreateObjectDefault));
        m_Managers.push_back(manager);
        return *manager;
    }
    // Steps the manager as its player's frame would.
    static void Step(NetworkManager& manager)
    {
        SetManagerInSlot(kNetworkManagerSlot, &manager);
        manager.NetworkUpdate();
    }
    // Steps every manager until the condition holds or the time is up (the transport's real time).
    bool StepUntil(const std::function<bool()>& done, int milliseconds = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            for (NetworkManager* manager : m_Managers)
                Step(*manager);
            for (const auto& pump : m_Pumps)
                pump();
            if (done())
                return true;
            RakNet::RakSleep(1);
        }
        return false;
    }
    static bool Logged(const std::string& entry)
    {
        for (const std::string& e : MessageListenerLog())
            if (e == entry)
                return true;
        return false;
    }
    // The bytes from the sender, dispatched as the manager's step would dispatch them.
    static void Dispatch(NetworkManager& manager, const std::vector<uint8_t>& bytes, const RakNet::SystemAddress& from)
    {
        RakNet::Packet packet;
        packet.Assign(bytes.data(), bytes.size());
        packet.systemAddress = from;
        manager.ProcessPacketForTesting(packet);
    }
    // A server on a free port and a client connected to it through the handshake.
    void Join(NetworkManager& server, NetworkManager& client, const std::string& password = "")
    {
        ASSERT_EQ(client.Connect("127.0.0.1", server.GetOwnPort(), password), 0);
        ASSERT_TRUE(StepUntil([&] { return client.IsClient(); })) << "the handshake did not finish";
    }

    SceneBuilder m_Scene;
    std::vector<NetworkManager*> m_Managers;
    // Run after the managers at every step: other peers of the test.
    std::vector<std::function<void()>> m_Pumps;
};
