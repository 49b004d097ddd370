// The audio source's stored form (version 4) and the conversion of older versions.
#include <type_traits>
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"

namespace
{
// Moves the audio source's settings to and from stored data through one template, so reading and
// writing share the same field order. Only the matching read looks at older versions. Version 1
// takes its own branch, builds a rolloff curve from three numbers and returns early; version 2
// goes through the normal fields and then has three curves rescaled.
constexpr uint32_t kPlayOnAwakeMetaFlags = 0x800;

// Version 2 stored its curves over distances; they are now over distance / MaxDistance.
void NormaliseCurveTime(AnimationCurve& curve, float maxDistance)
{
    // With MaxDistance 500, a key at distance 250 moves to 0.5. A maximum of zero leaves the keys
    // alone, as there is nothing to divide by.
    if (maxDistance > 0.0f)
        curve.ScaleTime(1.0f / maxDistance);
}
} // namespace

template<class Kind>
void AudioSource::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    constexpr bool kMatching = std::is_same_v<Kind, MatchingRead>;
    if constexpr (kMatching)
    {
        // Set for any version other than the current one, whether or not a conversion follows
        // below.
        if (!transfer.IsCurrentVersion())
            m_LegacyConversion = true;
        if (transfer.IsVersion(1))
        {
            // The first version kept three rolloff values in place of the curves.
            transfer.Transfer(m_audioClip, "m_audioClip");
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
            transfer.Align();
            transfer.Transfer(m_Volume, "m_Volume");
            transfer.Transfer(m_Pitch, "m_Pitch");
            // These starting values mean no floor, a cap at full volume and a plain inverse
            // falloff.
            float minVolume = 0.0f;
            float maxVolume = 1.0f;
            float rolloffFactor = 1.0f;
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(Loop, "Loop");
            // The conversion multiplies by m_Volume, so it has to run after that was read.
            // MaxDistance is not among this version's fields, so the value already in the object
            // is used.
            ConvertLegacyRolloff(rolloffFactor, minVolume, maxVolume);
            // Custom mode is what makes CalculateRolloff read the curve just built.
            rolloffMode = kRolloffCustom;
            return;
        }
    }
    transfer.Transfer(OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_audioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeMetaFlags);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(Loop, "Loop");
    transfer.Transfer(Mute, "Mute");
    transfer.Transfer(Spatialize, "Spatialize");
    // Pads after the three flags so that the next number starts aligned.
    transfer.Align();
    transfer.Transfer(Priority, "Priority");
    transfer.Transfer(DopplerLevel, "DopplerLevel");
    transfer.Transfer(MinDistance, "MinDistance");
    transfer.Transfer(MaxDistance, "MaxDistance");
    transfer.Transfer(Pan2D, "Pan2D");
    // The mode passes through a fixed 32-bit integer and is copied back, which changes nothing
    // when writing.
    int32_t mode = rolloffMode;
    transfer.Transfer(mode, "rolloffMode");
    rolloffMode = mode;
    transfer.Transfer(BypassEffects, "BypassEffects");
    transfer.Transfer(BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(rolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(panLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(spreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(reverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    if constexpr (Kind::IsReading())
    {
        // Curves just read must not answer from values cached for their old keys.
        for (AnimationCurve* curve : {&rolloffCustomCurve, &panLevelCustomCurve, &spreadCustomCurve, &reverbZoneMixCustomCurve})
            curve->InvalidateCache();
    }
    if constexpr (kMatching)
    {
        // Runs after the fields because it needs the MaxDistance that was read. The reverb curve
        // is not rescaled.
        if (transfer.IsVersion(2))
            for (AnimationCurve* curve : {&rolloffCustomCurve, &panLevelCustomCurve, &spreadCustomCurve})
                NormaliseCurveTime(*curve, MaxDistance);
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(AudioSource)

void AudioSource::ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume)
{
    // Inverse falloff held between the two limits: volume 1, factor 1 and distance 4 give 0.25. At
    // distance 0 the same factor makes the denominator 0, so the plain volume is used instead.
    const auto level = [&](float t) {
        const float denominator = (t - 1.0f) * rolloffFactor + 1.0f;
        const float gain = m_Volume * (denominator > 0.0f ? 1.0f / denominator : 1.0f);
        return std::max(minVolume, std::min(maxVolume, gain));
    };
    AnimationCurve& curve = rolloffCustomCurve;
    curve.RemoveKeys(0, curve.GetKeyCount());
    curve.AddKey(Keyframe(0.0f, level(0.0f), 0.0f, 0.0f));
    // Doubling puts the keys close together where the falloff is steep. With MaxDistance 500 they
    // run from 0.1 to 409.6, 13 keys besides the two ends.
    for (float t = 0.1f; t < MaxDistance; t *= 2.0f)
    {
        const float step = t / 10.0f;
        const float value = level(t);
        // The incoming and outgoing slopes are measured separately over a tenth of the distance,
        // so a bend at a volume limit is kept.
        curve.AddKey(Keyframe(t, value, (value - level(t - step)) / step, (level(t + step) - value) / step));
    }
    curve.AddKey(Keyframe(MaxDistance, level(MaxDistance), 0.0f, 0.0f));
}
