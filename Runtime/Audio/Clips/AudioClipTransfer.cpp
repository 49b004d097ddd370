/*
 * Stores and loads an audio clip through one template, which runs for each kind of transfer, so
 * the order of its calls is the stored layout. The base class part goes first, then the format,
 * the load settings, the resource and the compression format. Moving, adding or dropping a call
 * changes how existing data is read.
 */
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"

template<class Kind>
void AudioClip::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // The enumerations pass through 32-bit temporaries so their stored type stays "int".
    int32_t loadType = m_LoadType;
    transfer.Transfer(loadType, "m_LoadType");
    m_LoadType = loadType;
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    // A one-byte flag precedes, so the position is padded before the next integer.
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    // One alignment covers the three flags above together.
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    int32_t compressionFormat = m_CompressionFormat;
    transfer.Transfer(compressionFormat, "m_CompressionFormat");
    m_CompressionFormat = compressionFormat;
    // A load type beyond the three makes no sound; said here, once a load, rather than at every
    // play that finds nothing to play.
    if constexpr (Kind::IsReading())
    {
        // 0 to 2 pass; -1 or 3 is logged but kept, and SampleClip::CreateSoundFromResource then
        // returns without a sound.
        if (m_LoadType < kAudioClipDecompressOnLoad || m_LoadType > kAudioClipStreaming)
            ErrorStringObject(Format("AudioClip %s has corrupt stored data (an unknown load type %d); it plays nothing.",
                                     ObjectNameForMessage(*this).c_str(), m_LoadType),
                              GetInstanceID());
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(AudioClip)
