#pragma once
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Core/ComputeResources.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"

// A kernel of four-wide groups that writes i * multiplier into element i of "Output" and counts
// its invocations in the buffer's counter; the multiplier comes from the "Params" block.
inline const char kCountingKernelGLES[] = R"(#version 310 es
layout(local_size_x = 4) in;
layout(std140, binding = 1) uniform Params { uint multiplier; };
layout(std430, binding = 0) buffer Output { uint values[]; };
layout(binding = 0, offset = 0) uniform atomic_uint Output_counter;
void main()
{
    uint i = gl_GlobalInvocationID.x;
    values[i] = i * multiplier;
    atomicCounterIncrement(Output_counter);
}
)";

struct CountingKernelRun
{
    bool compiled = false;
    ComputeProgramResources resources;
    ComputeConstantBufferList constantBuffers;
    std::vector<uint32_t> values;    // the eight elements written
    std::vector<uint32_t> arguments; // the indirect-arguments buffer after the count was copied to word 1
};

// Runs the kernel over eight elements on any device (direct or through a client) and reads back
// what it wrote.
inline CountingKernelRun RunCountingKernelGLES(GfxDevice& device, uint32_t multiplier)
{
    CountingKernelRun run;
    const ComputeBufferID output = device.CreateComputeBufferID();
    const ComputeBufferID arguments = device.CreateComputeBufferID();
    device.CreateComputeBuffer(output, 8, 4, 0);
    device.CreateComputeBuffer(arguments, 4, 4, 0x100);
    ComputeProgramHandle program = device.CompileComputeShader(kCountingKernelGLES, sizeof(kCountingKernelGLES) - 1);
    run.compiled = program != nullptr;
    if (program != nullptr)
    {
        ComputeUniformList uniforms;
        device.ResolveComputeProgramResources(program, &run.resources, &run.constantBuffers, &uniforms, false);
        const int paramsBinding = run.resources.constantBuffers.empty() ? -1 : run.resources.constantBuffers[0].binding;
        const uint32_t size = 16;
        const uint32_t offset = 0;
        uint8_t params[16] = {};
        std::memcpy(params, &multiplier, sizeof(multiplier));
        ConstantBufferHandle constantBuffer = nullptr;
        device.CreateComputeConstantBuffers(1, &size, &constantBuffer);
        device.UpdateComputeConstantBuffers(1, &constantBuffer, 1, sizeof(params), params, &size, &offset, &paramsBinding);
        ComputeBufferBinding target;
        target.resource = output;
        if (!run.resources.storageBuffers.empty())
        {
            target.binding = run.resources.storageBuffers[0].binding;
            target.counter = run.resources.storageBuffers[0].counter;
        }
        device.UpdateComputeResources(0, nullptr, 0, nullptr, 1, &target);
        device.DispatchComputeProgram(program, 2, 1, 1);
        device.DestroyComputeConstantBuffers(1, &constantBuffer);
        device.DestroyComputeProgram(program);
    }
    run.values.assign(8, 0xDEADu);
    device.GetComputeBufferData(output, run.values.data(), run.values.size() * 4);
    device.CopyComputeBufferCount(output, arguments, 4);
    run.arguments.assign(4, 0xDEADu);
    device.GetComputeBufferData(arguments, run.arguments.data(), run.arguments.size() * 4);
    device.DestroyComputeBuffer(output);
    device.DestroyComputeBuffer(arguments);
    return run;
}
