/*
 * Relays and buffers remote calls on the server and carries out the built-in calls for view ID
 * batches, instantiation and destruction. A call received by the server can be broadcast to the
 * other players and kept in m_RPCBuffer, which is replayed to a player who joins later, until
 * RemoveRPCs drops it. Handlers build their own stream over the call's parameters, so reading for
 * local use does not disturb the copy that is relayed. Group masks decide who takes part, and
 * relayed players are reached through the proxy.
 */
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScripting.h"
#include "Runtime/Network/NetworkView.h"

using namespace RakNet;

namespace
{
// Low two bits: 0 the server alone, 1 and 2 relayed to the other players.
constexpr int kRPCModeOthers = 1;
constexpr int kRPCModeAll = 2;
// Independent of the low two bits; asks the server to keep the call for later players.
constexpr int kRPCModeBufferedBit = 4;
// 4 + 2: buffered and sent to the other players.
constexpr int kInstantiateRelayMode = 6;
// Stands in place of a component index when the prefab's game object itself is cloned.
constexpr uint8_t kInstantiateWholeGameObject = 255;

// Rounds the bit count up to whole bytes, so 33 bits give 5 bytes. Up to 7 padding bits may
// therefore be readable behind the parameters.
BitStream ParameterStream(const RPCParameters& parameters)
{
    return BitStream(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
}

// Network views of the hierarchy depth-first from the root: each game object's components in
// order, then its children. A walk, not recursion, as hierarchies can be thousands of levels deep.
void CollectNetworkViews(Transform& root, std::vector<NetworkView*>& views)
{
    // The order matters: Instantiate pairs views with received IDs by position, so a different
    // order would give views the wrong IDs.
    WalkHierarchyDepthFirst(root, [&views](Transform& transform) {
        if (GameObject* gameObject = transform.GetGameObjectPtr())
        {
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentAt(i);
                if (component != nullptr && component->IsDerivedFrom(kClassNetworkView))
                    views.push_back(static_cast<NetworkView*>(component));
            }
        }
        return true;
    });
}
} // namespace

void NetworkManager::BroadcastRPC(const char* name, const BitStream* parameters, PacketPriority priority,
                                  const SystemAddress& sender, const Time* timestamp, int group)
{
    // Walks a copy of the table, so a change to m_Players during the sends cannot invalidate the
    // loop.
    for (const NetworkPlayerRecord& player : std::vector<NetworkPlayerRecord>(m_Players))
    {
        // The sender already has the call, and a player in the middle of leaving gets nothing
        // more. The group is a bit number: group 2 needs the value 4 in the player's mask.
        if (player.address == sender || (player.sendGroupMask & (1 << (group & 31))) == 0 || player.leaving)
            continue;
        if (player.relayed)
        {
            // The call goes to the proxy, with the player's address attached as the final
            // destination.
            if (!m_Peer->RPC(name, parameters, priority, RELIABLE_ORDERED, 0, m_ProxyAddress, false, timestamp,
                             kNetworkProxyRelay, player.address))
                NetworkError(0, "Couldn't send RPC function '%s' through proxy\n", name);
        }
        else if (!m_Peer->RPC(name, parameters, priority, RELIABLE_ORDERED, 0, player.address, false, timestamp))
            NetworkError(0, "Couldn't send RPC function '%s'\n", name);
    }
}

void NetworkManager::PerformRPCRelay(const char* name, int mode, const NetworkViewID& viewID, int group, Time timestamp,
                                     const SystemAddress& sender, const BitStream* parameters)
{
    NetworkLogFull(0, "Relay RPC - name: %s - mode %d - sender %s", name, mode & 3, sender.ToString().c_str());
    if (!IsServer())
        return;
    // Mode 6 gives target 2 here and has the buffered bit set below. Targets 1 and 2 are broadcast
    // alike, since the sender is excluded either way; 0 and 3 are not broadcast.
    const int target = mode & 3;
    if (target == kRPCModeOthers || target == kRPCModeAll)
        BroadcastRPC(name, parameters, HIGH_PRIORITY, sender, &timestamp, group);
    // Buffering does not depend on the target, so a call that is not broadcast can still be kept.
    // A call without parameters is not buffered.
    if ((mode & kRPCModeBufferedBit) != 0 && parameters != nullptr)
        AddRPC(name, FindPlayerID(sender), viewID, group, *parameters);
}

void NetworkManager::AddRPC(const std::string& name, int32_t senderID, const NetworkViewID& viewID, int group,
                            const BitStream& parameters)
{
    BufferedRPC rpc;
    rpc.name = name;
    rpc.senderID = senderID;
    rpc.viewID = viewID;
    rpc.group = group;
    // A copy of the parameter bits, from the start.
    rpc.parameters.WriteBits(parameters.GetData(), parameters.GetNumberOfBitsUsed());
    // Appended at the end, so SendRPCBuffer replays the calls in the order they were added.
    m_RPCBuffer.push_back(std::move(rpc));
    NetworkLog(0, "Added RPC '%s' to buffer.", name.c_str());
}

void NetworkManager::SendRPCBuffer(const NetworkPlayerRecord& player)
{
    // The buffer keeps no send times, so the replayed calls all carry this one.
    const Time now = GetTime();
    for (const BufferedRPC& rpc : m_RPCBuffer)
    {
        if (player.relayed)
        {
            if (!m_Peer->RPC(rpc.name.c_str(), &rpc.parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false,
                             &now, kNetworkProxyRelay, player.address))
                ErrorString("Couldn't send buffered RPCs to proxied client");
        }
        else if (!m_Peer->RPC(rpc.name.c_str(), &rpc.parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, player.address, false, &now))
            ErrorString("Couldn't send buffered RPCs to client");
    }
}

// Removes the buffered calls that match all three filters. A player ID of -1 and an unassigned
// view ID match anything, while a mask of 0 matches nothing. A client only forwards the request,
// as the server applies it.
void NetworkManager::RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        BitStream message;
        // MsgRemoveRPCs reads the fields in this same order.
        message.Write(uint8_t(kNetworkRemoveRPCs));
        message.Write(playerID);
        viewID.Write(message);
        message.Write(groupMask);
        if (m_Peer->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false))
            NetworkLog(0, "Sent remove RPCs player command to server");
        else
            NetworkError(0, "Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto rpc = m_RPCBuffer.begin(); rpc != m_RPCBuffer.end();)
    {
        // With player 2, an unassigned view and mask 8, a call from player 2 in group 3 goes, as 1
        // << 3 is 8; one from player 1 or in group 4 stays.
        const bool keep = (groupMask & (1u << (rpc->group & 31))) == 0 || (!viewID.IsUnassigned() && viewID != rpc->viewID) ||
                          (playerID != -1 && playerID != rpc->senderID);
        if (keep)
        {
            ++rpc;
            continue;
        }
        NetworkLog(0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", rpc->name.c_str(),
                   rpc->viewID.ToString().c_str(), rpc->senderID, rpc->group);
        // Erasing invalidates the iterator, so the loop continues from the one returned.
        rpc = m_RPCBuffer.erase(rpc);
        ++removed;
    }
    NetworkLog(0, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::MsgRemoveRPCs()
{
    if (!IsServer())
        return;
    const int32_t senderID = FindPlayerID(m_CurrentPacket->systemAddress);
    // Must stop here: passed on as a player ID, -1 would match the calls of every player.
    if (senderID == -1)
        return;
    LoadPacketIntoStream();
    m_Stream.IgnoreBits(8);
    int32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    // The requested player ID is read only to reach the fields behind it. A truncated message
    // removes nothing.
    if (!m_Stream.Read(playerID) || !viewID.Read(m_Stream) || !m_Stream.Read(groupMask))
        return;
    // A client removes its own calls only.
    RemoveRPCs(senderID, viewID, groupMask);
}

// Server side of a client's request for more view IDs. The batch is allocated to the player found
// by the sender's address, so an unknown sender is refused before anything is allocated.
void NetworkManager::RPCRequestViewIDBatch(RPCParameters& parameters)
{
    const int32_t player = FindPlayerID(parameters.sender);
    if (player == -1)
    {
        NetworkError(0, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const uint32_t batch = m_ViewIDs.AllocateBatch(player);
    BitStream reply;
    reply.Write(batch);
    if (m_Peer->RPC("__RPCReceiveViewIDBatch", &reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, parameters.sender, false, nullptr))
        NetworkLogFull(0, "Sent batch %d of size %d to %d\n", int(batch), int(m_ViewIDs.GetBatchSize()), player);
    else
        NetworkError(0, "Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(RPCParameters& parameters)
{
    BitStream stream = ParameterStream(parameters);
    uint32_t batch = 0;
    // Only the server's batches count, as view IDs from elsewhere could collide with ones it has
    // given out.
    if (!stream.Read(batch) || parameters.sender != m_ServerAddress)
    {
        NetworkError(0, "Failed receiving RPC batch index");
        return;
    }
    // The batch is added before the request is marked as answered.
    m_ViewIDs.FeedAvailableBatch(batch);
    m_ViewIDs.ReceivedPendingRequest();
}

void NetworkManager::RPCNetworkInstantiate(RPCParameters& parameters)
{
    BitStream stream = ParameterStream(parameters);
    int32_t group = 0;
    // The group comes first in the parameters, so it can be checked before anything is created.
    stream.Read(group);
    const NetworkPlayerRecord* player = FindPlayer(parameters.sender);
    if (player == nullptr || (player->receiveGroupMask & (1 << (group & 31))) == 0)
    {
        NetworkLog(0, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // Instantiate reads the group again, so it needs the stream from the start.
    stream.ResetReadPointer();
    Instantiate(stream, parameters.sender, parameters.remoteTimestamp);
    BitStream relay = ParameterStream(parameters);
    // Does nothing except log on a client. The unassigned view ID means that a buffered
    // instantiation is removed by player or group, not by the ID of one of its views.
    PerformRPCRelay("__RPCNetworkInstantiate", kInstantiateRelayMode, NetworkViewID(), group, parameters.remoteTimestamp,
                    parameters.sender, &relay);
}

// Clones the prefab named in the parameters, gives its network views the received IDs and wakes
// it. Returns null for malformed data, an unknown GUID, an unresolved prefab, a bad component
// index or a failed clone. The fields must be read in the order used by WriteNetworkInstantiation.
GameObject* NetworkManager::Instantiate(BitStream& parameters, const SystemAddress& sender, Time timestamp)
{
    BitstreamPacker packer(parameters, true);
    int32_t group = 0;
    NetworkAssetGUID guid;
    uint8_t componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    int32_t idCount = 0;
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
    {
        int32_t value = 0;
        packer.Serialize(value);
        word = uint32_t(value);
    }
    packer.Serialize(componentIndex);
    packer.Serialize(position);
    packer.Serialize(rotation);
    packer.Serialize(idCount);
    // Bounds the count before memory is reserved for it, allowing one ID per 16 unread bits: 160
    // bits admit at most 10.
    if (!packer.IsReadOK() || idCount < 0 || uint32_t(idCount) > parameters.GetNumberOfUnreadBits() / 16)
    {
        NetworkError(0, "Network.Instantiate received a malformed instantiation");
        return nullptr;
    }
    std::vector<NetworkViewID> ids(static_cast<size_t>(idCount));
    for (NetworkViewID& id : ids)
        packer.Serialize(id);

    const auto prefabEntry = m_AssetToPrefab.find(guid);
    if (prefabEntry == m_AssetToPrefab.end())
    {
        NetworkError(0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    GameObject* prefab = prefabEntry->second;
    if (prefab == nullptr)
    {
        NetworkError(0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (componentIndex != kInstantiateWholeGameObject)
    {
        // The index comes from the network, so it is checked before use; with 3 components, 0 to 2
        // are valid.
        if (componentIndex >= prefab->GetComponentCount())
        {
            NetworkError(0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentAt(componentIndex);
    }
    // Collects the cloned objects, which are woken through it further down.
    TempRemapTable table;
    Object* clone = CloneObjectWithTransform(*source, position, rotation, table);
    if (clone == nullptr)
        return nullptr;
    // The source was a game object or one of its components, so a clone that is not a game object
    // can be cast to a component.
    GameObject* instance = clone->IsDerivedFrom(kClassGameObject) ? static_cast<GameObject*>(clone)
                                                                 : &static_cast<Component*>(clone)->GetGameObject();
    Transform* root = instance->GetTransformComponent();
    std::vector<NetworkView*> views;
    if (root != nullptr)
        CollectNetworkViews(*root, views);
    // Done before the objects are woken, so they start with their final IDs. Stops at the shorter
    // list: 3 views and 2 IDs leave the third view unchanged.
    for (size_t i = 0; i < views.size() && i < ids.size(); ++i)
        views[i]->SetViewID(ids[i]);
    if (views.size() != ids.size())
        NetworkError(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeAndActivateClonedObjects(table);
    if (root != nullptr)
        SendNetworkInstantiate(*root, sender, timestamp);
    return instance;
}

// Writes the parameters that Instantiate reads; a change of order or type here has to be made
// there too.
void WriteNetworkInstantiation(BitStream& stream, int32_t group, const NetworkAssetGUID& prefab, uint8_t componentIndex,
                               const Vector3f& position, const Quaternionf& rotation, const std::vector<NetworkViewID>& viewIDs)
{
    BitstreamPacker packer(stream, false);
    packer.Serialize(group);
    for (uint32_t word : prefab.data)
    {
        int32_t value = int32_t(word);
        packer.Serialize(value);
    }
    packer.Serialize(componentIndex);
    // Serialize both reads and writes through its argument, so const values are copied into
    // variables first.
    Vector3f at = position;
    Quaternionf turn = rotation;
    packer.Serialize(at);
    packer.Serialize(turn);
    int32_t count = int32_t(viewIDs.size());
    packer.Serialize(count);
    for (NetworkViewID id : viewIDs)
        packer.Serialize(id);
}

void NetworkManager::RPCNetworkDestroy(RPCParameters& parameters)
{
    BitStream stream = ParameterStream(parameters);
    NetworkViewID viewID;
    viewID.Read(stream);
    NetworkLogFull(0, "Network destroying view ID '%s'", viewID.ToString().c_str());
    NetworkView* view = FindNetworkView(viewID);
    int group = 0;
    if (view != nullptr)
    {
        // Only the view's owner or the server may destroy it.
        const int32_t sender = FindPlayerID(parameters.sender);
        const int32_t owner = GetViewIDOwner(viewID);
        // On a client the server's word is enough, even for views owned by another player.
        const bool fromServer = IsClient() && parameters.sender == m_ServerAddress;
        // The test for -1 keeps an unknown sender from matching a view whose owner is also -1.
        if (!fromServer && (sender == -1 || sender != owner))
        {
            NetworkError(0, "Network.Destroy of view '%s' refused: the sender does not own it", viewID.ToString().c_str());
            return;
        }
        // Taken before the destruction, since the view goes away with its game object and the
        // relay still needs the group.
        group = view->GetGroup();
        DestroyObjectImmediate(&view->GetGameObject(), false);
    }
    else
        NetworkError(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                     viewID.ToString().c_str());
    // The relay also happens when the view was not found here, then with group 0. A refused
    // request has already returned and is not passed on.
    if (IsServer())
    {
        BitStream relay = ParameterStream(parameters);
        BroadcastRPC("__RPCNetworkDestroy", &relay, HIGH_PRIORITY, parameters.sender, nullptr, group);
    }
}
