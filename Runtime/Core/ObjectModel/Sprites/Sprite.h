#pragma once
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"

// The least form of the sprite asset, until the graphics layer brings the whole one: the rectangle,
// the pivot offset and the scale that sizing a rect transform needs. It stores them under the
// sprite's own field names ("m_Rect", "m_Offset", "m_PixelsToUnits"), so the type-tolerant read
// takes them from a stored sprite and skips its render data.
class Sprite : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(Sprite, NamedObject, false)
public:
    static constexpr float kDefaultPixelsToUnits = 100.0f;

    Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // The rectangle in the source image, in pixels.
    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    // The pivot's offset from the rectangle's centre, in pixels.
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }

    // The sprite's local bounds with its pivot placed at (x, y): centre (x, y) less the offset in
    // units, extent half the size in units and 0.1 in depth.
    AABB GetBounds(float x, float y) const;

private:
    Rectf m_Rect;
    Vector2f m_Offset;
    float m_PixelsToUnits = kDefaultPixelsToUnits;
};
