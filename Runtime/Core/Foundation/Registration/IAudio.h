#pragma once

class Object;
class AudioCustomFilter;
class AudioDSP;

// The audio module as the player, scene loading and script behaviours call it (GetIAudio,
// ModuleInterfaces.h). The audio module implements it and sets it at start-up; without audio the
// slot stays null and the calls are skipped.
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

    // The filter a script behaviour with OnAudioFilterRead feeds; the behaviour owns it and hands
    // it back for destruction. A module without script filters keeps these defaults: no filter is
    // made and the behaviour's filter calls are skipped.
    virtual AudioCustomFilter* CreateAudioCustomFilter(Object& /*behaviour*/) { return nullptr; }
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* /*filter*/) {}
    virtual AudioDSP* GetCustomFilterDSP(AudioCustomFilter* /*filter*/) { return nullptr; }
    virtual AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* /*filter*/) { return nullptr; }
    virtual void SetDSPBypass(AudioDSP* /*dsp*/, bool /*bypass*/) {}
};
