#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>
#include "Platform/GIKit/AlbedoWorkspace.h"

namespace Enlighten
{
// What a change to a system asks the solver to redo.
enum SystemChangeFlags : uint32_t
{
    kSystemLightingChanged = 1u << 0,
    kSystemEnvironmentChanged = 1u << 1,
    kSystemAlbedoChanged = 1u << 2,
};

// A radiosity system as the update worker holds it.
class BaseSystem
{
public:
    explicit BaseSystem(const Geo::GeoGuid& guid) : m_Guid(guid) {}
    virtual ~BaseSystem();
    const Geo::GeoGuid& GetGuid() const { return m_Guid; }
    // Stores the environment; a different one marks the system's environment changed.
    void SetEnvironmentGuid(const Geo::GeoGuid& environment);
    const Geo::GeoGuid& GetEnvironmentGuid() const { return m_Environment; }
    uint32_t GetChangeFlags() const { return m_ChangeFlags; }
    void ClearChangeFlags() { m_ChangeFlags = 0; }
    void MarkLightingChanged() { MarkChanged(kSystemLightingChanged); }

protected:
    void MarkChanged(uint32_t flags) { m_ChangeFlags |= flags; }

private:
    Geo::GeoGuid m_Guid;
    Geo::GeoGuid m_Environment;
    uint32_t m_ChangeFlags = 0;
};

class BaseProbeSet
{
public:
    explicit BaseProbeSet(const Geo::GeoGuid& guid) : m_Guid(guid) {}
    virtual ~BaseProbeSet();
    const Geo::GeoGuid& GetGuid() const { return m_Guid; }
    void SetEnvironmentGuid(const Geo::GeoGuid& environment) { m_Environment = environment; }
    const Geo::GeoGuid& GetEnvironmentGuid() const { return m_Environment; }

private:
    Geo::GeoGuid m_Guid;
    Geo::GeoGuid m_Environment;
};

class BaseWorker;

// A change for the update worker to apply on its own thread, in the order changes were queued.
class Command
{
public:
    virtual ~Command();
    virtual void Execute(BaseWorker& worker) const = 0;
    virtual std::unique_ptr<Command> Clone() const = 0;
};

// The update worker: the systems and probe sets by GUID and a queue of commands, run either on a
// thread of its own (commands wait in the queue until it wakes) or on the caller's (commands run
// at once).
class BaseWorker
{
public:
    explicit BaseWorker(bool ownThread);
    virtual ~BaseWorker();
    BaseWorker(const BaseWorker&) = delete;
    BaseWorker& operator=(const BaseWorker&) = delete;

    bool RunsOnOwnThread() const { return m_OwnThread; }
    // A copy goes into the queue and the worker wakes; without a thread of its own it runs now.
    void EnqueueCommand(const Command& command);
    // Blocks until every command queued so far has run (at once without a thread).
    void Flush();

    // Owned by the worker from here on; a GUID already held is replaced. Safe beside the worker's
    // thread: the targets change only between two commands.
    void AddSystem(std::unique_ptr<BaseSystem> system);
    void RemoveSystem(const Geo::GeoGuid& guid);
    void AddProbeSet(std::unique_ptr<BaseProbeSet> probeSet);
    void RemoveProbeSet(const Geo::GeoGuid& guid);
    // Null when the GUID is not held. Commands find their targets here; other callers look only
    // after a Flush, while no command runs.
    template<class Target>
    Target* Find(const Geo::GeoGuid& guid);

protected:
    // In GUID order; for the worker's own commands.
    const std::map<Geo::GeoGuid, std::unique_ptr<BaseSystem>>& GetSystems() const { return m_Systems; }
    const std::map<Geo::GeoGuid, std::unique_ptr<BaseProbeSet>>& GetProbeSets() const { return m_ProbeSets; }

private:
    void ThreadLoop();

    bool m_OwnThread;
    std::map<Geo::GeoGuid, std::unique_ptr<BaseSystem>> m_Systems;
    std::map<Geo::GeoGuid, std::unique_ptr<BaseProbeSet>> m_ProbeSets;
    std::mutex m_TargetsLock; // held while a command runs and while targets are added or removed
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Drained;
    std::vector<std::unique_ptr<Command>> m_Queue;
    uint64_t m_Queued = 0;
    uint64_t m_Executed = 0;
    bool m_Quit = false;
    std::thread m_Thread;
};

// Systems (and their kinds) among the systems, probe sets among the probe sets; a target of
// another kind than asked counts as absent.
template<class Target>
Target* BaseWorker::Find(const Geo::GeoGuid& guid)
{
    if constexpr (std::is_base_of_v<BaseSystem, Target>)
    {
        auto found = m_Systems.find(guid);
        return found != m_Systems.end() ? dynamic_cast<Target*>(found->second.get()) : nullptr;
    }
    else
    {
        static_assert(std::is_base_of_v<BaseProbeSet, Target>, "commands target systems or probe sets");
        auto found = m_ProbeSets.find(guid);
        return found != m_ProbeSets.end() ? dynamic_cast<Target*>(found->second.get()) : nullptr;
    }
}

// Calls a member setter of the system or probe set with the GUID (nothing when it is not held).
template<class Target, class Parameter>
class SetParameterCommand final : public Command
{
public:
    using Setter = void (Target::*)(const Parameter&);
    SetParameterCommand(const Geo::GeoGuid& target, Setter setter, const Parameter& value) : m_Target(target), m_Setter(setter), m_Value(value) {}
    void Execute(BaseWorker& worker) const override
    {
        if (Target* target = worker.Find<Target>(m_Target))
            (target->*m_Setter)(m_Value);
    }
    std::unique_ptr<Command> Clone() const override { return std::make_unique<SetParameterCommand>(*this); }

private:
    Geo::GeoGuid m_Target;
    Setter m_Setter;
    Parameter m_Value;
};

// Calls a member operation of the worker itself with the parameter.
template<class Parameter, class Worker>
class WorkerFunctionParameterCommand final : public Command
{
public:
    using Function = void (Worker::*)(const Parameter&);
    WorkerFunctionParameterCommand(Function function, const Parameter& value) : m_Function(function), m_Value(value) {}
    void Execute(BaseWorker& worker) const override { (static_cast<Worker&>(worker).*m_Function)(m_Value); }
    std::unique_ptr<Command> Clone() const override { return std::make_unique<WorkerFunctionParameterCommand>(*this); }

private:
    Function m_Function;
    Parameter m_Value;
};
} // namespace Enlighten
