#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

class Camera;

// The internal calls of the managed GL class: immediate-mode geometry, the matrices and their
// stacks, clearing with the sky and plug-in events, over the current device. Main thread.

// Script modes of GL.Begin and the device primitives they draw.
enum GLBeginMode : int32_t
{
    kGLLines = 1,
    kGLTriangles = 4,
    kGLTriangleStrip = 5,
    kGLQuads = 7,
};
// The device primitive of a script mode, -1 for a mode GL.Begin refuses.
int GetGLBeginPrimitive(int mode);

void GL_CUSTOM_Vertex3(float x, float y, float z);
void GL_CUSTOM_INTERNAL_CALL_Vertex(const Vector3f& vertex);
// Texture coordinates of every unit, then of one unit, for the following vertices.
void GL_CUSTOM_TexCoord2(float x, float y);
void GL_CUSTOM_MultiTexCoord2(int unit, float x, float y);
// Begins a batch with the vertex channels of the last script SetPass; a mode other than 1, 4, 5 or
// 7 raises OrlenException "Invalid mode for GL.Begin".
void GL_CUSTOM_Begin(int mode);
void GL_CUSTOM_End();
void GL_CUSTOM_INTERNAL_CALL_LoadProjectionMatrix(const Matrix4x4f& matrix);
// The identity view.
void GL_CUSTOM_LoadIdentity();
// The matrix replaces the device's world matrix.
void GL_CUSTOM_INTERNAL_CALL_MultMatrix(const Matrix4x4f& matrix);
// The projection as the device takes it, rendering into a texture or not.
Matrix4x4f GL_CUSTOM_INTERNAL_CALL_GetGPUProjectionMatrix(const Matrix4x4f& projection, bool renderIntoTexture);
void GL_CUSTOM_SetRevertBackfacing(bool revert);
// The camera's skybox over the current target, after a depth and stencil clear when asked; a
// null camera draws nothing.
void GL_CUSTOM_ClearWithSkybox(bool clearDepth, ScriptingObjectArg<Camera> camera);

// Saves the device's view, world and projection matrices on three stacks (fifteen deep); past
// that each stack logs "Matrix stack full depth reached" and keeps what it has.
void GL_CUSTOM_PushMatrix();
// Back to the previous saves, then the device's view, world and projection matrices become the
// tops in that order; an empty stack logs "Matrix stack empty" and its top is set all the same.
void GL_CUSTOM_PopMatrix();
// The unit square over the viewport with depth -1 ... 100 and an identity view.
void GL_CUSTOM_LoadOrtho();
// A render event to every native rendering plug-in, through the current device (nothing without
// one).
void GL_CUSTOM_IssuePluginEvent(int eventID);

// The stacks as the program starts them: nothing saved, the identity on top.
void ResetGLMatrixStacks();
