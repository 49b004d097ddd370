/*
 * Checks which objects survive a collection and what the run reports. A typical test builds a
 * small object graph, notes the instance IDs of the objects expected to go, runs the collector and
 * then looks the IDs up, because a reference to a collected object must not be used. Roots come
 * first, then stored references, hierarchy links and managers; a second fixture installs the
 * scripting fake to cover managed references, notifications and changes made during a run. The
 * last tests cover the size of deletion records and the console text. Exact counts rely on SetUp
 * having collected leftovers.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <regex>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Loading/Tests/UnloadUnusedAssetsTestSupport.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
const char* const kLoadDuringCollectionError =
    "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.";

// One object made on its own, with nothing referring to it, and whether it should outlive the run.
// loadedFromFile becomes Make's persistent argument.
struct RootCase
{
    const char* what;
    int classID;
    bool loadedFromFile;
    uint32_t hideFlags;
    bool survives;
};

TEST_F(UnloadUnusedAssetsTest, RootRulesDecideWhatSurvivesWithoutReferences)
{
    // Rows that differ in one field show what decides. Hide flag 32 saves a texture, while 31 (1 +
    // 2 + 4 + 8 + 16) has every lower bit set and does not. A run-time component without a game
    // object stays, but a behaviour in the same state goes. Being loaded takes away the protection
    // of components, transforms and game objects, though not that of asset bundles.
    const RootCase cases[] = {
        {"run-time texture", 28, false, 0, false},
        {"run-time texture with hide flag 32", 28, false, 32, true},
        {"run-time texture with every other hide flag", 28, false, 31, false},
        {"loaded texture", 28, true, 0, false},
        {"loaded texture with hide flag 32", 28, true, 32, true},
        {"run-time material", 21, false, 0, false},
        {"run-time mesh", 43, false, 0, false},
        {"run-time behaviour without a game object", 114, false, 0, false},
        {"run-time behaviour without a game object, hide flag 32", 114, false, 32, true},
        {"loaded behaviour without a game object", 114, true, 0, false},
        {"run-time component without a game object", 33, false, 0, true},
        {"run-time probe component without a game object", UnloadProbeComponent::kClassID, false, 0, true},
        {"loaded component without a game object", 33, true, 0, false},
        {"run-time asset", UnloadProbeAsset::kClassID, false, 0, false},
        {"run-time asset bundle", 142, false, 0, true},
        {"loaded asset bundle", 142, true, 0, true},
        {"run-time game object", 1, false, 0, true},
        {"run-time transform", 4, false, 0, true},
        {"loaded game object", 1, true, 0, false},
        {"loaded transform", 4, true, 0, false},
        {"run-time manager outside the manager table", 141, false, 0, false},
    };
    std::vector<int> instanceIDs;
    // All rows share one collection, and instanceIDs[i] belongs to cases[i]. Only IDs are kept, as
    // many of these objects are gone afterwards.
    for (const RootCase& rootCase : cases)
        instanceIDs.push_back(Make(rootCase.classID, rootCase.loadedFromFile, rootCase.hideFlags).GetInstanceID());

    Collect();

    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(IsAlive(instanceIDs[i]), cases[i].survives) << cases[i].what;
}

TEST_F(UnloadUnusedAssetsTest, BehavioursOnGameObjectsAreRootsOnlyWhenMadeAtRunTime)
{
    GameObject& runtimeObject = MakeGameObject("Runtime", false);
    Behaviour& runtimeBehaviour = Make<StandIn::MonoBehaviour>();
    // The same class without a game object is collected in the table above; here the attachment to
    // a run-time object is what saves it.
    Attach(runtimeObject, runtimeBehaviour);

    // A loaded game object and behaviour nothing refers to go together.
    GameObject& loadedObject = MakeGameObject("Loaded", true);
    Behaviour& loadedBehaviour = Make<StandIn::MonoBehaviour>(true);
    Attach(loadedObject, loadedBehaviour);
    const int loadedIDs[] = {loadedObject.GetInstanceID(), loadedObject.GetTransformComponent()->GetInstanceID(),
                             loadedBehaviour.GetInstanceID()};

    Collect();

    EXPECT_TRUE(IsAlive(runtimeObject));
    EXPECT_TRUE(IsAlive(runtimeBehaviour));
    for (int instanceID : loadedIDs)
        EXPECT_FALSE(IsAlive(instanceID));
}

// The kept path runs from holder to direct and listed, and from listed to throughAsset. holder is
// a root because it is a run-time component; the other three survive only by being reached from
// it.
TEST_F(UnloadUnusedAssetsTest, StoredReferencesOfReachedObjectsKeepTheirTargets)
{
    UnloadProbeComponent& holder = Make<UnloadProbeComponent>();
    Object& direct = Make(28);
    UnloadProbeAsset& listed = Make<UnloadProbeAsset>(true);
    Object& throughAsset = Make(28, true);
    holder.m_Target = PPtr<Object>(direct.GetInstanceID());
    // Entries for ID 0 and for an unknown ID surround the real one, so the scan has to step over
    // the first and still reach listed.
    holder.m_Targets.push_back(PPtr<Object>(0));
    holder.m_Targets.push_back(PPtr<Object>(listed.GetInstanceID()));
    holder.m_Targets.push_back(PPtr<Object>(-99998)); // names nothing
    listed.m_Reference = PPtr<Object>(throughAsset.GetInstanceID());

    // An unreached chain and an unreached cycle.
    UnloadProbeAsset& unreached = Make<UnloadProbeAsset>();
    Object& behindUnreached = Make(28);
    unreached.m_Reference = PPtr<Object>(behindUnreached.GetInstanceID());
    // Each half of the cycle is referred to, but by nothing that a root reaches. Being referenced
    // is therefore not enough to survive.
    UnloadProbeAsset& cycleA = Make<UnloadProbeAsset>(true);
    UnloadProbeAsset& cycleB = Make<UnloadProbeAsset>(true);
    cycleA.m_Reference = PPtr<Object>(cycleB.GetInstanceID());
    cycleB.m_Reference = PPtr<Object>(cycleA.GetInstanceID());
    const int goneIDs[] = {unreached.GetInstanceID(), behindUnreached.GetInstanceID(), cycleA.GetInstanceID(),
                           cycleB.GetInstanceID()};

    Collect();

    EXPECT_TRUE(IsAlive(holder));
    EXPECT_TRUE(IsAlive(direct));
    EXPECT_TRUE(IsAlive(listed));
    EXPECT_TRUE(IsAlive(throughAsset));
    for (int instanceID : goneIDs)
        EXPECT_FALSE(IsAlive(instanceID));

    // Each reached object was scanned once, with the reference transfer's options and without
    // anything written back.
    EXPECT_EQ(holder.scans.passes, 1);
    EXPECT_EQ(holder.scans.options, 0x2002000u);
    EXPECT_FALSE(holder.scans.writeBack);
    EXPECT_EQ(listed.scans.passes, 1);
    EXPECT_EQ(holder.m_Target.GetInstanceID(), direct.GetInstanceID());
    // The size and the unknown ID are unchanged: scanning neither removes entries nor clears one
    // that names nothing.
    ASSERT_EQ(holder.m_Targets.size(), 3u);
    EXPECT_EQ(holder.m_Targets[1].GetInstanceID(), listed.GetInstanceID());
    EXPECT_EQ(holder.m_Targets[2].GetInstanceID(), -99998);
}

TEST_F(UnloadUnusedAssetsTest, LeafClassesAreMarkedButNeverScanned)
{
    // Class 171 is one of the leaf classes: whatever it refers to is not followed.
    UnloadProbeComponent& holder = Make<UnloadProbeComponent>();
    UnloadLeafProbe& leaf = Make<UnloadLeafProbe>();
    // scanned is the control: it is held in the same way as leaf and has the same kind of
    // reference, so the class explains why one texture stays and the other goes.
    UnloadProbeAsset& scanned = Make<UnloadProbeAsset>();
    Object& behindLeaf = Make(28);
    Object& behindScanned = Make(28);
    holder.m_Targets.push_back(PPtr<Object>(leaf.GetInstanceID()));
    holder.m_Targets.push_back(PPtr<Object>(scanned.GetInstanceID()));
    leaf.m_Reference = PPtr<Object>(behindLeaf.GetInstanceID());
    scanned.m_Reference = PPtr<Object>(behindScanned.GetInstanceID());
    const int behindLeafID = behindLeaf.GetInstanceID();

    Collect();

    EXPECT_TRUE(IsAlive(leaf));
    // leaf is alive, so its record can still be read; zero passes shows that its reference was
    // never visited.
    EXPECT_EQ(leaf.scans.passes, 0);
    EXPECT_FALSE(IsAlive(behindLeafID));
    EXPECT_TRUE(IsAlive(behindScanned));
}

TEST_F(UnloadUnusedAssetsTest, LoadedHierarchiesAreKeptWholeThroughTheirLinks)
{
    // Parent <- Child (with a loaded probe component referencing a texture), all loaded.
    GameObject& parent = MakeGameObject("Parent", true);
    GameObject& child = MakeGameObject("Child", true, &parent);
    UnloadProbeComponent& childProbe = Make<UnloadProbeComponent>(true);
    Attach(child, childProbe);
    Object& texture = Make(28, true);
    childProbe.m_Target = PPtr<Object>(texture.GetInstanceID());

    // A run-time component holds the child game object only.
    UnloadProbeComponent& holder = Make<UnloadProbeComponent>();
    // The parent is found by going up from the child's transform, and the probe and its texture
    // through the child's component list.
    holder.m_Target = PPtr<Object>(child.GetInstanceID());

    // The same shape with nothing referring to it.
    GameObject& lostParent = MakeGameObject("LostParent", true);
    GameObject& lostChild = MakeGameObject("LostChild", true, &lostParent);
    UnloadProbeComponent& lostProbe = Make<UnloadProbeComponent>(true);
    Attach(lostChild, lostProbe);
    const int lostIDs[] = {lostParent.GetInstanceID(), lostParent.GetTransformComponent()->GetInstanceID(),
                           lostChild.GetInstanceID(), lostChild.GetTransformComponent()->GetInstanceID(),
                           lostProbe.GetInstanceID()};

    Collect();

    // The element type is spelled out because the list mixes pointers to different classes, from
    // which no common type would be deduced.
    for (const Object* kept : std::initializer_list<const Object*>{&parent, parent.GetTransformComponent(), &child,
                                                                   child.GetTransformComponent(), &childProbe, &texture})
        EXPECT_TRUE(IsAlive(*kept)) << kept->GetClassName() << " " << kept->GetName();
    for (int instanceID : lostIDs)
        EXPECT_FALSE(IsAlive(instanceID));
}

TEST_F(UnloadUnusedAssetsTest, ManagersInTheTableSurvive)
{
    GameManager* const saved = GetManagerFromSlot(kBuildSettingsSlot);
    GameManager& inSlot = static_cast<GameManager&>(Make(141));
    const int outsideID = Make(141).GetInstanceID();
    // Both managers have the same class and nothing refers to either, so the slot is the only
    // difference between them.
    SetManagerInSlot(kBuildSettingsSlot, &inSlot);
    Collect();
    // Restored before anything is checked, so the table no longer points at inSlot when TearDown
    // destroys it.
    SetManagerInSlot(kBuildSettingsSlot, saved);

    EXPECT_TRUE(IsAlive(inSlot));
    EXPECT_FALSE(IsAlive(outsideID));
}

TEST_F(UnloadUnusedAssetsTest, WithoutScriptingNothingManagedKeepsObjects)
{
    Behaviour& behaviour = Make<StandIn::MonoBehaviour>();
    const int behaviourID = behaviour.GetInstanceID();
    Collect();
    EXPECT_FALSE(IsAlive(behaviourID));
}

class UnloadUnusedAssetsManagedTest : public UnloadUnusedAssetsTest
{
protected:
    void SetUp() override
    {
        UnloadUnusedAssetsTest::SetUp();
        // Installed after the base SetUp so that its own collection leaves no calls in the fake.
        // The base TearDown uninstalls it while this member still exists.
        SetIUnloadScripting(&scripting);
    }
    FakeUnloadScripting scripting;
};

TEST_F(UnloadUnusedAssetsManagedTest, ObjectsReachableOnlyFromManagedStaticsSurvive)
{
    UnloadProbeAsset& asset = Make<UnloadProbeAsset>();
    Object& behindAsset = Make(28);
    asset.m_Reference = PPtr<Object>(behindAsset.GetInstanceID());
    Behaviour& looseBehaviour = Make<StandIn::MonoBehaviour>();
    Object& unreferenced = Make(28);
    const int unreferencedID = unreferenced.GetInstanceID();
    // The trailing 0 names no object and must be passed over.
    scripting.statics = {asset.GetInstanceID(), looseBehaviour.GetInstanceID(), 0};

    Collect();

    EXPECT_TRUE(IsAlive(asset));
    EXPECT_TRUE(IsAlive(behindAsset));
    EXPECT_TRUE(IsAlive(looseBehaviour));
    EXPECT_FALSE(IsAlive(unreferencedID));
    // Reached through a static field, the behaviour's managed instance is followed too.
    EXPECT_EQ(scripting.calls, (std::vector<std::string>{"Begin", "Statics", "Behaviour", "End"}));
    EXPECT_EQ(scripting.filterClassID, 0);
    // A lower bound: the four objects made here were alive when the run began, and others may have
    // been too.
    EXPECT_GE(scripting.capacity, 4u);
}

TEST_F(UnloadUnusedAssetsManagedTest, ManagedInstancesOfReachedBehavioursKeepWhatTheyReference)
{
    GameObject& gameObject = MakeGameObject("Holder", false);
    Behaviour& attached = Make<StandIn::MonoBehaviour>();
    Attach(gameObject, attached);
    Object& heldByInstance = Make(28);
    scripting.behaviourReferences[attached.GetInstanceID()] = {heldByInstance.GetInstanceID()};

    // An unreached behaviour's managed references do not count.
    Behaviour& loose = Make<StandIn::MonoBehaviour>();
    Object& heldByLoose = Make(28);
    // loose would keep heldByLoose if it were asked, so both going shows that a behaviour's
    // references count only once it is reached itself.
    scripting.behaviourReferences[loose.GetInstanceID()] = {heldByLoose.GetInstanceID()};
    const int goneIDs[] = {loose.GetInstanceID(), heldByLoose.GetInstanceID()};

    Collect();

    EXPECT_TRUE(IsAlive(attached));
    EXPECT_TRUE(IsAlive(heldByInstance));
    for (int instanceID : goneIDs)
        EXPECT_FALSE(IsAlive(instanceID));
    EXPECT_EQ(std::count(scripting.calls.begin(), scripting.calls.end(), "Behaviour"), 1);
}

TEST_F(UnloadUnusedAssetsManagedTest, UnloadedBehavioursAreNotifiedBeforeTheyAreDeleted)
{
    GameObject& gameObject = MakeGameObject("Holder", false);
    Behaviour& kept = Make<StandIn::MonoBehaviour>();
    Attach(gameObject, kept);
    std::vector<int> loose;
    for (int i = 0; i < 3; ++i)
        loose.push_back(Make<StandIn::MonoBehaviour>().GetInstanceID());
    const int looseTexture = Make(28).GetInstanceID();

    // Compared inside each notification: an unchanged count means no deletion record has been
    // committed yet.
    const uint64_t recordsBefore = GetCommittedBatchDeleteCount();
    scripting.onNotify = [&](Behaviour& behaviour) {
        // Nothing is deleted yet: every condemned object is still registered.
        EXPECT_EQ(GetCommittedBatchDeleteCount(), recordsBefore);
        EXPECT_TRUE(IsAlive(behaviour));
        EXPECT_TRUE(IsAlive(looseTexture));
    };

    Collect();

    // Sorted because the order of notification is not part of the check. Equality also shows that
    // kept was not notified and that no behaviour was notified twice.
    std::vector<int> notified = scripting.notified;
    std::sort(notified.begin(), notified.end());
    std::sort(loose.begin(), loose.end());
    EXPECT_EQ(notified, loose);
    for (int instanceID : loose)
        EXPECT_FALSE(IsAlive(instanceID));
    EXPECT_TRUE(IsAlive(kept));
}

TEST_F(UnloadUnusedAssetsManagedTest, ABehaviourDestroyedByAnotherNotificationIsNotNotified)
{
    Behaviour& first = Make<StandIn::MonoBehaviour>();
    Behaviour& second = Make<StandIn::MonoBehaviour>();
    const int ids[] = {first.GetInstanceID(), second.GetInstanceID()};
    scripting.onNotify = [&](Behaviour& behaviour) {
        // Works whichever is notified first: if it is ids[0], ids[1] is destroyed there and then,
        // and the reverse. The one left is removed by the run itself.
        const int other = behaviour.GetInstanceID() == ids[0] ? ids[1] : ids[0];
        DestroyObject(FindInstanceIDInMap(other));
    };

    LogCapture capture;
    CollectAndUnloadUnusedAssets();

    EXPECT_EQ(scripting.notified.size(), 1u);
    EXPECT_FALSE(IsAlive(ids[0]));
    EXPECT_FALSE(IsAlive(ids[1]));
}

TEST_F(UnloadUnusedAssetsManagedTest, ALoadDuringTheCollectionIsReportedOnceAndTheRunGoesOn)
{
    const int unreferenced = Make(28).GetInstanceID();
    int loadedMeanwhile = 0;
    // The new texture appears after the run has started, which is what the error reports; nothing
    // refers to it.
    scripting.duringStatics = [&] { loadedMeanwhile = Make(28).GetInstanceID(); };

    {
        LogCapture capture;
        CollectAndUnloadUnusedAssets();
        EXPECT_EQ(capture.Count(kLoadDuringCollectionError), 1);
        // The error is the only log entry; the summary text goes to the console without making
        // one.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    }
    EXPECT_FALSE(IsAlive(unreferenced));
    EXPECT_TRUE(IsAlive(loadedMeanwhile)); // it had no entry in this run

    // Without the hook the next run sees a stable set, and the texture that was spared is now an
    // ordinary unreferenced object.
    scripting.duringStatics = nullptr;
    LogCapture capture;
    CollectAndUnloadUnusedAssets();
    EXPECT_EQ(capture.Count(kLoadDuringCollectionError), 0);
    EXPECT_FALSE(IsAlive(loadedMeanwhile));
}

TEST_F(UnloadUnusedAssetsManagedTest, AnObjectDestroyedDuringTheCollectionIsNotTouchedAgain)
{
    const int destroyedMeanwhile = Make(28).GetInstanceID();
    const int unreferenced = Make(28).GetInstanceID();
    // Removes an object in the middle of the run. The same single error is expected as for a load,
    // and the rest of the collection still has to finish.
    scripting.duringStatics = [&] { DestroyObject(FindInstanceIDInMap(destroyedMeanwhile)); };

    LogCapture capture;
    CollectAndUnloadUnusedAssets();

    EXPECT_EQ(capture.Count(kLoadDuringCollectionError), 1);
    EXPECT_FALSE(IsAlive(destroyedMeanwhile));
    EXPECT_FALSE(IsAlive(unreferenced));
}

namespace
{
struct RecordSlotCounts final : IBatchDeleteRecordObserver
{
    void OnRecordHandedOver(int slotCount) override { records.push_back(slotCount); }
    std::vector<int> records;
};
} // namespace

TEST_F(UnloadUnusedAssetsTest, SixHundredObjectsAreDeletedInRecordsOf256_256And88)
{
    std::vector<int> instanceIDs;
    for (int i = 0; i < 600; ++i)
        instanceIDs.push_back(Make(28).GetInstanceID());
    RecordSlotCounts observer;
    SetIBatchDeleteRecordObserverForTesting(&observer);
    Collect();
    // Uninstalled before the checks, since the observer is a local and must not stay registered
    // after the test.
    SetIBatchDeleteRecordObserverForTesting(nullptr);

    // Two full records of 256 take 512 objects and the last takes the other 88. One stray
    // unreferenced object would make it 89.
    EXPECT_EQ(observer.records, (std::vector<int>{256, 256, 88}));
    for (int instanceID : instanceIDs)
        EXPECT_FALSE(IsAlive(instanceID));
}

TEST_F(UnloadUnusedAssetsTest, ConsoleReportsTheCountAndTheTimes)
{
    for (int i = 0; i < 3; ++i)
        Make(28);
    // Kept by hide flag 32, so the count in the message stays at 3.
    Make(28, false, 32);

    LogCapture capture;
    CollectAndUnloadUnusedAssets();
    const int now = static_cast<int>(GetLiveObjectCount());

    // Each time has exactly six decimals and its own capture group: group 1 is the total and
    // groups 2 to 5 are the phases.
    const std::string number = "([0-9]+\\.[0-9]{6})";
    const std::regex expected(
        Format("\nUnloading 3 unused Assets to reduce memory usage\\. Loaded Objects now: %d\\.\n", now) +
        "Total: " + number + " ms \\(FindLiveObjects: " + number + " ms CreateObjectMapping: " + number +
        " ms MarkObjects: " + number + " ms  DeleteObjects: " + number + " ms\\)\n\n");
    std::smatch match;
    // regex_match has to consume the whole console, so any extra output fails the test.
    ASSERT_TRUE(std::regex_match(capture.Console(), match, expected)) << capture.Console();
    // The four phases are disjoint parts of the whole run.
    double parts = 0.0;
    for (size_t i = 2; i <= 5; ++i)
        parts += std::stod(match[i].str());
    // Rounding to six decimals can shift each value by up to 0.0000005, about 0.0000025 for all
    // five; the margin is well above that.
    EXPECT_LE(parts, std::stod(match[1].str()) + 0.0001);
    EXPECT_TRUE(capture.Entries().empty());

    // match refers into the console text, so it is not used past this point.
    capture.Clear();
    CollectAndUnloadUnusedAssets();
    // rfind with position 0 can only match at the start, so this is a prefix test. The live count
    // still equals now, because the first run left nothing to collect.
    EXPECT_EQ(capture.Console().rfind(Format("\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: %d.\n", now), 0), 0u)
        << capture.Console();
}
} // namespace
