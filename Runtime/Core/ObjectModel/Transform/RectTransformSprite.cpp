// Sizing a rect transform after the sprite of a SpriteRenderer on its game object.
#include "Runtime/Core/ObjectModel/Transform/RectTransformSprite.h"
#include <cmath>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"

namespace
{
constexpr int kSpriteRendererClassID = 212;

SpriteLayoutQuery gSpriteLayoutQuery = nullptr;

bool IsFinite(const Vector2f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}
} // namespace

void SetSpriteLayoutQuery(SpriteLayoutQuery query)
{
    gSpriteLayoutQuery = query;
}

void RectTransform::ResetFromContext()
{
    Transform::ResetFromContext();
    GameObject* gameObject = GetGameObjectPtr();
    Component* renderer = gameObject != nullptr ? gameObject->FindComponentDerivedFrom(kSpriteRendererClassID) : nullptr;
    if (renderer == nullptr)
        return;

    SpriteLayoutFacts sprite;
    if (gSpriteLayoutQuery == nullptr || !gSpriteLayoutQuery(*renderer, sprite))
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
