#pragma once
#include <atomic>
#include <string>
#include "Runtime/GfxDevice/Core/GpuProgram.h"

// A program of the OpenGL ES devices' kind (type 6) that counts itself: how many were made, how many
// live, and how many were destroyed anywhere but on the real device's thread (IsRealGfxDeviceThread).
// A text with "bad" in it makes a failed program; the text is kept. Install Create as the GLSL program
// factory.
class CountedGpuProgram : public GpuProgram
{
public:
    explicit CountedGpuProgram(const std::string& text);
    ~CountedGpuProgram() override;
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    const std::string& Source() const { return m_Source; }

    static GpuProgram* Create(const std::string& source, CreateGpuProgramOutput& output);
    // Made and destroyed-elsewhere start again from 0; the live count goes on.
    static void ResetCounts();
    static int Made() { return s_Made.load(); }
    static int Alive() { return s_Alive.load(); }
    static int DestroyedOffTheDeviceThread() { return s_DestroyedOffTheDeviceThread.load(); }

private:
    std::string m_Source;
    static inline std::atomic<int> s_Made{0};
    static inline std::atomic<int> s_Alive{0};
    static inline std::atomic<int> s_DestroyedOffTheDeviceThread{0};
};
