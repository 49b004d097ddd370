// The sprite renderer's stored form: the renderer's fields, then the sprite and the tint.
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"

template<class Kind>
void SpriteRenderer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(SpriteRenderer)
