/*
 * Gives a script behaviour a kit DSP unit and runs the script on each block the unit is asked to
 * process. CreateDSP stores the filter's address as the unit's user data, and ReadCallback gets
 * back from there to the behaviour. A block is copied from the kit into a managed array, edited in
 * place by the script, and copied out by CopyToOutput. The array comes from the audio manager's
 * CustomFilterBuffers, whose filter lock is held for the whole exchange.
 */
#include "Runtime/Audio/Filters/AudioCustomFilter.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/SampleClip.h"
#include "Runtime/Audio/Filters/CustomFilterBuffers.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"

namespace
{
constexpr const char* kAudioCustomFilterFile = "Runtime/Audio/AudioCustomFilter";
// These line values are constants handed to CheckKitCall, so they do not follow the code when it
// moves.
constexpr int kCreateDSPLine = 67;
constexpr int kReleaseDSPLine = 84;

// The script's samples back into the kit's block: frames of the input's channel count, as many of
// each frame's channels as the output has room for; output channels the input lacks are silent.
void CopyToOutput(const float* samples, float* out, unsigned int frames, int inChannels, int outChannels)
{
    if (inChannels == outChannels)
    {
        std::memcpy(out, samples, size_t(frames) * size_t(inChannels) * sizeof(float));
        return;
    }
    // Mono into stereo shares 1 channel, so a frame {0.5} becomes {0.5, 0}; six channels into two
    // keep the first 2 of each frame.
    const int shared = std::min(inChannels, outChannels);
    for (unsigned int frame = 0; frame < frames; ++frame)
    {
        const float* from = samples + size_t(frame) * size_t(inChannels);
        float* to = out + size_t(frame) * size_t(outChannels);
        std::copy(from, from + shared, to);
        std::fill(to + shared, to + outChannels, 0.0f);
    }
}
} // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour& behaviour) : m_Behaviour(behaviour)
{
    CreateDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    ReleaseDSP();
}

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    // The constructor's attempt leaves m_DSP null when audio is disabled, no kit system exists or
    // the kit call fails, so each request tries again.
    if (m_DSP == nullptr)
        CreateDSP();
    return m_DSP;
}

void AudioCustomFilter::CreateDSP()
{
    FMOD::System* system = GetFMODSystem();
    if (IsAudioDisabled() || m_DSP != nullptr || system == nullptr)
        return;
    FMOD_DSP_DESCRIPTION description;
    // Zeroing leaves every callback that is not set below null.
    std::memset(&description, 0, sizeof(description));
    description.read = &AudioCustomFilter::ReadCallback;
    // ReadCallback and AudioListener::ApplyFilters cast this pointer back to AudioCustomFilter, so
    // it has to stay the filter's own address.
    description.userdata = this;
    FMOD::DSP* dsp = nullptr;
    if (!CheckKitCall(system->createDSP(&description, &dsp), kAudioCustomFilterFile, kCreateDSPLine,
                      "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)"))
        return;
    m_DSP = dsp;
    m_DSP->setBypass(true); // the behaviour's enabled state switches it on
}

void AudioCustomFilter::ReleaseDSP()
{
    if (m_DSP == nullptr)
        return;
    // The source is stopped while the unit still exists; after release its sound would have
    // nothing to play.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop();
    // The kit releases the unit between mix blocks, so a script call in flight has returned first.
    CheckKitCall(m_DSP->release(), kAudioCustomFilterFile, kReleaseDSPLine, "m_DSP->release()");
    // A null pointer makes a second release do nothing and lets GetOrCreateDSP build a new unit.
    m_DSP = nullptr;
}

FMOD_RESULT AudioCustomFilter::ReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels,
                                            int outChannels)
{
    void* userData = nullptr;
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&userData) != FMOD_OK ||
        userData == nullptr)
        return FMOD_OK;
    auto* filter = static_cast<AudioCustomFilter*>(userData);
    MonoBehaviour& behaviour = filter->m_Behaviour;
    if (!behaviour.GetEnabled())
        return FMOD_OK;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !IsScriptingRuntimeRunning())
        return FMOD_OK;
    CustomFilterBuffers& buffers = manager->GetCustomFilterBuffers();
    buffers.AttachMixerThread();
    // Held until return, because another filter would otherwise overwrite the shared array before
    // CopyToOutput has read it.
    MutexGuard guard(buffers.GetFilterLock());

    // length counts frames, so 1024 frames of 2 channels need 2048 floats.
    const int count = int(length) * inChannels;
    ScriptingArrayPtr array = buffers.GetFilterArray(count);
    if (array == nullptr)
        return FMOD_OK;
    float* samples = static_cast<float*>(GetScriptingArrayElementPtr(array, 0, sizeof(float)));
    std::memcpy(samples, in, size_t(count) * sizeof(float));
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance == nullptr)
        return FMOD_OK;
    ScriptingInvocation invocation(behaviour.GetMethod(kScriptSlotAudioFilterRead));
    invocation.target = instance;
    invocation.logContextInstanceID = behaviour.GetInstanceID();
    invocation.arguments.AddArray(array);
    invocation.arguments.AddInt(inChannels);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // After an exception the script's half-edited samples are dropped and out is not written.
    if (exception == nullptr)
        CopyToOutput(samples, out, length, inChannels, outChannels);
    return FMOD_OK;
}
