#pragma once

// One frame of the engine: time, background loading, input, the fixed steps, the script updates,
// the module steps, rendering and present, in a fixed order with the hooks of PlayerLoopHooks.h
// at their places. The shell calls it once per display-link tick (batchMode false,
// performRendering true) between the first scene and shutdown; a headless player passes batchMode
// true. Main thread only.
void PlayerLoop(bool batchMode, bool performRendering);

// Every camera and the screen overlays; presents at once when presentNow.
void RenderAllCameras(bool presentNow);
// The immediate-mode GUI pass, with sRGB writing off.
void RenderGUIPass();
// Delayed calls of the end of the frame, then their hook.
void RunEndOfFrameDelayedCalls();
// Presents, then zeroes the frame's timings.
void PlayerPresentFrame();
void PlayerPresentIfPending(bool presentsAtEnd);
// Tells the screen whether the mouse position lies on it.
void UpdateCursorInsideScreen();
// After a screen resolution change the first frame is presented right after rendering again.
void ResetPlayerPresentState();
