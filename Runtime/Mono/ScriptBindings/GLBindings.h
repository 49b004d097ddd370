#pragma once

// The matrix internal calls of the managed GL class, over the current device. Main thread.

// Saves the device's view, world and projection matrices on three stacks (fifteen deep); past
// that each stack logs "Matrix stack full depth reached" and keeps what it has.
void GL_CUSTOM_PushMatrix();
// Back to the previous saves, then the device's view, world and projection matrices become the
// tops in that order; an empty stack logs "Matrix stack empty" and its top is set all the same.
void GL_CUSTOM_PopMatrix();
// The unit square over the viewport with depth -1 ... 100 and an identity view.
void GL_CUSTOM_LoadOrtho();

// The stacks as the program starts them: nothing saved, the identity on top.
void ResetGLMatrixStacks();
