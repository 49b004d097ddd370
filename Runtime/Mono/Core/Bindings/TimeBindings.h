#pragma once

// The internal calls of the managed Time, over the time manager of slot 7. Before the global
// managers exist (or without a time manager) every value is 0. Main thread.

// The fixed step inside the fixed-step loop, the scaled frame delta otherwise.
float Time_Get_Custom_PropDeltaTime();
// Real time since start-up at the start of this frame.
float Time_Get_Custom_PropUnscaledTime();
float Time_Get_Custom_PropUnscaledDeltaTime();
int Time_Get_Custom_PropFrameCount();
// The time scale; a setting past the time manager's limit is clamped to it. Setting without a
// time manager does nothing.
float Time_Get_Custom_PropTimeScale();
void Time_Set_Custom_PropTimeScale(float scale);
