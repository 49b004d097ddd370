/*
 * Gives the draw tests a device with a small colour target, cleared to opaque black, and the steps
 * from shader text to pixels. A test calls StartDrawing first, then makes a program, binds it,
 * draws through the device and reads the target back. Programs and their outputs are kept in the
 * fixture until TearDown, so a test need not free them. ColorProgramText supplies the simple
 * program most of this is used with, in either text kind.
 */
#pragma once
#include <memory>
#include <vector>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESDeviceTestContext.h"

// A device on an off-screen colour target with helpers to build programs and read pixels.
class GLESDrawTest : public GLESDeviceTest
{
protected:
    void StartDrawing(int shellAPI, int size = 16)
    {
        StartDevice(shellAPI);
        m_Size = size;
        m_Target = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), size, size, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        // Colour only: no depth surface is attached, so the order of the draws decides what is
        // seen.
        m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(m_Target, nullptr));
        m_Device->SetViewport(RectInt(0, 0, size, size));
        m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
        // Both windings show: the tests' quads need not care about the device's front face.
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    }
    void TearDown() override
    {
        // Programs and target are destroyed through the device, so this has to come before the
        // base class's TearDown.
        for (GpuProgram* program : m_Programs)
            m_Device->DestroyGpuProgram(program);
        m_Programs.clear();
        if (m_Target != nullptr)
            m_Device->DestroyRenderSurface(m_Target);
        GLESDeviceTest::TearDown();
    }
    // A program from its full text (with the kind marker); null when creation failed.
    GlslGpuProgramGLES* MakeProgram(const std::string& text)
    {
        // The output is stored even when creation fails, while the program is stored only on
        // success. BindLastProgram pairs the last of each, so call it only after a MakeProgram
        // that returned a program. Holding outputs by pointer keeps references from LastOutput
        // valid as the list grows.
        m_Outputs.push_back(std::make_unique<CreateGpuProgramOutput>());
        GpuProgram* program = m_Device->CreateGpuProgram(text, *m_Outputs.back());
        if (program != nullptr)
            m_Programs.push_back(program);
        return static_cast<GlslGpuProgramGLES*>(program);
    }
    CreateGpuProgramOutput& LastOutput() { return *m_Outputs.back(); }
    // Binds the last program made with its values prepared from the built-in block.
    void BindLastProgram()
    {
        CreateGpuProgramOutput& output = LastOutput();
        GpuProgramParameters& parameters = output.GetOrCreateParameters();
        // A member and not a local, so the pointers handed to the device outlive this call; they
        // hold until the next bind refills the buffer.
        m_Values.assign(size_t(parameters.GetValueBufferSize()) + 16, 0);
        parameters.PrepareValues(nullptr, nullptr, m_Values.data(), m_Values.data(), nullptr, nullptr);
        ShaderStagePrograms programs;
        // One program holds both the vertex and the fragment stage, so it fills the fragment slot
        // alone, while the values are passed for two stages from the same buffer.
        programs.programs[kShaderFragment] = m_Programs.back();
        programs.parameters[kShaderFragment] = &parameters;
        const uint8_t* values[kShaderStageCount] = {m_Values.data(), m_Values.data()};
        m_Device->SetShadersThreadable(programs, values);
    }
    std::vector<uint8_t> ReadTarget()
    {
        std::vector<uint8_t> pixels(size_t(m_Size) * size_t(m_Size) * 4);
        m_Device->ReadPixelsRGBA32(0, 0, m_Size, m_Size, pixels.data());
        return pixels;
    }
    static std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& pixels, int size, int x, int y)
    {
        // Four bytes a pixel, row after row: in a 16-pixel target (3, 8) starts at byte (8 * 16 +
        // 3) * 4 = 524.
        const size_t at = (size_t(y) * size_t(size) + size_t(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    int m_Size = 16;
    RenderSurfaceBase* m_Target = nullptr;
    std::vector<GpuProgram*> m_Programs;
    std::vector<std::unique_ptr<CreateGpuProgramOutput>> m_Outputs;
    std::vector<uint8_t> m_Values;
};

// A position-and-colour program of each text kind: colour from the vertices, or from the uniform
// "_Tint" when tinted.
inline std::string ColorProgramText(bool es3, bool tinted)
{
    // Both inputs are declared in either case; this name alone decides which of them reaches the
    // output.
    const std::string color = tinted ? "_Tint" : "_glesColor";
    if (es3)
        return "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nout lowp vec4 c;\nuniform lowp vec4 _Tint;\n"
               "void main() { gl_Position = vec4(_glesVertex.xyz, 1.0); c = " + color + "; }\n#endif\n"
               "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin lowp vec4 c;\nout lowp vec4 o;\nvoid main() { o = c; }\n#endif\n";
    return "!!GLES#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\nvarying lowp vec4 c;\nuniform lowp vec4 _Tint;\n"
           "void main() { gl_Position = vec4(_glesVertex.xyz, 1.0); c = " + color + "; }\n#endif\n"
           "#ifdef FRAGMENT\nprecision mediump float;\nvarying lowp vec4 c;\nvoid main() { gl_FragColor = c; }\n#endif\n";
}
