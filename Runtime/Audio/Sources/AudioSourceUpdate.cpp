// The audio source's per-frame 3-D update: position and velocity, the distance curves, the reverb
// send, the spatializer's matrices, and the distance attenuation the kit asks for.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Audio/Sources/AudioSourceKitCalls.h"
#include "Runtime/Audio/KitVector.h"
#include "Runtime/Audio/Listeners/AudioListener.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{

// Keeps a channel in step with its game object and works out what distance does to the sound.
// UpdateChannel sends position and velocity, then the curve levels and reverb, then the
// spatializer's matrices, and finally the volume, which depends on the blend set earlier in the
// same pass. Attenuation also runs the other way: RolloffCallback finds the source behind a kit
// channel and returns GetAttenuation. The curves are read at distance divided by MaxDistance, and
// a missing listener counts as distance 0.
Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
}

const AudioListener* CurrentListener()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? static_cast<const AudioListener*>(manager->GetAudioListener()) : nullptr;
}

// Reverb send in millibels: above 1 a boost, (0, 1] a logarithmic cut, 0 silence.
int RoomLevelForMix(float mix)
{
    // A mix of 1.1 gives 1000, 1 gives 0 and 0.5 gives about -602. Zero is handled apart because
    // its logarithm is minus infinity, which has no integer value.
    if (mix > 1.0f)
        return int((mix - 1.0f) * 10000.0f);
    if (mix > 0.0f)
        return int(std::log10(mix) * 2000.0f);
    return -10000;
}
} // namespace

// The manager check guards only this entry; starting a sound or applying settings calls
// UpdateChannels directly.
void AudioSource::Update()
{
    if (IsAddedToManager())
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    if (SoundChannelInstance* channel = m_Channel.Get())
        UpdateChannel(*channel);
}

// Returns 0 when either transform or the listener is missing, so the source is heard as if it were
// at the listener.
float AudioSource::DistanceToListener() const
{
    Transform* transform = TransformOf(*this);
    const AudioListener* listener = CurrentListener();
    if (transform == nullptr || listener == nullptr)
        return 0.0f;
    Transform* listenerTransform = TransformOf(*listener);
    if (listenerTransform == nullptr)
        return 0.0f;
    return Magnitude(transform->GetPosition() - listenerTransform->GetPosition());
}

void AudioSource::UpdateChannel(SoundChannelInstance& channel)
{
    bool playing = false;
    // Only an invalid handle ends the update. A channel that is valid but not playing still gets
    // its position, so it is in the right place when it starts.
    if (channel.isPlaying(&playing) == FMOD_ERR_INVALID_HANDLE)
        return;
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // Movement since the last update times the inverse frame time: 0.5 units at 50 updates a
    // second is 25 units a second. Without a time manager the velocity is zero.
    const Vector3f velocity = (position - m_PreviousPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    const FMOD_VECTOR kitPosition = ToKitVector(position);
    const FMOD_VECTOR kitVelocity = ToKitVector(velocity);
    channel.set3DAttributes(&kitPosition, &kitVelocity);

    const float distance = DistanceToListener();
    ApplyDistanceCurves(distance, channel);
    ApplyReverbMix(distance, channel);
    if (m_SpatializerDSP != nullptr && m_SpatializerData != nullptr)
    {
        const Matrix4x4f sourceMatrix = transform->GetLocalToWorldMatrix();
        std::memcpy(m_SpatializerData->sourceMatrix, sourceMatrix.m_Data, sizeof(m_SpatializerData->sourceMatrix));
        const AudioListener* listener = CurrentListener();
        // Without a listener the source's own matrix stands in, which puts both at the same place
        // for the plugin.
        const float* listenerMatrix = listener != nullptr ? listener->GetListenerMatrix().m_Data : sourceMatrix.m_Data;
        std::memcpy(m_SpatializerData->listenerMatrix, listenerMatrix, sizeof(m_SpatializerData->listenerMatrix));
    }
    m_PreviousPosition = position;
    // Comes last because ApplyVolume uses the spatial blend that ApplyDistanceCurves has just
    // stored.
    SetVolume(m_Volume);
}

// At distance 125 and MaxDistance 500 the curve is read at 0.25. A single key, or a MaxDistance of
// 0, gives the first key's value without dividing, and an empty curve gives 0.
float AudioSource::EvaluateDistanceCurve(AnimationCurve& curve, float distance) const
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    if (MaxDistance > 0.0f && curve.GetKeyCount() != 1)
        return curve.Evaluate(distance / MaxDistance);
    return curve.GetKey(0).value;
}

void AudioSource::ApplyDistanceCurves(float distance, SoundChannelInstance& channel)
{
    m_SpatialBlendLevel = std::clamp(EvaluateDistanceCurve(panLevelCustomCurve, distance), 0.0f, 1.0f);
    const float spreadLevel = EvaluateDistanceCurve(spreadCustomCurve, distance);
    // The curve's 0 to 1 becomes degrees, so 0.5 is 180; values outside are held at 0 and 360.
    const float spread = spreadLevel < 0.0f ? 0.0f : spreadLevel > 1.0f ? 360.0f : spreadLevel * 360.0f;
    const float stereoPan = std::clamp(Pan2D, -1.0f, 1.0f);
    // The spatializer does the placing itself, so the channel gets fixed neutral values. Sending
    // the real ones as well would pan the sound twice.
    if (m_SpatializerDSP != nullptr)
    {
        SourceCall(channel.set3DPanLevel(0.0f), 812, "channel->set3DPanLevel (0.0f)");
        SourceCall(channel.set3DSpread(180.0f), 813, "channel->set3DSpread (180.0f)");
        SourceCall(channel.setPan(0.0f), 814, "channel->setPan (0.0f)");
    }
    else
    {
        SourceCall(channel.set3DPanLevel(m_SpatialBlendLevel), 818, "channel->set3DPanLevel (spatialBlendLevel)");
        SourceCall(channel.set3DSpread(spread), 819, "channel->set3DSpread (spread * 360.0f)");
        SourceCall(channel.setPan(stereoPan), 820, "channel->setPan (stereoPan)");
    }
    if (m_SpatializerData != nullptr)
    {
        // The plugin gets the real levels, and ApplyVolume reads this blend to weigh the
        // attenuation.
        m_SpatializerData->spatialBlend = m_SpatialBlendLevel;
        m_SpatializerData->spread = spread;
        m_SpatializerData->stereoPan = stereoPan;
    }
}

void AudioSource::ApplyReverbMix(float distance, SoundChannelInstance& channel)
{
    // The top of 1.1 allows a boost of at most 1000 millibels. Bypassing the zones gives 0, which
    // becomes the silent level.
    const float mix = BypassReverbZones ? 0.0f : std::clamp(EvaluateDistanceCurve(reverbZoneMixCustomCurve, distance), 0.0f, 1.1f);
    FMOD_REVERB_CHANNELPROPERTIES properties;
    std::memset(&properties, 0, sizeof(properties));
    // The current properties are read first so that only Room changes. The zero fill gives the
    // other fields defined values if the read fails.
    SourceCall(channel.getReverbProperties(&properties), 845, "channel->getReverbProperties (&props)");
    properties.Room = RoomLevelForMix(mix);
    SourceCall(channel.setReverbProperties(&properties), 854, "channel->setReverbProperties(&props)");
    if (m_SpatializerData != nullptr)
        m_SpatializerData->reverbZoneMix = mix;
}

float AudioSource::CalculateRolloff(float distance) const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->m_RolloffScale : 1.0f;
    float level = 1.0f;
    switch (rolloffMode)
    {
        case kRolloffLogarithmic:
            // The global scale stretches only the part beyond MinDistance. With minimum 1,
            // distance 4 and scale 2 the distance becomes 7, and the level falls from 0.25 to
            // about 0.14.
            if (scale != 1.0f && distance > MinDistance)
                distance = MinDistance + scale * (distance - MinDistance);
            // The tiny lower bound avoids dividing by zero when the source is at the listener.
            level = MinDistance / std::max(distance, 0.000001f);
            break;
        case kRolloffLinear:
            // With 1 and 501 as limits, distance 251 gives 250 / 500 = 0.5. Equal limits leave no
            // range to fade over, so the level is full.
            level = MaxDistance - MinDistance > 0.0f ? (MaxDistance - distance) / (MaxDistance - MinDistance) : 1.0f;
            break;
        case kRolloffCustom:
            level = MaxDistance > 0.0f ? const_cast<AnimationCurve&>(rolloffCustomCurve).Evaluate(distance / MaxDistance) : 1.0f;
            break;
        default: level = 1.0f; break;
    }
    // Inside MinDistance both formulas give more than 1, which is cut to full level here.
    return std::clamp(level, 0.0f, 1.0f);
}

// Starts from the source's own rolloff and lets the spatializer replace it. Without a callback, or
// when reading the unit or the callback fails, the rolloff stands.
float AudioSource::GetAttenuation() const
{
    const float distance = DistanceToListener();
    const float level = CalculateRolloff(distance);
    if (m_SpatializerDSP == nullptr || m_SpatializerData == nullptr || m_SpatializerData->distanceAttenuationCallback == nullptr)
        return level;
    void* userData = nullptr;
    if (m_SpatializerDSP->getUserData(&userData) != FMOD_OK)
        return level;
    float attenuated = level;
    // A return of 0 means success, and the plugin's value is then used without clamping.
    if (m_SpatializerData->distanceAttenuationCallback(static_cast<EffectState*>(userData), distance, level, &attenuated) == 0)
        return attenuated;
    return level;
}

// The kit's distance argument is left unnamed because GetAttenuation measures the distance itself.
// A broken link on the way to the source gives 1, which is no attenuation.
float AudioSource::RolloffCallback(FMOD::Channel* channel, float)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != FMOD_OK || userData == nullptr)
        return 1.0f;
    const auto* record = static_cast<const SoundUserDataGeneric*>(userData);
    // The user data is an untyped pointer, so the tag is checked before the record's instance is
    // cast to a channel.
    if (record->tag != kSoundUserDataTagChannelInstance || record->instance == nullptr)
        return 1.0f;
    const auto* instance = static_cast<const SoundChannelInstance*>(record->instance);
    // The owner may be null after Stop or be another type; the cast then gives null and the level
    // stays 1.
    const auto* source = dynamic_cast<const AudioSource*>(instance->owner);
    return source != nullptr ? source->GetAttenuation() : 1.0f;
}
