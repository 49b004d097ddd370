/*
 * Drives players, their play states and the manager together and checks the outcome in the
 * manager's lists and in gCalls. Play binds a root and registers a state, the Advance calls move
 * time, and RunStage prepares and processes the nodes of one stage. Because gCalls only grows by
 * itself, a test clears it before the step whose calls it wants to compare.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/Tests/DirectorTestFixture.h"
#include "Runtime/Animation/Director/Tests/RecordingPlayable.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

TEST_F(DirectorTest, PlayBindsTheRootRegistersAndRunsTheStage)
{
    RecordingPlayable root("root", &gCalls), child("child", &gCalls);
    // The first argument becomes an input of the second, so child hangs below root and is prepared
    // after it.
    ASSERT_TRUE(Playable::Connect(&child, &root, -1, -1));
    RecordingPlayer* player = MakePlayer();
    player->Play(&root, nullptr);
    EXPECT_TRUE(GetPlayerLoopHooks()[kDirectorStage2Hook] != nullptr) << "making the manager set the hooks";
    EXPECT_EQ(root.GetOutputs()[0].node, kPlayerMarker);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"prepare root", "prepare child"})) << "binding prepares once";

    DirectorManager& manager = GetDirectorManager();
    ASSERT_EQ(manager.GetFrameTimeStates().size(), 1u);
    EXPECT_EQ(manager.GetWorkerJobs(2).size(), 1u) << "native nodes allow worker preparation";
    ASSERT_EQ(manager.GetStageCallbacks(2).size(), 1u);
    EXPECT_EQ(manager.GetStageCallbacks(2)[0].jobs.size(), 1u);

    gCalls.clear();
    manager.RunStage(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"prepare root", "prepare child", "process root 0", "process child 0"}));

    // A second Play destroys the first state; the next stage removes and frees it.
    DirectorPlayState* first = player->GetPlayState();
    player->Play(&root, nullptr);
    // The first state is not freed before a stage runs, so the new one cannot have got the same
    // address and the two pointers can be compared.
    EXPECT_NE(player->GetPlayState(), first);
    // The player's states belong to stage 2, yet running stage 3 clears the old one: the clean-up
    // is not tied to a state's own stage.
    manager.RunStage(3);
    ASSERT_EQ(manager.GetFrameTimeStates().size(), 1u);
    EXPECT_EQ(manager.GetFrameTimeStates()[0], player->GetPlayState());
    EXPECT_EQ(manager.GetWorkerJobs(2).size(), 1u);
    EXPECT_EQ(manager.GetStageCallbacks(2)[0].jobs.size(), 1u);

    DestroyObject(player);
    manager.RunStage(2);
    EXPECT_TRUE(manager.GetFrameTimeStates().empty());
    EXPECT_TRUE(manager.GetWorkerJobs(2).empty());
}

TEST_F(DirectorTest, BindingProblemsAreReportedAndPlayingGoesOn)
{
    LogCapture capture;
    Playable root, other;
    // Here root is the input of other, so its output 0 is taken before Play wants to put the
    // player's marker there.
    ASSERT_TRUE(Playable::Connect(&root, &other, -1, -1));
    RecordingPlayer* player = MakePlayer();
    player->Play(&root, nullptr);
    EXPECT_TRUE(capture.Contains(
        "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it first"));
    EXPECT_EQ(GetDirectorManager().GetFrameTimeStates().size(), 1u) << "bound and registered all the same";
    EXPECT_EQ(GetDirectorManager().GetWorkerJobs(2).size(), 1u);

    player->Play(nullptr, nullptr);
    EXPECT_TRUE(capture.Contains("The playable you are trying to bind is null."));
    // The test creates this state by hand and so frees it itself below; the failed bind leaves its
    // player list empty.
    DirectorPlayState* unbound = DirectorPlayState::Create();
    unbound->Bind(&root, nullptr, -1, nullptr);
    EXPECT_TRUE(capture.Contains("The player you are trying to bind is null."));
    EXPECT_TRUE(unbound->players.empty());
    DirectorPlayState::Free(unbound);
    DestroyObject(player);
}

TEST_F(DirectorTest, ATopologyChangeIsToldOnce)
{
    RecordingPlayable root("root", &gCalls), child("child", &gCalls), late("late", &gCalls);
    ASSERT_TRUE(Playable::Connect(&child, &root, -1, -1));
    RecordingPlayer* player = MakePlayer();
    player->Play(&root, nullptr);
    DirectorManager& manager = GetDirectorManager();
    // This run comes before the change and its calls are cleared, so the message counted below can
    // only stem from connecting late.
    manager.RunStage(2);
    gCalls.clear();
    ASSERT_TRUE(Playable::Connect(&late, &root, -1, -1));
    manager.RunStage(2);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "topology 0 flags 1"), 1) << testing::PrintToString(gCalls);
    gCalls.clear();
    player->GetPlayState()->Advance(0.1f); // clears the flags, as each frame does
    manager.RunStage(2);
    // rfind with position 0 matches only at the start of the text, so this counts the entries that
    // begin with "topology". The graph still has its new shape, but a shape already told is not
    // told again.
    EXPECT_EQ(std::count_if(gCalls.begin(), gCalls.end(), [](const std::string& c) { return c.rfind("topology", 0) == 0; }), 0);
    DestroyObject(player);
}

TEST_F(DirectorTest, StageZeroStatesRunOnTheFixedStep)
{
    m_Time->SetFixedDeltaTime(0.02f);
    Playable fixedRoot, frameRoot;
    RecordingPlayer* fixed = MakePlayer();
    // Set before Play, because ApplyUpdateStage copies the field into the state only when it is
    // called; a later write to the field alone would leave the state in its old stage.
    fixed->stage = 0;
    fixed->Play(&fixedRoot, nullptr);
    RecordingPlayer* perFrame = MakePlayer();
    perFrame->Play(&frameRoot, nullptr);
    DirectorManager& manager = GetDirectorManager();
    ASSERT_EQ(manager.GetFixedTimeStates().size(), 1u);
    ASSERT_EQ(manager.GetFrameTimeStates().size(), 1u);
    EXPECT_EQ(manager.GetWorkerJobs(0).size(), 1u);

    manager.AdvanceFixedStates();
    manager.AdvanceFixedStates();
    // Two steps of 0.02 give 0.04 and two updates, while the per-frame state has not moved.
    EXPECT_NEAR(fixed->GetTime(), 0.04, 1e-6);
    EXPECT_EQ(fixed->GetPlayState()->GetFrameData().updateCounter, 2);
    EXPECT_EQ(perFrame->GetTime(), 0.0);

    manager.AdvanceFrameStates();
    EXPECT_EQ(perFrame->GetPlayState()->GetFrameData().updateCounter, 1);
    EXPECT_NEAR(fixed->GetTime(), 0.04, 1e-6) << "the fixed-step state waits for its step";

    // Manual time: never registered, never advanced.
    perFrame->GetPlayState()->SetTimeUpdateMode(DirectorPlayState::kManualTimeUpdate);
    // Changing the mode unregisters the state at once, without a stage in between.
    EXPECT_TRUE(manager.GetFrameTimeStates().empty());
    perFrame->SetTime(5.0);
    EXPECT_EQ(perFrame->GetTime(), 5.0);
    DestroyObject(fixed);
    DestroyObject(perFrame);
}

TEST_F(DirectorTest, AStoredPlayerIsItsBehaviourFields)
{
    RecordingPlayer* player = MakePlayer();
    // RecordingPlayer adds no class ID of its own, so the player reports and stores itself as a
    // DirectorPlayer.
    EXPECT_EQ(player->GetClassIDVirtual(), 320);
    const std::vector<std::string> tree = DescribeObjectTree(*player);
    ASSERT_FALSE(tree.empty());
    EXPECT_NE(tree[0].find("Base DirectorPlayer"), std::string::npos) << tree[0];
    EXPECT_NE(tree.back().find("m_Enabled UInt8"), std::string::npos) << "the behaviour's flag is the last field: " << tree.back();

    player->SetEnabled(false);
    const std::vector<uint8_t> bytes = WriteObjectStream(*player);
    EXPECT_EQ(bytes.size() % 4, 0u) << "aligned after the flag";
    RecordingPlayer* copy = MakePlayer();
    // The flag takes one byte and padding follows it, so the read must pass the padding too to
    // return the full size.
    EXPECT_EQ(ReadObjectStream<LinearRead>(*copy, bytes), bytes.size());
    EXPECT_FALSE(copy->GetEnabled());
    DestroyObject(copy);
    DestroyObject(player);
}

// Its own time manager on a moved clock, in place of the fixture's.
TEST(DirectorClocks, EachModeAdvancesByItsDelta)
{
    SteppedTimeManager time;
    time.Get().SetTimeScale(0.5f);
    time.Frame(0.1); // scaled delta 0.05, unscaled 0.1
    struct Case { uint32_t mode; double expected; };
    std::vector<Playable*> roots;
    std::vector<RecordingPlayer*> players;
    // Modes 0 and 1 follow the scaled delta, 0.1 * 0.5 = 0.05, mode 2 takes the unscaled 0.1, and
    // under 7 the time stays at 0.
    const Case cases[] = {{0, 0.05}, {1, 0.05}, {2, 0.1}, {7, 0.0}};
    for (const Case& c : cases)
    {
        roots.push_back(new Playable());
        players.push_back(MakePlayer());
        players.back()->Play(roots.back(), nullptr);
        players.back()->GetPlayState()->SetTimeUpdateMode(c.mode);
    }
    GetDirectorManager().AdvanceFrameStates();
    for (size_t i = 0; i < players.size(); ++i)
    {
        EXPECT_NEAR(players[i]->GetTime(), cases[i].expected, 1e-6) << "mode " << cases[i].mode;
        // The scale is 0.5 in each state's frame data, even where the time did not follow it.
        EXPECT_EQ(players[i]->GetPlayState()->GetFrameData().timeScale, 0.5f);
    }
    for (RecordingPlayer* player : players)
        DestroyObject(player);
    // There is no fixture here to destroy the manager. No stage runs after the players are
    // destroyed, so the roots are kept until the manager is gone too.
    DestroyDirectorManager();
    for (Playable* root : roots)
        delete root;
}
