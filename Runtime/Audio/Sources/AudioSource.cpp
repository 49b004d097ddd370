// The audio source's settings: construction, defaults, limits and its class registration.
#include <cmath>
#include "Runtime/Audio/Sources/AudioSource.h"
#include <algorithm>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
constexpr int kWrapClamp = 2;

// Replaces all keys; an empty list leaves the curve without any. Clamping on both sides makes the
// curve hold its first and last values outside the key range.
void ResetCurve(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.RemoveKeys(0, curve.GetKeyCount());
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    curve.SetPreInfinity(kWrapClamp);
    curve.SetPostInfinity(kWrapClamp);
}

// An empty curve gets its default keys; a one-key curve has its value clamped.
void CheckCurve(AnimationCurve& curve, std::initializer_list<Keyframe> defaults, float maxValue)
{
    if (curve.GetKeyCount() == 0)
    {
        ResetCurve(curve, defaults);
        return;
    }
    // The key keeps its time: a single value of 1.5 becomes 1.0 with a limit of 1.0. Curves with
    // two or more keys pass through unchanged.
    if (curve.GetKeyCount() == 1)
    {
        Keyframe key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0f, maxValue);
        curve.Assign(&key, &key + 1);
    }
}

// Needs at least one key, which callers check first. Every key is replaced by the first one with
// the new value.
void SetSingleKeyValue(AnimationCurve& curve, float value)
{
    Keyframe key = curve.GetKey(0);
    key.value = value;
    curve.Assign(&key, &key + 1);
}

void HandleSourceComponentAdded(Component* receiver, int, MessageData*)
{
    static_cast<AudioSource*>(receiver)->AttachFilterDSPs();
}
} // namespace

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    // The rolloff curve stays empty until CheckConsistency fills in its default keys. The pan
    // level starts at 1 here, whereas Reset empties it and so ends with the default of 0.
    ResetCurve(rolloffCustomCurve, {});
    ResetCurve(panLevelCustomCurve, {Keyframe(0.0f, 1.0f)});
    ResetCurve(spreadCustomCurve, {Keyframe(0.0f, 0.0f)});
    ResetCurve(reverbZoneMixCustomCurve, {Keyframe(0.0f, 1.0f)});
}

AudioSource::~AudioSource()
{
    scheduledNode.Unlink();
    playingNode.Unlink();
    // The channel may outlive the source while others hold it, so its back pointer is cleared
    // before the reference is dropped; otherwise it would call into a destroyed owner.
    if (SoundChannelInstance* channel = m_Channel.Get())
        channel->owner = nullptr;
    m_Channel.Release();
}

void AudioSource::InitializeClass()
{
    RegisterMessageHandlers();
}

void AudioSource::RegisterMessageHandlers()
{
    RegisterClassMessageHandler(kClassID, kOnDidAddComponent, &HandleSourceComponentAdded, kClassComponent);
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    Priority = 128;
    Loop = false;
    Pan2D = 0.0f;
    DopplerLevel = 1.0f;
    MinDistance = 1.0f;
    MaxDistance = 500.0f;
    rolloffMode = kRolloffLogarithmic;
    Mute = false;
    Spatialize = false;
    BypassEffects = false;
    BypassListenerEffects = false;
    BypassReverbZones = false;
    m_PlayOnAwake = true;
    // CheckCurve gives defaults to empty curves only, so the keys are removed first and
    // CheckConsistency must follow.
    for (AnimationCurve* curve : {&rolloffCustomCurve, &panLevelCustomCurve, &spreadCustomCurve, &reverbZoneMixCustomCurve})
        curve->RemoveKeys(0, curve->GetKeyCount());
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    // Stored NaNs take the defaults: clamped, a NaN would stay NaN and spread through the mix.
    m_Volume = std::isnan(m_Volume) ? 1.0f : std::clamp(m_Volume, 0.0f, 1.0f);
    Priority = std::clamp(Priority, 0, 256);
    m_Pitch = std::isnan(m_Pitch) ? 1.0f : std::clamp(m_Pitch, -3.0f, 3.0f);
    DopplerLevel = std::isnan(DopplerLevel) ? 1.0f : std::clamp(DopplerLevel, 0.0f, 5.0f);
    MinDistance = std::isnan(MinDistance) ? 1.0f : std::max(MinDistance, 0.0f);
    // Written as a negated comparison so that a NaN maximum also lands here. MinDistance has to be
    // settled first: with a minimum of 1 and a maximum of 0.5, the maximum becomes about 1.000001.
    if (!(MaxDistance >= MinDistance + 0.000001f))
        MaxDistance = MinDistance + 0.000001f;

    CheckCurve(rolloffCustomCurve, {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)}, 1.0f);
    CheckCurve(panLevelCustomCurve, {Keyframe(0.0f, 0.0f)}, 1.0f);
    CheckCurve(spreadCustomCurve, {Keyframe(0.0f, 0.0f)}, 1.0f);
    CheckCurve(reverbZoneMixCustomCurve, {Keyframe(0.0f, 1.0f)}, 1.1f);

    // Older data playing a clip not marked 3-D becomes 2-D and sends nothing to reverb.
    if (m_LegacyConversion && panLevelCustomCurve.GetKeyCount() == 1)
    {
        // The curve checks above have already run, so an empty curve now has its one default key
        // and is converted too, while a curve with several keys is kept. Without a resolved clip
        // nothing changes.
        const AudioClip* clip = m_audioClip.Resolve();
        if (clip != nullptr && !clip->IsLegacy3D())
        {
            SetSingleKeyValue(panLevelCustomCurve, 0.0f);
            if (reverbZoneMixCustomCurve.GetKeyCount() == 1)
                SetSingleKeyValue(reverbZoneMixCustomCurve, 0.0f);
        }
    }
}

void AudioSource::AwakeAfterLoad(int awakeMode)
{
    // A source not yet with the manager has nothing running to bring up to date.
    if (IsAddedToManager())
        ApplySettings();
    // Starts the previous position at the current one instead of the origin it was constructed
    // with.
    if ((awakeMode & (0x1 | 0x4 | 0x8)) != 0 && GetGameObjectPtr() != nullptr)
        if (Transform* transform = GetGameObject().GetTransformComponent())
            m_PreviousPosition = transform->GetPosition();
    // Before the source may play on awake: a damaged clip reference plays nothing, said once.
    LetGoOfDamagedReference(*this, m_audioClip, "clip", awakeMode == kAwakeLoadedFromFile, false);
    Super::AwakeAfterLoad(awakeMode);
}

void AudioSource::EnterManagerLists()
{
    if (m_PlayOnAwake)
        Play(0.0);
}

void AudioSource::LeaveManagerLists()
{
    // The channel is stopped before the groups it plays through are released.
    Stop();
    ReleaseGroups();
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_audioClip.Resolve();
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Compares instance IDs, with 0 for no clip, so setting the same clip again does not interrupt
    // playback.
    if (m_audioClip.GetInstanceID() == (clip != nullptr ? clip->GetInstanceID() : 0))
        return;
    // Ends playback of the old clip before the reference changes. The new clip is not started;
    // that takes a call to Play.
    Stop();
    m_audioClip = PPtr<AudioClip>(clip);
}

void RegisterClassCallbacks_AudioSource()
{
    RegisterClassCallbacks(AudioSource::kClassID, &RegisterObjectClass<AudioSource>, &AudioSource::InitializeClass, nullptr,
                           &AudioSource::CleanupClass);
}
