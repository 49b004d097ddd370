/*
 * Registers the renderer class and transfers its sprite reference as the one field added to the
 * base.
 */
#include "Runtime/Core/ObjectModel/Sprites/SpriteRenderer.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

void RegisterClassCallbacks_SpriteRenderer()
{
    RegisterClassCallbacks(SpriteRenderer::kClassID, &RegisterObjectClass<SpriteRenderer>, nullptr, nullptr, nullptr);
}

template<class Kind>
void SpriteRenderer::Transfer(Kind& transfer)
{
    // The linear kinds read by position, so the base fields must stay first.
    Super::Transfer(transfer);
    TRANSFER(m_Sprite);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(SpriteRenderer)
