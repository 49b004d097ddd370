/*
 * Lists the audio manager's settings field by field, after those of its base class, in one
 * template body for every kind of transfer. Each string is the stored key, so renaming a member
 * must leave it alone.
 */
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

namespace
{
// The global volume carries this flag in stored trees.
constexpr uint32_t kVolumeMetaFlags = 0x800;
} // namespace

template<class Kind>
void AudioManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", kVolumeMetaFlags);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    // Ends the record on an aligned position after the single bool, so whatever is transferred
    // next does not start mid-word.
    transfer.Align();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(AudioManager)
