#pragma once
#include <cstdint>
#include <string>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class GpuProgramParameters;
class ChannelBindingMap;

// A program the device can bind, made from a compiled program text by GfxDevice::CreateGpuProgram.
class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Binds the program with a value buffer that GpuProgramParameters::PrepareValues wrote.
    virtual void ApplyGpuProgram(const GpuProgramParameters& parameters, const uint8_t* values) = 0;
    virtual bool IsSupported() const { return !m_Failed; }

    int32_t GetProgramType() const { return m_ProgramType; }
    bool IsFailed() const { return m_Failed; }

protected:
    int32_t m_ProgramType = -1;    // the OpenGL ES program sets 6
    bool m_Failed = false;         // set while construction is incomplete or the program is unusable
    bool m_SecondFlag = false;
    int32_t m_DeviceValue = 0;     // the Metal program sets 2
};

// What CreateGpuProgram fills for its caller. Destroying the record destroys the parameter table and
// the channel map it still owns; the caller takes both over after a successful creation. The table
// is made under the Shader label, under which its taker frees it (ORLEN_DELETE); the map with new.
struct CreateGpuProgramOutput
{
    CreateGpuProgramOutput() = default;
    ~CreateGpuProgramOutput();
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;

    // Created on demand by the device's program construction.
    GpuProgramParameters& GetOrCreateParameters();
    ChannelBindingMap& GetOrCreateChannels();
    GpuProgramParameters* ReleaseParameters();
    ChannelBindingMap* ReleaseChannels();

    GpuProgramParameters* parameters = nullptr;
    ChannelBindingMap* channels = nullptr;
    uint64_t inputValue = 0;      // set by the caller, read by the device's program construction
    const char* name = nullptr;   // shader name for the device's messages

    const char* GetNameForMessages() const { return name != nullptr ? name : "<unknown>"; }
};

// Builders of the program objects of the devices' own kinds, installed by the device code: GLSL
// programs get the text after the kind marker, Metal programs the whole text. Null when no device
// code is installed; creation then answers null.
using GpuProgramFactory = GpuProgram* (*)(const std::string& source, CreateGpuProgramOutput& output);
void SetGLSLGpuProgramFactory(GpuProgramFactory factory);
GpuProgramFactory GetGLSLGpuProgramFactory();
void SetMetalGpuProgramFactory(GpuProgramFactory factory);
GpuProgramFactory GetMetalGpuProgramFactory();

// Whether the running device cannot use a program text of this kind (the shader parser skips it).
bool IsProgramTypeUnsupported(const char* source);
// The body of GfxDevice::CreateGpuProgram, for every device.
GpuProgram* CreateGpuProgramFromSource(const std::string& source, CreateGpuProgramOutput& output);

// Splits one GLSL text holding several stages: the text of every "#ifdef <keyword>" block (nested
// #if blocks stay inside), and in rest (when given) the text around the blocks. An unterminated
// block is left out of both.
std::string ExtractIfdefBlocks(const std::string& keyword, const std::string& source, std::string* rest);

// The name ends with "[0]" (only names of at least 4 characters are tested) or the array size is
// above 1; endsWithZeroIndex tells whether the name ends with "[0]".
bool IsArrayParameter(const char* name, size_t length, int arraySize, bool* endsWithZeroIndex);
