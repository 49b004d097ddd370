#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Sprites/Sprite.h"
#include "common/runtime/StandInClasses.gen.h"

// The least form of the sprite renderer, until the graphics layer brings the whole one: the
// reference to the sprite it draws, stored as "m_Sprite" (the type-tolerant read takes it from a
// stored renderer and skips the rendering fields). It draws nothing; its class initialiser (the
// default sprite material) arrives with the graphics layer.
class SpriteRenderer : public StandIn::Renderer
{
    ORLEN_DECLARE_OBJECT_CLASS(SpriteRenderer, StandIn::Renderer, false)
public:
    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : StandIn::Renderer(label, mode) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    const PPtr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(const PPtr<Sprite>& sprite) { m_Sprite = sprite; }

private:
    PPtr<Sprite> m_Sprite;
};
