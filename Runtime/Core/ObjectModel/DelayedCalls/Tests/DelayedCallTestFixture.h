#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Testing/ObjectModel/FrameManagersInSlots.h"

// Starts a time manager and a delayed-call manager in their slots (the slots' previous contents
// come back afterwards) and records the calls and clean-ups of probes in order.
class DelayedCallTest : public testing::Test
{
public: // the probes reach the fixture from inside the calls
    // What a scheduled call carries as user data: it appends "<name>" when called and
    // "~<name>" when cleaned up.
    struct Probe
    {
        DelayedCallTest* test;
        std::string name;
        int calls = 0;
        int cleanups = 0;
        // Optional action run inside the call, after recording it.
        void (*action)(Probe& probe, Object* object) = nullptr;
        void* actionData = nullptr;
    };

    void SetUp() override;
    void TearDown() override;

    static void RecordCall(Object* object, void* userData);
    static void RecordOtherCall(Object* object, void* userData);
    static void RecordCleanup(void* userData);

    Probe& MakeProbe(const std::string& name);
    // A live object the calls can belong to; destroyed at tear-down when still alive.
    Object& MakeObject();
    void Schedule(Probe& probe, int mode, float delay, float repeatRate = 0.0f, Object* owner = nullptr);

    void SetTimes(double fixedTime, double frameTime, bool insideFixedStep = false);
    void SetFrame(int frameCount) { m_Time->SetFrameCount(frameCount); }
    void Pass(int passMask) { m_Calls->Update(passMask); }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    Object* m_Owner = nullptr;
    std::vector<std::string> m_Log;

private:
    std::vector<Probe*> m_Probes;
    std::vector<int> m_Objects;
    FrameManagersInSlots m_Managers;
};
