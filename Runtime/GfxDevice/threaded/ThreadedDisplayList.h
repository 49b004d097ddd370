#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class GfxDeviceClient;
class ShaderPropertySheet;
class ThreadedRingStream;

// A recorded command sequence the device can carry out again, with new shader property values.
class GfxDisplayList : public ThreadSharedObject
{
public:
    virtual void Call(const ShaderPropertySheet* properties) = 0;
};

// A list of a device client: its recorded bytes (ending with the end-of-list command), the places
// in them that depend on property values, and the client state the recording left.
class ThreadedDisplayList : public GfxDisplayList
{
public:
    ThreadedDisplayList(GfxDeviceClient& client, const void* bytes, size_t size, const GpuProgramPatchLists& patches, bool shadersSet,
                        const bool stageActive[kShaderStageCount], int32_t stencilRefBits, std::vector<ThreadedDisplayList*> calledLists);

    void Call(const ShaderPropertySheet* properties) override;

    // The worker's side of a call: reads the values the call wrote and stores them in the bytes.
    void ApplyPatchValues(ThreadedRingStream& stream);

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    std::vector<uint8_t>& GetBytes() { return m_Bytes; }

protected:
    // Destroyed by its last release, which lets go of the lists it calls.
    ~ThreadedDisplayList() override;

private:
    void WritePatchValues(ThreadedRingStream& stream, const ShaderPropertySheet* properties) const;
    void PatchInPlace(const ShaderPropertySheet* properties);
    void AfterCall();

    GfxDeviceClient& m_Client;
    std::vector<uint8_t> m_Bytes;
    GpuProgramPatchLists m_Patches;
    bool m_ShadersSet = false;
    bool m_StageActive[kShaderStageCount] = {};
    int32_t m_StencilRefBits = 0;
    std::vector<GfxTextureBinding> m_TextureBindings; // as recorded, one per texture patch
    std::vector<ThreadedDisplayList*> m_CalledLists;   // lists its bytes call, held while it lives
};
