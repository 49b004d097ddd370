#pragma once

// The audio module as the player and scene loading call it (GetIAudio, ModuleInterfaces.h). The
// audio module implements it and sets it at start-up; without audio the slot stays null and the
// calls are skipped.
class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetApplicationPaused(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void UpdateVideoTextures() = 0;
    // Before a single-mode scene replaces the previous one, while its objects still exist.
    virtual void VideoTexturesBeforeLevelUnload() = 0;
    virtual void RecreateVideoTextures() = 0;
};
