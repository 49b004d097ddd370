/*
 * Tests how networking reaches managed scripts: arriving RPC parameters, state serialisation,
 * instantiation of prefabs, and a script's own peer. The helpers at the top call static managed
 * cases, turn returned instance IDs into native objects, and build the bit streams that stand in
 * for packets. Most tests feed such a stream directly to the native entry point and then ask a
 * managed case what the script saw, with an empty string as the pass. The peer test alone connects
 * two managers inside this process. Bit streams carry no field names, so writes must follow the
 * exact order in which the receiver reads.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <string>
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkScripting.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/Testing/Scripting/ScriptsAddedScope.h"

namespace
{
// Finds a static case by name and parameter count. A missing class gives an empty method, not a
// failure of its own.
ScriptingMethod NetworkCase(const char* name, int parameters)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Networking", "NetworkCases");
    return klass != nullptr ? FindScriptingMethod(klass, name, parameters) : ScriptingMethod{};
}

// The managed integer comes back boxed, so its value is read from the unboxed data. A call without
// a result gives -1.
int IntCase(const char* caseName)
{
    ScriptingInvocation invocation(NetworkCase(caseName, 0));
    ScriptingObjectPtr boxed = invocation.Invoke();
    return boxed != nullptr ? *static_cast<int32_t*>(GetScriptingObjectUnboxedData(boxed)) : -1;
}

// A game object the scripts made (with their script), by the instance ID the case returned.
GameObject& MadeByScript(const char* caseName)
{
    // The case has to return the ID of a live game object, since the pointer found is dereferenced
    // directly.
    return *static_cast<GameObject*>(FindInstanceIDInMap(IntCase(caseName)));
}

// The argument also selects the method: with an object the one-parameter case is called, with null
// the one without parameters. A missing result reads "no report", which cannot pass for the empty
// string of a success.
std::string CaseText(const char* caseName, Object* argument = nullptr)
{
    ScriptingMethod method = NetworkCase(caseName, argument != nullptr ? 1 : 0);
    ScriptingObjectPtr result = argument != nullptr ? InvokeStaticWithObjectArgument(method, argument) : ScriptingInvocation(method).Invoke();
    return result != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result)) : "no report";
}

// Takes the component derived from MonoBehaviour that the object finds. The object must carry one.
MonoBehaviour& ScriptOf(GameObject& gameObject)
{
    return *static_cast<MonoBehaviour*>(gameObject.FindComponentDerivedFrom(kClassMonoBehaviour));
}

// Resolves the method on the script and hands it the stream as an arriving call. Sender, view ID 7
// and the closing number are the same for each call, so tests differ only in method and
// parameters.
bool Invoke(MonoBehaviour& behaviour, const char* method, RakNet::BitStream& parameters)
{
    return UnpackAndInvokeRPCMethod(behaviour, behaviour.FindMethod(method), parameters, RakNet::kUnassignedSystemAddress,
                                    NetworkViewID::Allocated(7), 2500);
}

// Every kind a parameter can have, in AllKinds' order.
RakNet::BitStream AllKindsParameters()
{
    RakNet::BitStream stream;
    BitstreamPacker writer(stream, false);
    bool flag = true;
    int32_t number = -4, player = 3;
    float fraction = 1.5f;
    NetworkViewID id = NetworkViewID::Allocated(9);
    Vector3f point(1, 2, 3);
    Quaternionf rotation = Quaternionf::identity;
    writer.Serialize(flag);
    writer.Serialize(number);
    writer.Serialize(fraction);
    // The string bypasses the packer and goes straight to the stream beneath it. Both append to
    // the same stream, so it lands between the float and the player.
    stream.WriteCompressedString("hi");
    writer.Serialize(player);
    writer.Serialize(id);
    writer.Serialize(point);
    writer.Serialize(rotation);
    return stream;
}

// Gives the object a network view that observes the object's own script, so that packing or
// unpacking the view runs that script's serialisation. The script must therefore be on the object
// already.
NetworkView& AddView(GameObject& gameObject, const NetworkViewID& id)
{
    auto* view = static_cast<NetworkView*>(CreateObjectOfClass(kClassNetworkView, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AttachComponent(*view);
    view->SetObserved(&ScriptOf(gameObject));
    view->SetViewID(id);
    return *view;
}
} // namespace

TEST(NetworkScripting, RPCParametersAreReadAsTheMethodDeclaresThem)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    ScriptsAddedScope scripts;
    GameObject& receiver = MadeByScript("MakeReceiver");
    MonoBehaviour& script = ScriptOf(receiver);

    RakNet::BitStream all = AllKindsParameters();
    ASSERT_TRUE(Invoke(script, "AllKinds", all));
    EXPECT_EQ(CaseText("LastCall"), "True -4 1.5 hi 3 AllocatedID: 9 1,2,3 1");
    EXPECT_EQ(CaseText("CheckAllKindsInfo"), "");

    RakNet::BitStream arrays;
    BitstreamPacker writer(arrays, false);
    int32_t three = 3, two = 2, four = 4;
    // An array travels as its count followed by the raw elements. The second count is 2 but six
    // floats follow, three for each vector: (0, 0, 0) and (0, 5, 0). The flags take one whole byte
    // each. The script's report "3:3 2:5 3:True 4" reads back as three numbers ending in 3, two
    // vectors with the 5 in the last, three flags ending in true, and four bytes.
    writer.Serialize(three);
    for (int32_t value : {1, 2, 3})
        arrays.Write(value);
    writer.Serialize(two);
    for (float value : {0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f})
        arrays.Write(value);
    writer.Serialize(three);
    for (uint8_t value : {0, 0, 1})
        arrays.Write(value);
    writer.Serialize(four);
    arrays.WriteBytes("abcd", 4);
    ASSERT_TRUE(Invoke(script, "Arrays", arrays));
    EXPECT_EQ(CaseText("LastCall"), "3:3 2:5 3:True 4");

    RakNet::BitStream later;
    // The packer is a temporary, but what it wrote stays in the stream it was given.
    BitstreamPacker(later, false).Serialize(three);
    ASSERT_TRUE(Invoke(script, "Later", later));
    EXPECT_EQ(CaseText("LastCall"), "started 3") << "the enumerator runs as a coroutine";
    DestroyObjectImmediate(&receiver, true);
}

TEST(NetworkScripting, MismatchedOrShortParametersAndThrowingMethodsFail)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    ScriptsAddedScope scripts;
    GameObject& receiver = MadeByScript("MakeReceiver");
    MonoBehaviour& script = ScriptOf(receiver);
    const std::string className = script.GetScriptClassName();
    LogCapture log;

    RakNet::BitStream all = AllKindsParameters();
    // With the flag in one bit and the number in 32, the float covers bits 33 to 64, counted from
    // 0. Five bytes hold 40 bits, so the data stops partway through it.
    RakNet::BitStream shortened(all.GetData(), 5); // ends inside the float
    EXPECT_FALSE(Invoke(script, "AllKinds", shortened));
    RakNet::BitStream anything = AllKindsParameters();
    EXPECT_FALSE(Invoke(script, "Names", anything)) << "string arrays have no raw form";
    RakNet::BitStream hugeArray;
    // A count of 2^30 four-byte elements comes to 2^32 bytes, which wraps to 0 in 32 bits. The
    // value therefore also catches a length check that multiplies in that width.
    int32_t huge = 1 << 30;
    BitstreamPacker(hugeArray, false).Serialize(huge);
    EXPECT_FALSE(Invoke(script, "Arrays", hugeArray)) << "a count past the packet";
    // The script recorded no call, so a refusal happens before the method runs and not partway
    // through it.
    EXPECT_EQ(CaseText("LastCall"), "");
    for (const char* method : {"AllKinds", "Names", "Arrays"})
        EXPECT_EQ(log.Count("Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '" +
                            std::string(method) + "' of '" + className + "'."),
                  1)
            << method;

    RakNet::BitStream one;
    int32_t value = 1;
    BitstreamPacker(one, false).Serialize(value);
    // Here the parameters fit and the method does run. The exception turns the result to false,
    // and the 1 in the logged text is the value that was sent.
    EXPECT_FALSE(Invoke(script, "Throws", one));
    EXPECT_EQ(log.CountContaining("refused 1"), 1) << "the exception is logged";
    DestroyObjectImmediate(&receiver, true);
}

TEST(NetworkScripting, AScriptSerialisesItsStateThroughTheBitStream)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    ScriptsAddedScope scripts;
    GameObject& sender = MadeByScript("MakeStateScript");
    GameObject& receiver = MadeByScript("MakeStateScript");
    NetworkView& sent = AddView(sender, NetworkViewID::Allocated(3));
    NetworkView& received = AddView(receiver, NetworkViewID::Allocated(3));
    CaseText("ChangeState", &receiver); // the receiver starts elsewhere: its values must come from the stream
    // Carries one state from sender to receiver: packs it against the previous state, steps over
    // the header, reads the view ID and unpacks the rest. It returns whether Pack reported a
    // change, along with the packed state, which serves as the baseline for the next call.
    auto deliver = [&](uint8_t number, const PackedState& previous) {
        RakNet::BitStream stream;
        PackedState state;
        const bool changed = sent.Pack(stream, &state, previous.data(), int(previous.size()), number);
        // These 80 bits come before the view ID. They and the ID must be consumed here, because
        // Unpack takes the ID through the message info and starts at the state itself.
        stream.IgnoreBits(8 + 64 + 8);
        NetworkViewID id;
        EXPECT_TRUE(id.Read(stream));
        NetworkMessageInfo info;
        info.viewID = id;
        received.Unpack(stream, info, number);
        return std::make_pair(changed, state);
    };
    // The first state has no baseline, so an empty one is passed.
    const auto initial = deliver(kNetworkInitialState, {});
    EXPECT_TRUE(initial.first);
    CaseText("ChangeState", &sender);
    // The sender was changed after its initial state, and that state is now the baseline. The
    // receiver is checked only after this second delivery, so its values have to come from both
    // steps working together.
    const auto update = deliver(kNetworkStateUpdate, initial.second);
    EXPECT_TRUE(update.first);
    EXPECT_EQ(CaseText("CheckReceivedState", &receiver), "");
    DestroyObjectImmediate(&sender, true);
    DestroyObjectImmediate(&receiver, true);
}

TEST(NetworkScripting, ANetworkInstantiationTellsTheCopysScripts)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    ScriptsAddedScope scripts;
    auto* manager = static_cast<NetworkManager*>(CreateObjectOfClass(kClassNetworkManager, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInSlot(kNetworkManagerSlot, manager);
    GameObject& prefab = MadeByScript("MakeReceiver");
    NetworkAssetGUID guid;
    guid.data[0] = 0xFEEDu;
    manager->SetAssetToPrefab({{guid, PPtr<GameObject>(&prefab)}});
    // Builds an instantiation packet for an asset with the given number of view IDs, numbered
    // upwards from 60. Zero IDs fit this prefab, so a single one is already a mismatch.
    auto parameters = [&](const NetworkAssetGUID& asset, int32_t ids) {
        std::vector<NetworkViewID> viewIDs;
        for (int32_t i = 0; i < ids; ++i)
            viewIDs.push_back(NetworkViewID::Allocated(uint32_t(60 + i)));
        RakNet::BitStream stream;
        WriteNetworkInstantiation(stream, 0, asset, 255, Vector3f(4, 0, 0), Quaternionf::identity, viewIDs);
        return stream;
    };
    LogCapture log;
    RakNet::BitStream good = parameters(guid, 0);
    GameObject* copy = manager->Instantiate(good, RakNet::kUnassignedSystemAddress, 3000);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransformComponent()->GetPosition(), Vector3f(4, 0, 0));
    // Only one instantiation has happened by now, so the count must be read before the second copy
    // is made.
    EXPECT_EQ(IntCase("Instantiations"), 1) << "the copy's script, not the prefab's";
    RakNet::BitStream extra = parameters(guid, 1);
    GameObject* second = manager->Instantiate(extra, RakNet::kUnassignedSystemAddress, 3000);
    EXPECT_NE(second, nullptr) << "the copy remains";
    EXPECT_TRUE(log.Contains("Network.Instantiate received non-matching number of view id's as contained in prefab"));
    // No prefab was registered under this GUID, so the lookup fails: the result is null and the
    // reason is logged.
    NetworkAssetGUID unknown;
    RakNet::BitStream missing = parameters(unknown, 0);
    EXPECT_EQ(manager->Instantiate(missing, RakNet::kUnassignedSystemAddress, 3000), nullptr);
    EXPECT_TRUE(log.Contains("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project"));
    // The null test is needed because the check on the second copy does not stop the test when it
    // fails.
    for (GameObject* made : {copy, second, &prefab})
        if (made != nullptr)
            DestroyObjectImmediate(made, true);
    SetManagerInSlot(kNetworkManagerSlot, nullptr);
    DestroyObject(manager);
}

// The scripts' own peer: nothing without a network manager; with one, a server started and closed
// again, refused ports and counts; and a client of a server in this process taken through the
// handshake, then closed, which the server sees as the player leaving.
TEST(NetworkScripting, AScriptsPeerServesConnectsAndCloses)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    ScriptsAddedScope scripts;
    // The case that expects no manager needs the slot to be empty, whatever it held before.
    SetManagerInSlot(kNetworkManagerSlot, nullptr);
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.Networking", "NetworkPeerCases", "WithoutAManagerNothingStarts"), "");

    auto* client = static_cast<NetworkManager*>(CreateObjectOfClass(kClassNetworkManager, 0, kMemBaseObject, kCreateObjectDefault));
    auto* server = static_cast<NetworkManager*>(CreateObjectOfClass(kClassNetworkManager, 0, kMemBaseObject, kCreateObjectDefault));
    // Script calls act on the manager in the slot, so the client has to be there whenever a
    // managed case runs.
    SetManagerInSlot(kNetworkManagerSlot, client);
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.Networking", "NetworkPeerCases", "AServerStartsAndCloses"), "");

    ASSERT_TRUE(server->InitializeServer(2, 0));
    ScriptingClassPtr cases = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Networking", "NetworkPeerCases");
    // A negative argument stands for no argument and selects the case without parameters. The
    // result is -100 when the call returns nothing.
    auto intCase = [&](const char* name, int argument) {
        ScriptingInvocation invocation(FindScriptingMethod(cases, name, argument < 0 ? 0 : 1));
        if (argument >= 0)
            invocation.arguments.AddInt(argument);
        ScriptingObjectPtr boxed = invocation.Invoke();
        return boxed != nullptr ? *static_cast<int32_t*>(GetScriptingObjectUnboxedData(boxed)) : -100;
    };
    // Each manager steps with itself in the slot, as the only manager of its player would.
    auto stepUntil = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool reached = false;
        while (!reached && std::chrono::steady_clock::now() < end)
        {
            for (NetworkManager* manager : {server, client})
            {
                SetManagerInSlot(kNetworkManagerSlot, manager);
                manager->NetworkUpdate();
            }
            // The condition may call managed cases, and these have to reach the client, not
            // whichever manager was stepped last.
            SetManagerInSlot(kNetworkManagerSlot, client);
            reached = done();
            RakNet::RakSleep(1);
        }
        return reached;
    };
    // The port is read from the running server, not fixed in the test. A result of 0 says only
    // that the request was sent; the connection is complete after the stepping that follows.
    EXPECT_EQ(intCase("Connect", server->GetOwnPort()), 0) << "the request went out";
    EXPECT_TRUE(stepUntil([&] { return intCase("PeerType", -1) == kNetworkClient; })) << "a client once the server has set it up";
    EXPECT_EQ(server->GetPlayerCount(), 1);
    intCase("Disconnect", -1);
    // The client's own side is closed at once, without a step. The server learns of it only
    // through its updates, hence the second wait.
    EXPECT_EQ(intCase("PeerType", -1), kNetworkDisconnected);
    EXPECT_TRUE(stepUntil([&] { return server->GetPlayerCount() == 0; })) << "the server saw the player leave";

    // Both managers are still alive when the slot is cleared, so it never refers to a destroyed
    // one.
    SetManagerInSlot(kNetworkManagerSlot, nullptr);
    DestroyObject(server);
    DestroyObject(client);
}
