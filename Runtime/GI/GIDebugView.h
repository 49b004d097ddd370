#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"

class Texture2D;

// What the realtime GI shows over a camera's image: one debug texture of the system a chosen
// renderer belongs to, with the renderer's bounds, optionally stepping through the scene's GI
// renderers on a timer. One engine-wide object from start-up; a tool or script chooses the
// renderer, the texture type and the cycling. Main thread.
class GIDebugView
{
public:
    ~GIDebugView();

    // After a camera drew the scene: the chosen renderer's texture and bounds.
    void Draw();
    // Moves the choice by step entries through the scene mapping's renderers (wrapping).
    void Step(int32_t step);

    int32_t renderer = 0;                 // instance ID of the renderer shown; 0 for none
    int32_t textureType = 3;              // GIDebugTextureType
    Hash128 systemGuid;
    Hash128 shownTextureIdentity;
    Texture2D* texture = nullptr;         // owned
    int32_t filterMode = 0;               // set on the texture while it is drawn
    bool cycling = false;
    bool paused = false;
    int32_t index = 0;
    float interval = 2.0f;                // seconds between steps
    double nextStepTime = 0.0;

private:
    void RefreshTexture();
};

bool GIDebugViewExists();
GIDebugView& GetGIDebugView();
// The camera render step's call after a camera rendered: the view's draw when it exists.
void DrawGIDebugViewAfterCameraRender();
