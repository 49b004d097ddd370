/*
 * Installs the managers for each test, makes its probes and objects, and turns calls and clean-ups
 * into counters and log entries. Schedule passes a probe as user data, and RecordCall and
 * RecordCleanup cast it back to reach the log. MakeProbe and MakeObject note what they create so
 * that TearDown can get rid of it.
 */
#include "Runtime/Core/ObjectModel/DelayedCalls/Tests/DelayedCallTestFixture.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

void DelayedCallTest::SetUp()
{
    ASSERT_TRUE(m_Managers.Install());
    m_Time = m_Managers.time;
    m_Calls = m_Managers.calls;
    m_Owner = &MakeObject();
}

void DelayedCallTest::TearDown()
{
    // Destroying the manager clears its queue; the probes must outlive that.
    m_Managers.Remove();
    // IDs are kept instead of pointers because a test may already have destroyed an object: its
    // pointer would dangle, while its ID just finds nothing.
    for (int instanceID : m_Objects)
        DestroyObject(FindInstanceIDInMap(instanceID));
    for (Probe* probe : m_Probes)
        delete probe;
}

void DelayedCallTest::RecordCall(Object* object, void* userData)
{
    Probe& probe = *static_cast<Probe*>(userData);
    ++probe.calls;
    probe.test->m_Log.push_back(probe.name);
    // The action runs last, so it sees its own call counted, and anything it triggers is logged
    // after it.
    if (probe.action != nullptr)
        probe.action(probe, object);
}

void DelayedCallTest::RecordOtherCall(Object* object, void* userData)
{
    RecordCall(object, userData);
}

void DelayedCallTest::RecordCleanup(void* userData)
{
    Probe& probe = *static_cast<Probe*>(userData);
    ++probe.cleanups;
    probe.test->m_Log.push_back("~" + probe.name);
}

DelayedCallTest::Probe& DelayedCallTest::MakeProbe(const std::string& name)
{
    // Allocated one by one, since queued calls hold the probe's address while m_Probes grows.
    Probe* probe = new Probe;
    probe->test = this;
    probe->name = name;
    m_Probes.push_back(probe);
    return *probe;
}

Object& DelayedCallTest::MakeObject()
{
    Object* object = CreateObjectOfClass(18, 0, kMemBaseObject, kCreateObjectDefault);
    m_Objects.push_back(object->GetInstanceID());
    return *object;
}

void DelayedCallTest::Schedule(Probe& probe, int mode, float delay, float repeatRate, Object* owner)
{
    Object* object = owner != nullptr ? owner : m_Owner;
    m_Calls->Schedule(&RecordCall, object->GetInstanceID(), &probe, &RecordCleanup, mode, delay, repeatRate);
}

void DelayedCallTest::SetTimes(double fixedTime, double frameTime, bool insideFixedStep)
{
    m_Time->SetFixedTime(fixedTime);
    m_Time->SetFrameTime(frameTime);
    m_Time->SetInsideFixedStep(insideFixedStep);
}
