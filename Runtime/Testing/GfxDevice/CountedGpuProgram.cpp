/*
 * Keeps the counters in step with program lifetimes: construction raises made and alive,
 * destruction lowers alive and notes a wrong thread.
 */
#include "Runtime/Testing/GfxDevice/CountedGpuProgram.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"

CountedGpuProgram::CountedGpuProgram(const std::string& text) : m_Source(text)
{
    m_ProgramType = 6;
    m_Failed = text.find("bad") != std::string::npos;
    ++s_Made;
    ++s_Alive;
}

CountedGpuProgram::~CountedGpuProgram()
{
    --s_Alive;
    if (!IsRealGfxDeviceThread())
        ++s_DestroyedOffTheDeviceThread;
}

GpuProgram* CountedGpuProgram::Create(const std::string& source, CreateGpuProgramOutput&) { return new CountedGpuProgram(source); }

void CountedGpuProgram::ResetCounts()
{
    // s_Alive is left alone because programs still living will lower it later.
    s_Made = 0;
    s_DestroyedOffTheDeviceThread = 0;
}
