#pragma once

// The cursor the player shows: a texture (by instance ID, 0 for the system arrow) and its hotspot
// in pixels, as the default and as the current cursor. Main thread only.
struct CursorState
{
    int textureInstanceID = 0;
    float hotspotX = 0.0f;
    float hotspotY = 0.0f;
};

// Stores the cursor as both the default and the current one and marks the cursor changed; the
// state is created on first use.
void SetDefaultCursor(int textureInstanceID, float hotspotX, float hotspotY);
const CursorState& GetDefaultCursor();
const CursorState& GetCurrentCursor();
// Whether the cursor changed since the screen last took it; taking it clears the mark.
bool TakeCursorChanged();
// At shutdown.
void CleanupCursorManager();
