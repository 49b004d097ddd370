#pragma once
// A script behaviour with OnAudioFilterRead as an audio effect: one kit DSP unit whose read
// callback hands each block of samples to the script on the kit's mixer thread and takes the
// edited samples back. Sources put the unit into their effect chains or play it on its own;
// listeners put it on the listener-effects group.
#include "Platform/AudioKit/AudioKit.h"

class MonoBehaviour;
class AudioSource;
class AudioListener;

// Logged when a filter serving one of its game object's source and listener is asked for by the other.
inline constexpr const char* kFilterServesOtherComponent =
    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are "
    "instantiated separately, the custom script DSP filter components may only be used by either the AudioSource or "
    "AudioListener at a time. In this case it was attached to the AudioListener first, so it remains connected to this.";

class AudioCustomFilter
{
public:
    // Creates the unit at once (nothing with audio disabled).
    explicit AudioCustomFilter(MonoBehaviour& behaviour);
    // Releases the unit.
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Releases the unit and keeps the filter; a source that plays it is stopped first.
    void ReleaseDSP();

    MonoBehaviour& GetBehaviour() const { return m_Behaviour; }

    // The source that plays this unit as its sound, and the source or listener whose chain holds
    // it (a unit serves one of them at a time).
    AudioSource* m_PlayingSource = nullptr;
    AudioSource* m_OwnerSource = nullptr;
    AudioListener* m_OwnerListener = nullptr;
    // Kept across a restart of the kit.
    bool m_SavedBypassState = true;

    static FMOD_RESULT ReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels,
                                    int outChannels);

private:
    void CreateDSP();

    FMOD::DSP* m_DSP = nullptr;
    MonoBehaviour& m_Behaviour;
};
