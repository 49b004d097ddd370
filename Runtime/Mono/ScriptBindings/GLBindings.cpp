#include "Runtime/Mono/ScriptBindings/GLBindings.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/MatrixStack.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
struct GLMatrixStacks
{
    MatrixStack view;
    MatrixStack world;
    MatrixStack projection;
};

GLMatrixStacks& GetGLMatrixStacks()
{
    static GLMatrixStacks stacks;
    return stacks;
}
} // namespace

void GL_CUSTOM_PushMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Push(device.GetViewMatrix());
    stacks.world.Push(device.GetWorldMatrix());
    stacks.projection.Push(device.GetProjectionMatrix());
}

void GL_CUSTOM_PopMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Pop();
    stacks.world.Pop();
    stacks.projection.Pop();
    device.SetViewMatrix(stacks.view.GetMatrix());
    device.SetWorldMatrix(stacks.world.GetMatrix());
    device.SetProjectionMatrix(stacks.projection.GetMatrix());
}

void GL_CUSTOM_LoadOrtho() { LoadFullScreenOrthoMatrix(0, GetGfxDevice(), -1.0f, 100.0f); }

void GL_CUSTOM_IssuePluginEvent(int eventID)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->IssuePluginEvent(eventID);
}

void ResetGLMatrixStacks()
{
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Reset();
    stacks.world.Reset();
    stacks.projection.Reset();
}
