/*
 * Surrounds each Director test with a time manager of its own and offers a player whose stage the
 * test can choose. Nodes and players write to one shared log, gCalls, which SetUp empties before
 * the test body runs.
 */
#pragma once
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

inline std::vector<std::string> gCalls; // what the recording nodes and players were told

// A concrete player that can be told its stage and records shape changes.
class RecordingPlayer : public DirectorPlayer
{
public:
    RecordingPlayer(MemoryLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode) {}
    void OnGraphTopologyChanged(FrameData& frameData, Playable*, int32_t outputIndex) override
    {
        gCalls.push_back("topology " + std::to_string(outputIndex) + " flags " + std::to_string(frameData.flags));
    }
    void ApplyUpdateStage() override
    {
        // Without a play state there is nothing to set; the field keeps its value for the next
        // call.
        if (m_PlayState != nullptr)
            m_PlayState->SetStage(stage);
    }
    uint32_t stage = 2;
};

inline RecordingPlayer* MakePlayer()
{
    // Lives on the heap and is registered under an instance ID; the tests end it with
    // DestroyObject.
    RecordingPlayer* player = ORLEN_NEW(RecordingPlayer, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(player);
    return player;
}

// Each test gets a fresh manager and a time manager of its own.
class DirectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        m_Time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_PreviousTime = GetManagerFromSlot(kTimeManagerSlot);
        SetManagerInSlot(kTimeManagerSlot, m_Time);
    }
    void TearDown() override
    {
        // The order matters: the director manager goes while the test's time manager is still in
        // its slot, and the slot is given back before m_Time is destroyed, so it never points to a
        // dead object.
        DestroyDirectorManager();
        SetManagerInSlot(kTimeManagerSlot, m_PreviousTime);
        DestroyObject(m_Time);
    }

    TimeManager* m_Time = nullptr;
    GameManager* m_PreviousTime = nullptr;
};
