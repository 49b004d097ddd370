/*
 * Transfers a sprite's fields, base class first, and converts its pixel rectangle and pivot offset
 * to bounds in units.
 */
#include "Runtime/Core/ObjectModel/Sprites/Sprite.h"
#include <cmath>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

void RegisterClassCallbacks_Sprite()
{
    RegisterClassCallbacks(Sprite::kClassID, &RegisterObjectClass<Sprite>, nullptr, nullptr, nullptr);
}

template<class Kind>
void Sprite::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Rect);
    TRANSFER(m_Offset);
    TRANSFER(m_PixelsToUnits);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(Sprite)

AABB Sprite::GetBounds(float x, float y) const
{
    // Only the rectangle's size counts; its position in the image does not enter the result.
    const float width = m_Rect.width / m_PixelsToUnits;
    const float height = m_Rect.height / m_PixelsToUnits;
    const Vector3f center(x - m_Offset.x / m_PixelsToUnits, y - m_Offset.y / m_PixelsToUnits, 0.0f);
    // Width -40 at 10 pixels per unit gives a half extent of 2, not -2.
    return AABB(center, Vector3f(std::fabs(width) * 0.5f, std::fabs(height) * 0.5f, 0.1f));
}
