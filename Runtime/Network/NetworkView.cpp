/*
 * Keeps one observed component in step across the network. SendState picks the players, separates
 * those who already have a full state from those who do not, and has Pack write one message for
 * each group; Unpack handles such a message on arrival. Both end in SerializeObserved, which runs
 * the same field sequence for reading and writing. With m_StateSynchronization at 1, states are
 * sent as differences, and each side keeps the last state as the base for the next. Scope and
 * initial-state flags are vectors indexed by player index, grown on demand.
 */
#include "Runtime/Network/NetworkView.h"
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkScripting.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

using namespace RakNet;

namespace
{
constexpr int kClassRigidbodyID = 54;
// Also used for scale and both velocities; rotations have their own value below.
constexpr float kPositionDelta = 0.00001f;
constexpr float kRotationDelta = 0.0001f;

// One NaN or infinity among the values rejects the whole set, so the callers never apply part of a
// state.
bool AllFinite(std::initializer_list<float> values)
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}
} // namespace

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

// The view is added in any case; the second argument tells the manager whether there is something
// to synchronize, which takes both an observed component and a non-zero mode.
void NetworkView::EnterManagerLists()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->AddNetworkView(*this, m_Observed.GetInstanceID() != 0 && m_StateSynchronization != 0);
}

void NetworkView::LeaveManagerLists()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RemoveNetworkView(*this);
}

// The flag passed to AddNetworkView depends on the observed component and the mode, so a change to
// either must enter the view again. Before the view is in the manager nothing is needed, as
// entering later reads the current values.
void NetworkView::Relink()
{
    if (IsAddedToManager())
        EnterManagerLists();
}

void NetworkView::SetStateSynchronization(int32_t mode)
{
    m_StateSynchronization = mode;
    Relink();
}

void NetworkView::SetObserved(Component* observed)
{
    m_Observed = observed;
    Relink();
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // Without a manager there is no one to ask about ownership or players, so only the ID is
    // stored.
    if (manager == nullptr)
    {
        m_ViewID = viewID;
        return;
    }
    manager->NetworkLogFull(GetInstanceID(), "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                            m_ViewID.ToString().c_str(), viewID.ToString().c_str());
    // Own IDs get the own address. For others, the server looks up the player who holds the ID,
    // and a client stores the empty address.
    if (manager->WasViewIdAllocatedByMe(viewID))
        m_OwnerAddress = manager->GetOwnAddress();
    else if (manager->IsServer())
        m_OwnerAddress = manager->GetPlayerAddress(manager->GetViewIDOwner(viewID));
    else
        m_OwnerAddress = {0, 0};
    // Existing entries keep their value and added ones start in scope: one entry of false with
    // three players becomes false, true, true.
    m_Scope.resize(manager->GetPlayerIndices().size(), true);
    m_ViewID = viewID;
}

void NetworkView::SetScope(uint32_t playerIndex, bool inScope)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (playerIndex < m_Scope.size())
    {
        m_Scope[playerIndex] = inScope;
        if (manager != nullptr)
            manager->NetworkLog(GetInstanceID(), "Scope index %d is now %s scope for %s", int(playerIndex),
                                inScope ? "in" : "out of", m_ViewID.ToString().c_str());
        return;
    }
    // Indices skipped over are filled with false, unlike in GrowScope: setting index 3 on a vector
    // of one entry leaves 1 and 2 out of scope.
    m_Scope.resize(size_t(playerIndex) + 1, false);
    m_Scope[playerIndex] = inScope;
    if (manager != nullptr)
        manager->NetworkLog(GetInstanceID(), "New scope index %d is now %s scope for %s", int(playerIndex),
                            inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

// Not a pure query: an index not seen before is recorded as in scope, so SendState can call this
// for any player without preparing the vector.
bool NetworkView::CheckScope(uint32_t playerIndex)
{
    if (playerIndex < m_Scope.size())
        return m_Scope[playerIndex];
    SetScope(playerIndex, true);
    return true;
}

void NetworkView::SetInitialStateSent(uint32_t playerIndex, bool sent)
{
    if (playerIndex < m_InitialStateSent.size())
    {
        m_InitialStateSent[playerIndex] = sent;
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->NetworkLog(GetInstanceID(), "Initial state being sent to index %d", int(playerIndex));
        return;
    }
    // A missing entry already reads as not sent, so the vector grows only to record true.
    if (!sent)
        return;
    m_InitialStateSent.resize(size_t(playerIndex) + 1, false);
    m_InitialStateSent[playerIndex] = true;
}

bool NetworkView::GetInitialStateSent(uint32_t playerIndex) const
{
    return playerIndex < m_InitialStateSent.size() && m_InitialStateSent[playerIndex];
}

// Puts the player in scope even if an entry said otherwise; indices skipped on the way start in
// scope as well.
void NetworkView::GrowScope(uint32_t playerIndex)
{
    if (m_Scope.size() <= playerIndex)
        m_Scope.resize(size_t(playerIndex) + 1, true);
    m_Scope[playerIndex] = true;
}

// Returns an index to the state of a player never seen: the next SendState sends the full state
// first, and an earlier scope setting no longer applies. Without this, a new player given the
// index would inherit the flags of the one before.
void NetworkView::ResetPlayerIndex(uint32_t playerIndex)
{
    if (playerIndex < m_InitialStateSent.size())
        m_InitialStateSent[playerIndex] = false;
    if (m_Scope.size() <= playerIndex)
        m_Scope.resize(size_t(playerIndex) + 1, true);
    m_Scope[playerIndex] = true;
}

// With the flags gone, every player gets a full state again on the next send. The owner address is
// forgotten too, while the scope entries stay.
void NetworkView::ClearInitialState()
{
    m_InitialStateSent.clear();
    m_InitialStateSent.shrink_to_fit();
    m_OwnerAddress = {0, 0};
}

// The address has two meanings: with broadcast it is the one player to leave out, without it the
// one player to send to. A client ignores it and sends to every record it has.
void NetworkView::SendState(const SystemAddress& address, bool broadcast)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    std::vector<const NetworkPlayerRecord*> updates, initials;
    // A local copy that is not changed afterwards, so the pointers collected from it stay valid to
    // the end of the method.
    const std::vector<NetworkPlayerRecord> players = manager->GetPlayerList();
    for (const NetworkPlayerRecord& player : players)
    {
        // The group selects one bit of the player's mask: group 3 tests the value 8. Masking with
        // 31 keeps the shift within range, so group 33 tests the same bit as group 1.
        const bool matches = manager->IsClient() ||
                             ((broadcast ? player.address != address : player.address == address) &&
                              (player.sendGroupMask & (1 << (m_Group & 31))) != 0);
        if (!matches)
            continue;
        const auto index = uint32_t(player.playerIndex);
        if (!CheckScope(index))
            continue;
        // A player must have a full state before differences make sense, so each one lands in
        // exactly one list per call.
        if (GetInitialStateSent(index))
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            SetInitialStateSent(index, true);
        }
    }
    const bool delta = m_StateSynchronization == 1;
    const char* broadcastText = broadcast ? "on" : "off";
    BitStream stream;
    if (!updates.empty())
    {
        PackedState newState;
        // Packed once for all listed players, against a single shared base. Outside delta mode the
        // packer gets no base.
        const bool changed = Pack(stream, delta ? &newState : nullptr, delta ? m_LastSentState.data() : nullptr,
                                  delta ? int(m_LastSentState.size()) : 0, kNetworkStateUpdate);
        if (changed)
        {
            // Each difference builds on the one before, so none may be lost or reordered. A full
            // state replaces its predecessor, so a lost or late one does no lasting harm.
            const PacketReliability reliability = delta ? RELIABLE_ORDERED : UNRELIABLE_SEQUENCED;
            for (const NetworkPlayerRecord* player : updates)
            {
                if (!manager->SendToPlayer(stream, *player, reliability))
                    manager->NetworkError(GetInstanceID(), player->relayed ? "Failed to send relayed state update" : "Failed to send state update");
                else if (player->relayed)
                    manager->NetworkLogFull(GetInstanceID(), "Sending state update relay message through proxy, destination is %s",
                                            player->address.ToString().c_str());
            }
            manager->NetworkLogFull(GetInstanceID(), "Sending generic state update, broadcast %s, view ID '%s'\n", broadcastText,
                                    m_ViewID.ToString().c_str());
            // Replaced only when a state went out, so small changes add up against the last one
            // sent until they count as a change.
            m_LastSentState = std::move(newState);
        }
    }
    if (!initials.empty())
    {
        PackedState newState;
        // No previous state is given, so everything is written. The result is ignored because a
        // player's first state goes out whether or not anything changed.
        Pack(stream, delta ? &newState : nullptr, nullptr, 0, kNetworkInitialState);
        for (const NetworkPlayerRecord* player : initials)
        {
            if (!manager->SendToPlayer(stream, *player, RELIABLE_ORDERED))
                manager->NetworkError(GetInstanceID(), player->relayed ? "Failed to send relayed initial update" : "Failed to send initial update");
            else if (player->relayed)
                manager->NetworkLogFull(GetInstanceID(), "Sending initial state relay message through proxy, destination is %s",
                                        player->address.ToString().c_str());
        }
        manager->NetworkLogFull(GetInstanceID(), "Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcastText,
                                m_ViewID.ToString().c_str());
        m_LastSentState = std::move(newState);
    }
}

bool NetworkView::Pack(BitStream& stream, PackedState* newState, const uint8_t* prevState, int prevSize, uint8_t number)
{
    // SendState passes the same stream for updates and initial states, so what the first call
    // wrote must be cleared.
    stream.Reset();
    NetworkManager* manager = GetNetworkManagerPtr();
    // Header order is the proxy prefix when needed, the timestamp marker, the time, the message
    // number and the view ID; the observed state follows.
    if (manager != nullptr && manager->IsClient() && manager->GetUseProxy())
        stream.Write(uint8_t(kNetworkProxyStatePrefix));
    stream.Write(uint8_t(ID_TIMESTAMP));
    stream.Write(GetTime());
    stream.Write(number);
    m_ViewID.Write(stream);
    Component* observed = m_Observed;
    if (observed == nullptr)
        return false;
    BitstreamPacker packer(stream, newState, prevState, prevSize, false);
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    bool changed = false;
    if (!SerializeObserved(packer, info, changed))
    {
        if (manager != nullptr)
            manager->NetworkError(GetInstanceID(),
                                  "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                                  Format("%s (%s)", observed->GetGameObject().GetName(), observed->GetClassName()).c_str());
        return false;
    }
    return changed;
}

void NetworkView::Unpack(BitStream& stream, NetworkMessageInfo& info, uint8_t number)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // An initial state was packed without a base, so the stored one is dropped to match before
    // reading.
    if (number == kNetworkInitialState)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    const bool delta = m_StateSynchronization == 1;
    // A difference cannot be decoded without the state it builds on. Outside delta mode every
    // update is complete, so none is refused for this reason.
    if (number == kNetworkStateUpdate && delta && !m_InitialStateReceived)
    {
        if (manager != nullptr)
            manager->NetworkError(GetInstanceID(),
                              "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
                              m_ViewID.ToString().c_str());
        return;
    }
    Component* observed = m_Observed;
    if (observed == nullptr)
    {
        LogString("Receiving state for an object whose network view exists but the observed object no longer exists");
        return;
    }
    PackedState newState;
    BitstreamPacker packer(stream, delta ? &newState : nullptr, delta ? m_LastReceivedState.data() : nullptr,
                           delta ? int(m_LastReceivedState.size()) : 0, true);
    bool changed = false;
    if (!SerializeObserved(packer, info, changed))
    {
        ErrorStringObject("Network View synchronization error. Received packet but the observed class is not supported as a synchronization type",
                          GetInstanceID());
        return;
    }
    if (manager != nullptr)
        manager->NetworkLogFull(GetInstanceID(), "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // Reached only after a supported component was read, so the early returns above leave the base
    // as it was. Outside delta mode newState was never given to the packer and is stored empty.
    m_LastReceivedState = std::move(newState);
}

// The result says whether the component's type is supported; whether anything changed comes back
// separately. Both callers have checked that the observed component exists. The order of the
// Serialize calls is the wire format, so changing it breaks exchange with peers that use the old
// order.
bool NetworkView::SerializeObserved(BitstreamPacker& packer, NetworkMessageInfo& info, bool& changed)
{
    Component* observed = m_Observed;
    if (observed->IsDerivedFrom(kClassMonoBehaviour))
    {
        // A script without the callback, or on an inactive object, still counts as supported; it
        // reports no change.
        changed = SerializeScriptState(*static_cast<MonoBehaviour*>(observed), packer, info);
        return true;
    }
    if (observed->IsDerivedFrom(kClassRigidbodyID))
    {
        IPhysics* physics = GetIPhysics();
        // Starts at zero because only writing fetches the real state. Without physics the fields
        // are still read or written, which keeps the stream's layout the same.
        RigidbodyState state{};
        if (packer.IsWriting() && physics != nullptr)
            physics->GetRigidbodyState(*observed, state);
        packer.Serialize(state.position, kPositionDelta);
        packer.Serialize(state.rotation, kRotationDelta);
        packer.Serialize(state.velocity, kPositionDelta);
        packer.Serialize(state.angularVelocity, kPositionDelta);
        // A state that ran out or carries non-finite values is not applied.
        if (packer.IsReading() && physics != nullptr && packer.IsReadOK() &&
            AllFinite({state.position.x, state.position.y, state.position.z, state.rotation.x, state.rotation.y,
                       state.rotation.z, state.rotation.w, state.velocity.x, state.velocity.y, state.velocity.z,
                       state.angularVelocity.x, state.angularVelocity.y, state.angularVelocity.z}))
            physics->SetRigidbodyState(*observed, state);
        changed = packer.HasChanged();
        return true;
    }
    if (observed->IsDerivedFrom(kClassTransform))
    {
        Transform& transform = *static_cast<Transform*>(observed);
        // When writing, these are the values to send; when reading, they are starting values for
        // the packer to overwrite.
        Vector3f position = transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        Vector3f scale = transform.GetLocalScale();
        packer.Serialize(position, kPositionDelta);
        packer.Serialize(rotation, kRotationDelta);
        packer.Serialize(scale, kPositionDelta);
        if (packer.IsReading() && packer.IsReadOK() &&
            AllFinite({position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w, scale.x, scale.y, scale.z}))
        {
            const float length = Magnitude(rotation);
            // Brings the rotation back to unit length: (0, 0, 0, 2) has length 2 and becomes (0,
            // 0, 0, 1). A length near zero has no direction to keep and would make the division
            // blow up, so it becomes the identity.
            rotation = length < 0.00001f ? Quaternionf::identity : rotation / length;
            // Setting the transform is skipped when the received values equal the current ones.
            if (position != transform.GetLocalPosition() || rotation != transform.GetLocalRotation() ||
                scale != transform.GetLocalScale())
                transform.SetLocalTRS(position, rotation, scale);
        }
        changed = packer.HasChanged();
        return true;
    }
    // Any other component type leads both callers to log an error, and Pack then reports no
    // change, so no update is sent for it.
    return false;
}

void RegisterNetworkViewClass()
{
    RegisterClassCallbacks(NetworkView::kClassID, &RegisterObjectClass<NetworkView>, nullptr, nullptr, nullptr);
}
