#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/Metal/Device.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

// The render-pass state of the active targets.
enum MetalPassState : int32_t
{
    kMetalPassTargetsSet = 0, // targets installed, no pass begun yet
    kMetalPassOpen = 1,       // a render encoder is open
    kMetalPassEnded = 2,
};

inline constexpr int kMetalDescriptorClassCount = 14;

// The process-wide Metal state: there is one Metal device per process, shared by the device's
// parts and the shell's Metal glue. Main thread, except the completed-frame number, which the
// command buffers' completed handlers store on the queue's thread.
struct MetalContext
{
    mtl::DeviceRef device;
    mtl::CommandBufferRef commandBuffer;  // null between commit and the next frame start
    mtl::RenderCommandEncoderRef encoder; // null when no pass is open
    std::atomic<uint32_t> frameCounter{0};
    std::atomic<int32_t> completedFrame{0};
    const mtl::Class* descriptorClasses[kMetalDescriptorClassCount] = {};
    RenderTargetSetup activeSetup;
    int32_t passState = kMetalPassTargetsSet;
    RectInt viewport;
    RectInt scissor;
    RenderSurfaceMetal backBufferColor;
    RenderSurfaceMetal backBufferDepth;
};
MetalContext& GetMetalContext();
// Back to the values of a fresh context (the device's destruction; tests); the context itself stays.
void ResetMetalContext();

// The names of the descriptor classes the device looks up in the framework bundle.
extern const char* const kMetalDescriptorClassNames[kMetalDescriptorClassCount];

// A surface that goes leaves the active setup, so that nothing points at it afterwards.
void MetalForgetActiveSurface(const RenderSurfaceBase* surface);
// The context's viewport and scissor onto the open encoder.
void MetalApplyViewport();
void MetalApplyScissor();

// Takes a command buffer from the main display's queue when none is current.
void MetalEnsureCommandBuffer();

// Entry points the shell calls.
// Frame start: counts the frame, takes a command buffer, installs the back buffers as targets and
// moves the constant-buffer ring on.
void MetalStartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The current command buffer, which the caller commits; the device forgets it and has its
// completion record the frame it belonged to.
mtl::CommandBufferRef MetalTakeCommandBuffer();
// The current command buffer, kept (the shell schedules the drawable's present on it).
mtl::CommandBufferRef MetalCurrentCommandBuffer();
// The shell recreated its surfaces: they are the current device's back buffers.
void MetalSetBackBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Installs a render-target setup without comparing it with the active one.
void MetalSetRenderTargets(const RenderTargetSetup& setup);
