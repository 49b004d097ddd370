#pragma once
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Animation/Director/Playable.h"

// A node that writes the calls it gets into a shared list: "prepare <name>", "process <name>
// <output index>", "time <name> <whole seconds>".
class RecordingPlayable : public Playable
{
public:
    RecordingPlayable(std::string name, std::vector<std::string>* calls) : m_Name(std::move(name)), m_Calls(calls) {}

    void PrepareFrame(const FrameData&) override { m_Calls->push_back("prepare " + m_Name); }
    void ProcessFrame(DirectorPlayer*, const FrameData&, Playable*, int32_t outputIndex) override
    {
        m_Calls->push_back("process " + m_Name + " " + std::to_string(outputIndex));
    }
    void SetTime(double time) override
    {
        m_Calls->push_back("time " + m_Name + " " + std::to_string(int(time)));
        Playable::SetTime(time);
    }

private:
    std::string m_Name;
    std::vector<std::string>* m_Calls;
};
