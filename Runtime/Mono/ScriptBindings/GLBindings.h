#pragma once

// The matrix and plug-in-event internal calls of the managed GL class, over the current device.
// Main thread.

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
