/*
 * Stands in for engine modules in tests. The two recording modules put themselves in the
 * process-wide slot with Install, append the calls they note to public vectors that a test reads
 * in call order, and put the former module back when destroyed. The pointers in those records are
 * not owned. The audio module has no Install and keeps nothing; a test that derives from it has to
 * register it itself.
 */
#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/IEnlighten.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"

// Least forms of the animation and realtime-GI modules for tests: they record every call the
// engine makes on them. Install() makes one the process's module until it is destroyed.
class RecordingAnimationModule final : public IAnimation
{
public:
    struct Registration
    {
        int classID;
        int bindingType;
        IAnimationBinding* binding;
    };

    // The former module comes back only if this one is still current, so an object that was never
    // installed changes nothing. Destroy nested modules in the reverse order of their
    // installation, or the former one is not restored.
    ~RecordingAnimationModule() override
    {
        if (GetIAnimation() == this)
            SetIAnimation(m_Previous);
    }
    // Call this once per object: a second call while installed would save the module as its own
    // predecessor.
    void Install()
    {
        m_Previous = GetIAnimation();
        SetIAnimation(this);
    }
    bool GetSkeletonIndices(Object*, const uint32_t*, int32_t, uint16_t*) override { return false; }
    void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) override
    {
        registrations.push_back({classID, bindingType, binding});
    }
    JobGroupHandle* GetEvaluationFence(Object*) override { return nullptr; }
    // The binding last registered for the class and type, or null.
    IAnimationBinding* Find(int classID, int bindingType) const
    {
        // Walks from the newest entry back, so when a class and type were registered twice the
        // later binding wins; the earlier one stays in the vector.
        for (auto it = registrations.rbegin(); it != registrations.rend(); ++it)
            if (it->classID == classID && it->bindingType == bindingType)
                return it->binding;
        return nullptr;
    }

    std::vector<Registration> registrations;

private:
    IAnimation* m_Previous = nullptr;
};

class RecordingEnlightenModule final : public IEnlighten
{
public:
    struct Emission
    {
        Object* renderer;
        ColorRGBAf color;
    };

    // Follows the same rule as the animation module: only the current module gives its place back.
    ~RecordingEnlightenModule() override
    {
        if (GetIEnlighten() == this)
            SetIEnlighten(m_Previous);
    }
    void Install()
    {
        m_Previous = GetIEnlighten();
        SetIEnlighten(this);
    }
    bool SetRendererEmission(Object& renderer, const ColorRGBAf& color) override
    {
        // The renderer is kept by address, for comparing with the test's own object; the color is
        // copied.
        emissions.push_back({&renderer, color});
        return true;
    }
    bool RefreshMappedSystem(int32_t) override { return false; }
    void LoadSceneData(int32_t sceneHandle) override { loadedScenes.push_back(sceneHandle); }
    void ApplySceneMapping(const std::string& folder) override { appliedFolders.push_back(folder); }
    void UpdateAllSystems() override {}

    std::vector<Emission> emissions;
    std::vector<int32_t> loadedScenes;
    std::vector<std::string> appliedFolders;

private:
    IEnlighten* m_Previous = nullptr;
};

// An audio module for tests that does nothing in every slot; test modules derive from it and record
// the calls their test is about.
class SilentAudioModule : public IAudio
{
public:
    void SetPaused(bool) override {}
    void SetApplicationPaused(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void RecreateVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void VideoTexturesBeforeLevelUnload() override {}
    void VideoTexturesSuspend() override {}
    void VideoTexturesResume() override {}
    // Null, false and 0 are the neutral answers; a test whose code needs a clip or a filter
    // overrides the slot.
    Object* CreateAudioClipFromWWW(WWW&, bool, bool, int) override { return nullptr; }
    bool IsFormatSupported(const char*) override { return false; }
    AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(Object&) override { return nullptr; }
    void DestroyAudioCustomFilter(AudioCustomFilter*) override {}
    AudioDSP* GetCustomFilterDSP(AudioCustomFilter*) override { return nullptr; }
    int SetDSPBypass(AudioDSP*, bool) override { return 0; }
    void ApplyAudioSettings(int) override {}
};
