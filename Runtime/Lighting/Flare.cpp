/*
 * Reads and writes a flare asset through one templated routine per type, so the order of the calls
 * is the order of the stored data. Flare::Transfer handles the asset itself, and its elements go
 * through Element::Transfer.
 */
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"

template<class Kind>
void Flare::Element::Transfer(Kind& transfer)
{
    transfer.Transfer(imageIndex, "m_ImageIndex");
    transfer.Transfer(position, "m_Position");
    transfer.Transfer(size, "m_Size");
    transfer.Transfer(color, "m_Color");
    transfer.Transfer(useLightColor, "m_UseLightColor");
    transfer.Transfer(rotate, "m_Rotate");
    transfer.Transfer(zoom, "m_Zoom");
    transfer.Transfer(fade, "m_Fade");
    // Four bools end the element, so the stream is aligned again before whatever follows.
    transfer.Align();
}

template<class Kind>
void Flare::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // The texture travels as a PPtr but is kept as a bare instance ID; after the transfer the ID
    // is taken back, which matters when reading.
    PPtr<Texture> texture(textureID);
    transfer.Transfer(texture, "m_FlareTexture");
    textureID = texture.GetInstanceID();
    transfer.Transfer(textureLayout, "m_TextureLayout");
    transfer.Transfer(elements, "m_Elements");
    transfer.Transfer(useFog, "m_UseFog");
    transfer.Align();
    // A new texture, or a new layout, is measured again at the next draw.
    if constexpr (Kind::IsReading())
        halfTexel = Vector2f(-1.0f, -1.0f);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Flare)

void RegisterClassCallbacks_Flare() { RegisterClassCallbacks(Flare::kClassID, &RegisterObjectClass<Flare>, nullptr, nullptr, nullptr); }
