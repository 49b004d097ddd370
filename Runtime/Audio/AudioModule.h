#pragma once
// The engine's way into audio: the player loop, the pause path, scene loading and script filters
// call the audio manager and the video textures through this module's IAudio.
#include "Runtime/Core/Foundation/Registration/IAudio.h"

class AudioModule final : public IAudio
{
public:
    void SetPaused(bool paused) override;
    void SetApplicationPaused(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void RecreateVideoTextures() override;
    void UpdateVideoTextures() override;
    void VideoTexturesBeforeLevelUnload() override;
    void VideoTexturesSuspend() override;
    void VideoTexturesResume() override;
    Object* CreateAudioClipFromWWW(WWW& download, bool stream, bool compressed, int audioType) override;
    bool IsFormatSupported(const char* extension) override;
    AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateAudioCustomFilter(Object& behaviour) override;
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override;
    AudioDSP* GetCustomFilterDSP(AudioCustomFilter* filter) override;
    int SetDSPBypass(AudioDSP* dsp, bool bypass) override;
    void ApplyAudioSettings(int awakeMode) override;
};

// The module's entry in the engine's module list: its initialisation installs the module as the
// engine's IAudio, its clean-up takes it out again.
void RegisterAudioModule();
void InitializeAudioModule();
void CleanupAudioModule();
