#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplayGlue.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

// A Metal device selected the way the player would select it (the device set-up for the Metal
// rendering API) over a main display of 200 × 100 pixels, with its creation log kept quiet.
class MetalDeviceTest : public testing::Test
{
protected:
    static constexpr uint32_t kWidth = 200;
    static constexpr uint32_t kHeight = 100;

    void SetUp() override { StartDevice(); }
    void TearDown() override { StopDevice(); }

    void StartDevice(bool withSystemDevice = true)
    {
        gGraphicsCaps.ResetToDefaults();
        TextureIdMap::Initialize();
        m_Glue = std::make_unique<MetalDisplayGlue>(kWidth, kHeight, withSystemDevice);
        InstallGfxDeviceMetal();
        LogCapture creation;
        InitializeGfxDevice(4);
        m_CreationLog = creation.Console();
        m_Device = GetGfxDeviceMetal();
    }

    void StopDevice()
    {
        if (m_Glue != nullptr && m_Glue->GetLastCommittedBuffer() != nullptr)
            m_Glue->GetLastCommittedBuffer()->WaitUntilCompleted();
        ShutdownGfxDevice();
        m_Device = nullptr;
        m_Glue.reset();
        ResetMetalContext();
        gGraphicsCaps.ResetToDefaults();
    }

    // The shell's frame start and the player loop's BeginFrame.
    void BeginFrame()
    {
        m_Glue->StartFrame();
        m_Device->BeginFrame();
    }
    // Present, end and the shell's commit; waits for the GPU so that pixels can be read.
    void EndFrame()
    {
        m_Device->PresentFrame();
        m_Device->EndFrame();
        m_Glue->CommitFrame();
        if (m_Glue->GetLastCommittedBuffer() != nullptr)
            m_Glue->GetLastCommittedBuffer()->WaitUntilCompleted();
    }

    // The command buffer being encoded.
    const mtl::CommandBuffer& Encoded() const { return *GetMetalContext().commandBuffer; }
    // The commands of the encoder that is open.
    const std::vector<mtl::RenderCommand>& OpenPassCommands() const { return GetMetalContext().encoder->GetPass().commands; }
    template<class Command>
    int CountOpen() const
    {
        int count = 0;
        for (const mtl::RenderCommand& command : OpenPassCommands())
            count += std::holds_alternative<Command>(command) ? 1 : 0;
        return count;
    }

    // A vertex and a fragment program with constant buffers of these sizes (no constants).
    struct ProgramPair
    {
        GpuProgram* vertex = nullptr;
        GpuProgram* fragment = nullptr;
        GpuProgramParameters vertexParameters;
        GpuProgramParameters fragmentParameters;
        ShaderStagePrograms Stages()
        {
            ShaderStagePrograms stages;
            stages.programs[kShaderVertex] = vertex;
            stages.programs[kShaderFragment] = fragment;
            stages.parameters[kShaderVertex] = &vertexParameters;
            stages.parameters[kShaderFragment] = &fragmentParameters;
            return stages;
        }
    };
    std::unique_ptr<ProgramPair> MakePrograms(int vertexBufferSize = 0, int fragmentBufferSize = 0)
    {
        auto pair = std::make_unique<ProgramPair>();
        CreateGpuProgramOutput output;
        pair->vertex = m_Device->CreateGpuProgram("metal_vs\nvertex float4 xlatMtlMain(uint id [[vertex_id]]) { return float4(0); }\n", output);
        pair->fragment = m_Device->CreateGpuProgram("metal_fs\nfragment half4 xlatMtlMain() { return half4(1); }\n", output);
        if (vertexBufferSize > 0)
            pair->vertexParameters.AddConstantBuffer("VGlobals", vertexBufferSize, 0);
        if (fragmentBufferSize > 0)
            pair->fragmentParameters.AddConstantBuffer("FGlobals", fragmentBufferSize, 0);
        return pair;
    }
    void DestroyPrograms(ProgramPair& pair)
    {
        m_Device->DestroyGpuProgram(pair.vertex);
        m_Device->DestroyGpuProgram(pair.fragment);
    }

    std::unique_ptr<MetalDisplayGlue> m_Glue;
    GfxDeviceMetal* m_Device = nullptr;
    std::string m_CreationLog;
};
