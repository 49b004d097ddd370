#pragma once
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Rect.h"

class Component;

// What a rect transform added beside a SpriteRenderer needs of the renderer's sprite. The sprite
// classes live in the graphics layer, which installs the query when it starts; until then a
// SpriteRenderer counts as one without a sprite.
struct SpriteLayoutFacts
{
    Rectf rect;              // the sprite's "m_Rect", in pixels
    float pixelsToUnits = 0; // the sprite's "m_PixelsToUnits", as stored (may be zero)
    AABB boundsAtZeroPivot;  // the sprite's local bounds for a pivot offset of (0, 0)
};

// Resolves the renderer's sprite reference; false when it names no (live) sprite.
using SpriteLayoutQuery = bool (*)(Component& spriteRenderer, SpriteLayoutFacts& facts);

void SetSpriteLayoutQuery(SpriteLayoutQuery query);
