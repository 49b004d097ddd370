#pragma once

// The internal calls of the managed Screen and RenderSettings classes: the screen manager's size,
// density, orientation, allowed autorotation and sleep timeout, and the scene's fog settings.
// Without a screen manager every answer is 0 and the setters do nothing. Main thread.

int Screen_Get_Custom_PropWidth();
int Screen_Get_Custom_PropHeight();
float Screen_Get_Custom_PropDpi();
// Bits 0 to 3 of the allowed-autorotation mask; each setter changes only its own bit.
bool Screen_Get_Custom_PropAutorotateToPortrait();
void Screen_Set_Custom_PropAutorotateToPortrait(bool allowed);
bool Screen_Get_Custom_PropAutorotateToPortraitUpsideDown();
void Screen_Set_Custom_PropAutorotateToPortraitUpsideDown(bool allowed);
bool Screen_Get_Custom_PropAutorotateToLandscapeLeft();
void Screen_Set_Custom_PropAutorotateToLandscapeLeft(bool allowed);
bool Screen_Get_Custom_PropAutorotateToLandscapeRight();
void Screen_Set_Custom_PropAutorotateToLandscapeRight(bool allowed);
// 1 portrait, 2 upside down, 3 landscape left, 4 landscape right; setting 5 asks for autorotation.
int Screen_Get_Custom_PropOrientation();
void Screen_Set_Custom_PropOrientation(int orientation);
// -1: never sleep.
void Screen_Set_Custom_PropSleepTimeout(int timeout);

// The scene's fog (its render settings); the defaults without a scene.
int RenderSettings_Get_Custom_PropFogMode();
float RenderSettings_Get_Custom_PropFogDensity();
float RenderSettings_Get_Custom_PropFogStartDistance();
float RenderSettings_Get_Custom_PropFogEndDistance();
