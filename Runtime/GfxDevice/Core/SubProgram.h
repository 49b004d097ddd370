#pragma once

class GfxDevice;
class GpuProgram;

// What a device destroys of one compiled variant of a shader (the shaders' own sub-program derives
// from it): the GPU program the device made for it, then the record. GfxDevice::DestroySubProgram
// runs where the real device runs, so the program goes in the context that made it and in the
// order of the device's operations: a device client sends the record to its worker.
class SubProgram
{
public:
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Null until the device made one, and again once the device destroyed it.
    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }

protected:
    SubProgram() = default;
    explicit SubProgram(GpuProgram* program) : m_GpuProgram(program) {}
    virtual ~SubProgram() = default;
    // Frees the record as its owner allocated it; the device destroyed the program before.
    virtual void Free() = 0;

    GpuProgram* m_GpuProgram = nullptr;

    friend void DestroySubProgramOnDevice(GfxDevice& device, SubProgram* subProgram);
};

// Every device's DestroySubProgram: the program through the device's own DestroyGpuProgram (which
// forgets it where it is bound), then the record. Nothing for null.
void DestroySubProgramOnDevice(GfxDevice& device, SubProgram* subProgram);
