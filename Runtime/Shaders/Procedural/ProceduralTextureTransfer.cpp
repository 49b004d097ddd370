/*
 * Stores and loads a procedural texture's settings, baked pixels and the lasting part of its
 * output record. A remapping transfer stops after the base class and the material reference.
 * Run-time members such as the upload state and instance ID are not transferred; AwakeAfterLoad
 * sets the ID and picks what to upload.
 */
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"

template<class Kind>
void ProceduralTexture::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    if constexpr (Kind::IsRemapping())
    {
        return;
    }
    else
    {
        // Two 32-bit UIDs travel as one number with packageUID in the upper half: package 0x12 and
        // current 0x34 give 0x1200000034.
        uint64_t textureUID = m_Record.GetTextureUID();
        transfer.Transfer(textureUID, "m_SubstanceTextureUID");
        transfer.Transfer(m_Record.type, "Type");
        transfer.Transfer(m_Record.alphaSource, "AlphaSource");
        uint64_t alphaUID = m_Record.GetAlphaSourceUID();
        transfer.Transfer(alphaUID, "m_AlphaSourceUID");
        bool grayscale = m_Record.alphaSourceIsGrayscale != 0;
        bool inverted = m_Record.alphaSourceIsInverted != 0;
        transfer.Transfer(grayscale, "AlphaSourceIsGrayscale");
        transfer.Transfer(inverted, "m_AlphaSourceIsInverted");
        transfer.Align();
        transfer.Transfer(m_Record.mipmaps, "m_Mipmaps");
        transfer.Transfer(m_Record.format, "Format");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        TransferListField(transfer, m_BakedData, "m_BakedData", 0);
        transfer.Align();
        transfer.Transfer(m_BakedParameters, "m_BakedParameters");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        // The record is updated from the locals on reading alone, since for a write they already
        // came from it.
        if constexpr (Kind::IsReading())
        {
            m_Record.SetTextureUID(textureUID);
            m_Record.SetAlphaSourceUID(alphaUID);
            m_Record.alphaSourceIsGrayscale = grayscale ? 1 : 0;
            m_Record.alphaSourceIsInverted = inverted ? 1 : 0;
        }
        // Only four output formats exist.
        if (static_cast<uint32_t>(m_Record.format) > 3)
            m_Record.format = 0;
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(ProceduralTexture)
