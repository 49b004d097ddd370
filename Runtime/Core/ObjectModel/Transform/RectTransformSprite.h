#pragma once
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Rect.h"

class Component;

// What a rect transform added beside a SpriteRenderer needs of the renderer's sprite. The whole
// sprite classes live in the graphics layer, which sets the query when it registers them; without
// it no renderer has a sprite.
struct SpriteLayoutFacts
{
    Rectf rect;              // the sprite's "m_Rect", in pixels
    float pixelsToUnits = 0; // the sprite's "m_PixelsToUnits", as stored (may be zero)
    AABB boundsAtZeroPivot;  // the sprite's local bounds for a pivot offset of (0, 0)
};

class ISpriteLayoutQuery
{
public:
    virtual ~ISpriteLayoutQuery() = default;
    // Resolves the renderer's sprite reference; false when it names no (live) sprite.
    virtual bool GetSpriteLayoutFacts(Component& spriteRenderer, SpriteLayoutFacts& facts) = 0;
};

ISpriteLayoutQuery* GetISpriteLayoutQuery();
void SetISpriteLayoutQuery(ISpriteLayoutQuery* query);

// The installed query, else one that answers "no sprite" for every renderer.
ISpriteLayoutQuery& GetActiveSpriteLayoutQuery();
