/*
 * Checks the settings an AudioSource holds apart from playback: the values of a new and a reset
 * source, the ranges that CheckConsistency keeps, the order of the stored fields and the
 * conversion of older data. No test here calls Start or plays anything. Old data is imitated by
 * ReadAsVersion, which saves a source in the running layout and relabels it before reading it
 * back. The conversions of versions 1 and 2 are checked straight after the read, that of version 3
 * after a further CheckConsistency.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

namespace
{
class AudioSourceSettingsTest : public audiotest::AudioManagerTest
{
protected:
    // The source read back through the matching reader from data stored as that version (the
    // running layout with the stored version changed: version 1 reads only some of it).
    AudioSource* ReadAsVersion(AudioSource& stored, int16_t version)
    {
        TypeTree tree;
        BuildTypeTreeOfObject(stored, tree, 0);
        // Node 0 is the root, so this is the version of the whole source. Only the description
        // changes; the bytes are the same whichever version is asked for.
        tree.NodeAt(0).version = version;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        SaveObjectToBytes(stored, bytes, 0);
        AudioSource* read = Make<AudioSource>();
        MemoryCacheReader reader(bytes);
        const uint64_t end = ReadObjectWithMatchingRead(*read, tree.Root(), reader, 0, bytes.size(), 0);
        if (version != 1)
        {
            EXPECT_EQ(end, bytes.size());
        }
        return read;
    }

    // Returns a copy, so the keys stay usable after the curve is changed again.
    static std::vector<Keyframe> KeysOf(const AnimationCurve& curve)
    {
        return std::vector<Keyframe>(curve.GetKeys().begin(), curve.GetKeys().end());
    }
};

TEST_F(AudioSourceSettingsTest, ANewSourceIsThreeDimensionalAndAResetOneTwoDimensional)
{
    AudioSource* source = Make<AudioSource>();
    EXPECT_EQ(source->rolloffCustomCurve.GetKeyCount(), 0);
    ASSERT_EQ(source->panLevelCustomCurve.GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(source->panLevelCustomCurve.GetKey(0).value, 1.0f);
    EXPECT_EQ(source->panLevelCustomCurve.GetPreInfinity(), 2);
    EXPECT_EQ(source->panLevelCustomCurve.GetPostInfinity(), 2);

    // These settings are moved off their defaults first, so that the values found afterwards must
    // come from Reset.
    source->m_Volume = 0.2f;
    source->Priority = 7;
    source->MaxDistance = 30.0f;
    source->Spatialize = true;
    source->m_PlayOnAwake = false;
    source->Reset();
    EXPECT_FLOAT_EQ(source->m_Volume, 1.0f);
    EXPECT_FLOAT_EQ(source->m_Pitch, 1.0f);
    EXPECT_EQ(source->Priority, 128);
    EXPECT_FLOAT_EQ(source->MinDistance, 1.0f);
    EXPECT_FLOAT_EQ(source->MaxDistance, 500.0f);
    EXPECT_FALSE(source->Spatialize);
    EXPECT_TRUE(source->m_PlayOnAwake);
    // A new source has no rolloff keys at all, and Reset supplies the line from 1 down to 0. Its
    // time runs from 0 to 1 as a share of MaxDistance, not in units of distance.
    ASSERT_EQ(source->rolloffCustomCurve.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(source->rolloffCustomCurve.GetKey(0).value, 1.0f);
    EXPECT_FLOAT_EQ(source->rolloffCustomCurve.GetKey(1).time, 1.0f);
    EXPECT_FLOAT_EQ(source->rolloffCustomCurve.GetKey(1).value, 0.0f);
    EXPECT_FLOAT_EQ(source->panLevelCustomCurve.GetKey(0).value, 0.0f);
    EXPECT_FLOAT_EQ(source->spreadCustomCurve.GetKey(0).value, 0.0f);
    EXPECT_FLOAT_EQ(source->reverbZoneMixCustomCurve.GetKey(0).value, 1.0f);
}

TEST_F(AudioSourceSettingsTest, ConsistencyKeepsEverySettingInItsRange)
{
    struct Case
    {
        float volume, pitch, doppler, minDistance, maxDistance;
        int priority;
        float expectedVolume, expectedPitch, expectedDoppler, expectedMin, expectedMax;
        int expectedPriority;
    };
    // The first row passes the upper limits and the second the lower ones, while the third is in
    // range and must come through unchanged. A maximum distance below the minimum is lifted to
    // just above it, so 10 with a minimum of 20 becomes 20.000001. The minimum itself is not
    // lowered to fit. Priority may reach 256 inclusive.
    const Case cases[] = {
        {1.7f, 4.0f, 9.0f, 20.0f, 10.0f, 300, 1.0f, 3.0f, 5.0f, 20.0f, 20.000001f, 256},
        {-1.0f, -4.0f, -1.0f, -2.0f, 5.0f, -5, 0.0f, -3.0f, 0.0f, 0.0f, 5.0f, 0},
        {0.5f, 1.5f, 2.0f, 1.0f, 500.0f, 128, 0.5f, 1.5f, 2.0f, 1.0f, 500.0f, 128},
    };
    for (const Case& c : cases)
    {
        AudioSource* source = Make<AudioSource>();
        source->m_Volume = c.volume;
        source->m_Pitch = c.pitch;
        source->DopplerLevel = c.doppler;
        source->MinDistance = c.minDistance;
        source->MaxDistance = c.maxDistance;
        source->Priority = c.priority;
        source->CheckConsistency();
        EXPECT_FLOAT_EQ(source->m_Volume, c.expectedVolume);
        EXPECT_FLOAT_EQ(source->m_Pitch, c.expectedPitch);
        EXPECT_FLOAT_EQ(source->DopplerLevel, c.expectedDoppler);
        EXPECT_FLOAT_EQ(source->MinDistance, c.expectedMin);
        EXPECT_FLOAT_EQ(source->MaxDistance, c.expectedMax);
        EXPECT_EQ(source->Priority, c.expectedPriority);
    }

    // A one-key curve is clamped (the reverb send up to 1.1); a longer curve keeps its values.
    AudioSource* source = Make<AudioSource>();
    Keyframe single(0.0f, 1.5f);
    source->reverbZoneMixCustomCurve.Assign(&single, &single + 1);
    Keyframe two[] = {Keyframe(0.0f, 1.5f), Keyframe(1.0f, 2.0f)};
    source->spreadCustomCurve.Assign(two, two + 2);
    // The same key of 1.5 goes into two curves with different limits: the pan level ends at 1.0,
    // the reverb send at 1.1.
    source->panLevelCustomCurve.Assign(&single, &single + 1);
    source->CheckConsistency();
    EXPECT_FLOAT_EQ(source->reverbZoneMixCustomCurve.GetKey(0).value, 1.1f);
    EXPECT_FLOAT_EQ(source->panLevelCustomCurve.GetKey(0).value, 1.0f);
    EXPECT_FLOAT_EQ(source->spreadCustomCurve.GetKey(0).value, 1.5f);
    EXPECT_FLOAT_EQ(source->spreadCustomCurve.GetKey(1).value, 2.0f);
}

TEST_F(AudioSourceSettingsTest, TheStoredFieldsKeepTheirOrderAndRoundTripInBothByteOrders)
{
    AudioSource* source = Make<AudioSource>();
    TypeTree tree;
    BuildTypeTreeOfObject(*source, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "AudioSource");
    EXPECT_EQ(tree.NodeAt(0).version, 4);
    std::vector<std::string> fields;
    uint32_t playOnAwakeFlags = 0;
    // Only the direct children of the root are visited, so a curve or a reference counts as one
    // entry and its inner fields do not appear.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        fields.push_back(std::string(field.Name()) + " " + field.Type());
        if (std::string(field.Name()) == "m_PlayOnAwake")
            playOnAwakeFlags = field.GetNode()->metaFlags;
    }
    // Name, type and order are fixed together. The round trip below could not notice a moved or
    // renamed field, because it writes and reads with the same code.
    const std::vector<std::string> expected = {
        "m_GameObject PPtr<GameObject>", "m_Enabled UInt8", "OutputAudioMixerGroup PPtr<AudioMixerGroup>",
        "m_audioClip PPtr<AudioClip>", "m_PlayOnAwake bool", "m_Volume float", "m_Pitch float", "Loop bool", "Mute bool",
        "Spatialize bool", "Priority int", "DopplerLevel float", "MinDistance float", "MaxDistance float", "Pan2D float",
        "rolloffMode int", "BypassEffects bool", "BypassListenerEffects bool", "BypassReverbZones bool",
        "rolloffCustomCurve AnimationCurve", "panLevelCustomCurve AnimationCurve", "spreadCustomCurve AnimationCurve",
        "reverbZoneMixCustomCurve AnimationCurve"};
    EXPECT_EQ(fields, expected);
    EXPECT_NE(playOnAwakeFlags & 0x800u, 0u);

    AudioClip* clip = Make<AudioClip>();
    source->m_audioClip = clip;
    // The values differ from the defaults, so a field that was skipped on loading would show in
    // the copy.
    source->m_Volume = 0.25f;
    source->Loop = true;
    source->Priority = 3;
    source->MaxDistance = 42.0f;
    source->rolloffMode = kRolloffLinear;
    source->BypassListenerEffects = true;
    Keyframe keys[] = {Keyframe(0.0f, 1.0f, 0.5f, -0.5f), Keyframe(0.75f, 0.25f)};
    source->rolloffCustomCurve.Assign(keys, keys + 2);
    // Saving and loading get the same options; the bytes do not match the reader if only one side
    // swaps.
    for (uint32_t options : {0u, uint32_t(kTransferSwapByteOrder)})
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        SaveObjectToBytes(*source, bytes, options);
        AudioSource* copy = Make<AudioSource>();
        LoadObjectFromBytes(*copy, bytes, options);
        EXPECT_EQ(copy->GetAudioClip(), clip);
        EXPECT_FLOAT_EQ(copy->m_Volume, 0.25f);
        EXPECT_TRUE(copy->Loop);
        EXPECT_EQ(copy->Priority, 3);
        EXPECT_FLOAT_EQ(copy->MaxDistance, 42.0f);
        EXPECT_EQ(copy->rolloffMode, kRolloffLinear);
        EXPECT_TRUE(copy->BypassListenerEffects);
        ASSERT_EQ(copy->rolloffCustomCurve.GetKeyCount(), 2);
        EXPECT_FLOAT_EQ(copy->rolloffCustomCurve.GetKey(0).inSlope, 0.5f);
        EXPECT_FLOAT_EQ(copy->rolloffCustomCurve.GetKey(1).time, 0.75f);
        // Data in the present layout must not be taken for old data, or its curve times, which are
        // already shares of MaxDistance, would be rescaled once more.
        EXPECT_FALSE(copy->HasLegacyConversion());
    }
}

TEST_F(AudioSourceSettingsTest, VersionTwoCurvesAreRescaledToNormalisedDistances)
{
    AudioSource* stored = Make<AudioSource>();
    stored->MaxDistance = 50.0f;
    // Version 2 keeps curve times in units of distance, so with a maximum of 50 the key at 25 must
    // come back at 25 / 50 = 0.5.
    Keyframe rolloff[] = {Keyframe(0.0f, 1.0f), Keyframe(25.0f, 0.5f, 0.2f, -0.1f)};
    stored->rolloffCustomCurve.Assign(rolloff, rolloff + 2);
    Keyframe reverb[] = {Keyframe(0.0f, 1.0f), Keyframe(25.0f, 0.5f)};
    stored->reverbZoneMixCustomCurve.Assign(reverb, reverb + 2);
    AudioSource* read = ReadAsVersion(*stored, 2);
    EXPECT_TRUE(read->HasLegacyConversion());
    ASSERT_EQ(read->rolloffCustomCurve.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(read->rolloffCustomCurve.GetKey(1).time, 0.5f);
    // Time shrinks by a factor of 50, so slopes grow by the same factor to keep the shape: 0.2
    // becomes 10 and −0.1 becomes −5.
    EXPECT_FLOAT_EQ(read->rolloffCustomCurve.GetKey(1).inSlope, 0.2f * 50.0f);
    EXPECT_FLOAT_EQ(read->rolloffCustomCurve.GetKey(1).outSlope, -0.1f * 50.0f);
    EXPECT_FLOAT_EQ(read->reverbZoneMixCustomCurve.GetKey(1).time, 25.0f); // left as read
}

TEST_F(AudioSourceSettingsTest, VersionOneRolloffValuesBecomeACustomCurve)
{
    AudioSource* stored = Make<AudioSource>();
    stored->m_Volume = 1.0f;
    AudioSource* read = ReadAsVersion(*stored, 1); // stored without the three old values: defaults 0, 1, 1
    EXPECT_EQ(read->rolloffMode, kRolloffCustom);
    EXPECT_FLOAT_EQ(read->MaxDistance, 500.0f);
    std::vector<float> times;
    for (const Keyframe& key : KeysOf(read->rolloffCustomCurve))
        times.push_back(key.time);
    // The keys are a 0, then times doubling from 0.1 while they stay below the maximum distance,
    // then the maximum itself. Doubling a float is exact, so this loop adds no rounding of its
    // own.
    std::vector<float> expected = {0.0f};
    for (float t = 0.1f; t < 500.0f; t *= 2.0f)
        expected.push_back(t);
    expected.push_back(500.0f);
    ASSERT_EQ(times.size(), expected.size());
    EXPECT_EQ(times.size(), 15u); // 0, 0.1 · 2^0 … 0.1 · 2^12 = 409.6, 500
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_FLOAT_EQ(times[i], expected[i]) << i;

    // The level follows 1 / ((t − 1) · R + 1) between the stored minimum and maximum volume.
    read->m_Volume = 1.0f;
    read->MaxDistance = 10.0f;
    // The arguments are the factor R, the minimum and the maximum volume. The source was already
    // converted while being read, and this call replaces those 15 keys instead of adding to them.
    read->ConvertLegacyRolloff(1.0f, 0.2f, 0.9f);
    const std::vector<Keyframe> keys = KeysOf(read->rolloffCustomCurve);
    ASSERT_EQ(keys.size(), 9u); // 0, 0.1 … 6.4, 10
    // With R = 1 the formula shrinks to 1 / t, held between 0.2 and 0.9.
    const auto level = [](float t) { return std::max(0.2f, std::min(0.9f, 1.0f / t)); };
    EXPECT_FLOAT_EQ(keys[0].value, 0.9f); // no positive denominator at 0: full volume, capped
    EXPECT_FLOAT_EQ(keys[3].value, 0.9f); // 1 / 0.4, capped
    EXPECT_FLOAT_EQ(keys[6].time, 3.2f);
    EXPECT_FLOAT_EQ(keys[6].value, 0.3125f);
    // Each slope is a one-sided difference over a tenth of the key's time, here 0.32. The way in
    // gives (0.3125 − 1 / 2.88) / 0.32, about −0.109, and the way out (1 / 3.52 − 0.3125) / 0.32,
    // about −0.089, so the two sides of a key differ.
    EXPECT_NEAR(keys[6].inSlope, (0.3125f - level(3.2f - 0.32f)) / 0.32f, 1e-5f);
    EXPECT_NEAR(keys[6].outSlope, (level(3.2f + 0.32f) - 0.3125f) / 0.32f, 1e-5f);
    EXPECT_FLOAT_EQ(keys[7].value, 0.2f); // 1 / 6.4, raised to the minimum
    EXPECT_FLOAT_EQ(keys.back().time, 10.0f);
    EXPECT_FLOAT_EQ(keys.back().value, 0.2f);
    // The curve has nothing before its first key or after its last, and the slopes there are 0.
    EXPECT_FLOAT_EQ(keys[0].inSlope, 0.0f);
    EXPECT_FLOAT_EQ(keys.back().outSlope, 0.0f);
}

TEST_F(AudioSourceSettingsTest, OlderDataPlayingAClipNotMarkedThreeDimensionalBecomesTwoDimensional)
{
    for (bool legacy3D : {false, true})
    {
        AudioClip* clip = Make<AudioClip>();
        clip->m_Legacy3D = legacy3D;
        AudioSource* stored = Make<AudioSource>();
        // The dimension comes from the clip's flag, not from anything stored in the source, so the
        // clip has to be assigned before the source is saved.
        stored->m_audioClip = clip;
        AudioSource* read = ReadAsVersion(*stored, 3);
        read->CheckConsistency();
        EXPECT_FLOAT_EQ(read->panLevelCustomCurve.GetKey(0).value, legacy3D ? 1.0f : 0.0f);
        // The reverb send follows the clip's flag too. A converted 2-D source therefore sends
        // nothing to the reverb, unlike one made 2-D by Reset, which keeps a send of 1.
        EXPECT_FLOAT_EQ(read->reverbZoneMixCustomCurve.GetKey(0).value, legacy3D ? 1.0f : 0.0f);
    }
}
} // namespace
