/*
 * Draws one flat-coloured quad with a small GLES program built on demand. DrawSampleQuad gets the
 * program from PrepareSampleQuadProgram, sets raster, depth and blend state, binds the program and
 * sends four vertices in immediate mode. The program and its buffers sit in s_SampleQuad, which
 * serves one device at a time, so ReleaseSampleQuad has to run while that device still exists.
 */
#include "Runtime/GfxDevice/SampleQuad.h"
#include <memory>
#include <vector>
#include "Runtime/GfxDevice/ChannelBindingMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// One text carries both stages, split by VERTEX and FRAGMENT. The vertex stage applies no matrix,
// so positions are clip coordinates: x from -0.5 to 0.5 covers half of the -1 to 1 range.
const char* const kSampleQuadProgramGLES3 =
    "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nout lowp vec4 xlv_COLOR0;\n"
    "void main()\n{\n    gl_Position = vec4(_glesVertex.xyz, 1.0);\n    xlv_COLOR0 = _glesColor;\n}\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin lowp vec4 xlv_COLOR0;\nlayout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main()\n{\n    _glesFragData = xlv_COLOR0;\n}\n#endif\n";
const char* const kSampleQuadProgramGLES2 =
    "!!GLES#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\nvarying lowp vec4 xlv_COLOR0;\n"
    "void main()\n{\n    gl_Position = vec4(_glesVertex.xyz, 1.0);\n    xlv_COLOR0 = _glesColor;\n}\n#endif\n"
    "#ifdef FRAGMENT\nprecision mediump float;\nvarying lowp vec4 xlv_COLOR0;\nvoid main()\n{\n    gl_FragColor = xlv_COLOR0;\n}\n#endif\n";

namespace
{
struct SampleQuadProgram
{
    GfxDevice* device = nullptr;
    // A raw pointer that the device destroys; the members below free themselves.
    GpuProgram* program = nullptr;
    std::unique_ptr<GpuProgramParameters> parameters;
    std::unique_ptr<ChannelBindingMap> channels;
    std::vector<uint8_t> values;
};
SampleQuadProgram s_SampleQuad;

bool PrepareSampleQuadProgram(GfxDevice& device)
{
    if (s_SampleQuad.device == &device && s_SampleQuad.program != nullptr)
        return true;
    // The old program is destroyed through the device that made it, which must still be alive at
    // this point.
    if (s_SampleQuad.device != nullptr && s_SampleQuad.device != &device)
        ReleaseSampleQuad(*s_SampleQuad.device);
    CreateGpuProgramOutput output;
    output.name = "SampleQuad";
    const bool es2 = gGraphicsCaps.gl.level == kGLLevelES20;
    GpuProgram* program = device.CreateGpuProgram(es2 ? kSampleQuadProgramGLES2 : kSampleQuadProgramGLES3, output);
    if (program == nullptr || !program->IsSupported())
    {
        // Nothing has been stored yet, so a failed build is tried again on the next draw.
        delete program;
        return false;
    }
    s_SampleQuad.device = &device;
    s_SampleQuad.program = program;
    s_SampleQuad.parameters.reset(output.ReleaseParameters());
    if (s_SampleQuad.parameters == nullptr)
        s_SampleQuad.parameters = std::make_unique<GpuProgramParameters>();
    s_SampleQuad.channels.reset(output.ReleaseChannels());
    // The extra 16 bytes keep data() non-null even when the parameters need no space.
    s_SampleQuad.values.assign(static_cast<size_t>(s_SampleQuad.parameters->GetValueBufferSize()) + 16, 0);
    return true;
}
}

bool DrawSampleQuad(GfxDevice& device, const ColorRGBAf& color)
{
    if (!PrepareSampleQuadProgram(device))
        return false;
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthWrite = 0;
    // With depth writes off as well, the quad passes over whatever depth is there and leaves it
    // unchanged.
    depth.depthFunc = kFuncAlways;
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetBlendState(device.CreateBlendState(GfxBlendState()));

    ShaderStagePrograms programs;
    programs.programs[kShaderFragment] = s_SampleQuad.program;
    programs.parameters[kShaderFragment] = s_SampleQuad.parameters.get();
    uint8_t* values = s_SampleQuad.values.data();
    s_SampleQuad.parameters->PrepareValues(nullptr, nullptr, values, values, nullptr, nullptr);
    // The six entries share the one buffer that PrepareValues was given.
    const uint8_t* stageValues[kShaderStageCount] = {values, values, values, values, values, values};
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(&device))
        threadable->SetShadersThreadable(programs, stageValues);

    device.ImmediateBegin(kPrimitiveQuads, s_SampleQuad.channels.get());
    device.ImmediateColor(color.r, color.g, color.b, color.a);
    device.ImmediateVertex(-0.5f, -0.5f, 0.0f);
    device.ImmediateVertex(0.5f, -0.5f, 0.0f);
    device.ImmediateVertex(0.5f, 0.5f, 0.0f);
    device.ImmediateVertex(-0.5f, 0.5f, 0.0f);
    device.ImmediateEnd();
    return true;
}

void ReleaseSampleQuad(GfxDevice& device)
{
    // Also makes a second release do nothing, since the reset below leaves device null.
    if (s_SampleQuad.device != &device)
        return;
    device.DestroyGpuProgram(s_SampleQuad.program);
    s_SampleQuad = SampleQuadProgram();
}
