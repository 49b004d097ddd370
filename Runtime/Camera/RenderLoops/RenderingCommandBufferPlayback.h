#pragma once
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class Camera;
class CommandBufferEventLists;
class RenderTexture;
class RenderingCommandBuffer;
namespace Pipeform
{
struct GlobalShaderState;
}

// Plays a command buffer back (main thread). Every command's fields, its property data and a
// colour count of at most 8 are checked against the buffer before use; a command that does not fit
// ends the playback with an error, as an unknown command number does. Targets changed by the
// commands are bound back afterwards.
void ExecuteRenderingCommandBuffer(RenderingCommandBuffer& buffer, Pipeform::GlobalShaderState& context);
// Every buffer of the event, in attachment order.
void ExecuteCommandBufferEvent(CommandBufferEventLists& lists, int event, Pipeform::GlobalShaderState& context);

// Which callbacks IssuePluginEvent may call: the layer that keeps the registered plug-ins installs
// the check; without one no callback is called.
using CommandBufferPluginCallbackCheck = bool (*)(GfxPluginEventCallback callback);
void SetCommandBufferPluginCallbackCheck(CommandBufferPluginCallbackCheck check);
CommandBufferPluginCallbackCheck GetCommandBufferPluginCallbackCheck();

// A camera's built-in render texture: 2 the texture it draws into now, else the render loop's
// temporary texture of that slot (1: the device's active render texture).
RenderTexture* GetCameraBuiltinTargetTexture(Camera& camera, int type);
