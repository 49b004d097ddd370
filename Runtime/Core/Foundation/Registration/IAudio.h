#pragma once

class Object;
class WWW;
class AudioCustomFilter;
class AudioDSP;

// The audio module as the player, scene loading and script behaviours call it (GetIAudio,
// ModuleInterfaces.h). The audio module implements it and sets it at its initialisation; without
// audio the slot stays null and the calls are skipped.
class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPaused(bool paused) = 0;
    virtual void SetApplicationPaused(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void RecreateVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    // Before a single-mode scene replaces the previous one, while its objects still exist.
    virtual void VideoTexturesBeforeLevelUnload() = 0;
    // Two broadcasts to every video texture that the player's video textures ignore.
    virtual void VideoTexturesSuspend() = 0;
    virtual void VideoTexturesResume() = 0;

    // A new audio clip fed by the download; null (nothing kept) when its audio cannot be played.
    virtual Object* CreateAudioClipFromWWW(WWW& download, bool stream, bool compressed, int audioType) = 0;
    // Whether the player plays files with this extension (any case).
    virtual bool IsFormatSupported(const char* extension) = 0;

    // The filter a script behaviour with OnAudioFilterRead feeds; the behaviour owns it and hands
    // it back for destruction.
    virtual AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(Object& behaviour) = 0;
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual AudioDSP* GetCustomFilterDSP(AudioCustomFilter* filter) = 0;
    // The kit's result code.
    virtual int SetDSPBypass(AudioDSP* dsp, bool bypass) = 0;
    // Applies the stored audio settings again (the audio manager's awake with that mode).
    virtual void ApplyAudioSettings(int awakeMode) = 0;
};
