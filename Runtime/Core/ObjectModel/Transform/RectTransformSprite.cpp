// Sizing a rect transform after the sprite of a SpriteRenderer on its game object.
#include "Runtime/Core/ObjectModel/Transform/RectTransformSprite.h"
#include <cmath>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(ISpriteLayoutQuery)

namespace
{
// Without the graphics layer there are no sprites to size a rect after.
class NoSpriteLayoutQuery final : public ISpriteLayoutQuery
{
public:
    bool GetSpriteLayoutFacts(Component&, SpriteLayoutFacts&) override { return false; }
};
constinit NoSpriteLayoutQuery s_NoSpriteLayoutQuery;

bool IsFinite(const Vector2f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}
} // namespace

ISpriteLayoutQuery& GetActiveSpriteLayoutQuery()
{
    ISpriteLayoutQuery* installed = GetISpriteLayoutQuery();
    return installed != nullptr ? *installed : s_NoSpriteLayoutQuery;
}

void RectTransform::ResetFromContext()
{
    Transform::ResetFromContext();
    GameObject* gameObject = GetGameObjectPtr();
    Component* renderer = gameObject != nullptr ? gameObject->FindComponentDerivedFrom(kClassSpriteRenderer) : nullptr;
    if (renderer == nullptr)
        return;

    SpriteLayoutFacts sprite;
    if (!GetActiveSpriteLayoutQuery().GetSpriteLayoutFacts(*renderer, sprite))
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }

    // Sprite data comes from files: a stored pixels-to-units of zero (or a broken rectangle) would
    // give an infinite or NaN size, and from it NaN pivots that poison every rectangle below. Such
    // values are not stored; the layout keeps what it had.
    const Vector2f size(sprite.rect.width / sprite.pixelsToUnits, sprite.rect.height / sprite.pixelsToUnits);
    if (!IsFinite(size))
        return;
    SetSizeDelta(size);
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    // The pivot sits where the sprite's origin lies within its bounds.
    const Vector3f boundsMin = sprite.boundsAtZeroPivot.GetMin();
    const Vector2f pivot(-boundsMin.x / size.x, -boundsMin.y / size.y);
    if (IsFinite(pivot))
        SetPivot(pivot);
}
