#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Network/PackedState.h"
#include "Platform/NetKit/SystemAddress.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Network/NetworkViewID.h"

namespace RakNet
{
class BitStream;
}
class BitstreamPacker;
struct NetworkMessageInfo;

// Names a game object on the network and sends the state of one observed component to the other
// players at the manager's send rate. No class list registers it (the system loads no views);
// RegisterNetworkViewClass makes it a class where one is wanted, as in tests. While enabled it is
// in the manager's lists: the synchronised ones when it observes something and synchronises.
class NetworkView : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(NetworkView, Behaviour, false)
public:
    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override = default;

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Logs the change; the owner is this peer for IDs it allocated, on a server the player that
    // allocated it, else nobody. The scope bits cover the manager's player indices (new ones in scope).
    void SetViewID(const NetworkViewID& viewID);
    int32_t GetGroup() const { return m_Group; }
    void SetGroup(int32_t group) { m_Group = group; }
    // 1: reliable and delta-compressed; any other value: unreliable and complete.
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int32_t mode);
    Component* GetObserved() const { return m_Observed; }
    void SetObserved(Component* observed);
    const RakNet::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    void SetOwnerAddress(const RakNet::SystemAddress& address) { m_OwnerAddress = address; }
    bool GetInitialStateReceived() const { return m_InitialStateReceived; }
    const PackedState& GetLastSentState() const { return m_LastSentState; }
    const PackedState& GetLastReceivedState() const { return m_LastReceivedState; }

    // Per player index: in scope (default) and whether the player has the full state.
    void SetScope(uint32_t playerIndex, bool inScope);
    bool CheckScope(uint32_t playerIndex);
    void SetInitialStateSent(uint32_t playerIndex, bool sent);
    bool GetInitialStateSent(uint32_t playerIndex) const;
    size_t GetScopeCount() const { return m_Scope.size(); }
    // A player index taken for the first time (or again after a disconnect): in scope.
    void GrowScope(uint32_t playerIndex);
    // A player index reused: in scope, without the initial state.
    void ResetPlayerIndex(uint32_t playerIndex);
    // Frees the initial-state bits and forgets the owner (every disconnect).
    void ClearInitialState();

    // The view's state to every player but the one at the address (broadcast), or to that player.
    void SendState(const RakNet::SystemAddress& address, bool broadcast);
    void SendToAllButOwner() { SendState(m_OwnerAddress, true); }
    // The state message into the stream (header, then the observed component's values); whether
    // anything is to be sent.
    bool Pack(RakNet::BitStream& stream, PackedState* newState, const uint8_t* prevState, int prevSize,
              uint8_t number);
    // Reads the observed component's values from the stream (after the header).
    void Unpack(RakNet::BitStream& stream, NetworkMessageInfo& info, uint8_t number);

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

private:
    // The observed component's values through the packer: false for a kind that cannot be synchronised.
    bool SerializeObserved(BitstreamPacker& packer, NetworkMessageInfo& info, bool& changed);
    void Relink();

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    RakNet::SystemAddress m_OwnerAddress{0, 0};
    int32_t m_Group = 0;
    int32_t m_StateSynchronization = 1;
    bool m_InitialStateReceived = false;
    PackedState m_LastSentState;
    PackedState m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
};

void RegisterNetworkViewClass();
