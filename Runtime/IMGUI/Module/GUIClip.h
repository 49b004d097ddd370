#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"

class InputEvent;
namespace Orlen
{
class Material;
}

// The hide flags of the GUI's own resources (clip texture, materials): never saved, never shown.
inline constexpr uint32_t kGUIResourceHideFlags = 61;

// One entry of the GUI's clip stack.
struct GUIClip
{
    Rectf physicalRect; // the visible part in absolute GUI coordinates, inside the parent's
    Rectf screenRect;   // as requested, relative to the parent
    Vector2f scrollOffset = Vector2f(0.0f, 0.0f);
    Vector2f globalScrollOffset = Vector2f(0.0f, 0.0f); // this clip's plus the parent's
    Vector2f renderOffset = Vector2f(0.0f, 0.0f);
};

// The stack of clip rectangles every GUI draw happens inside, the GUI matrix, and the event's
// pointer mapped into the top clip. No scissor is used: for a repaint the clip texture (through its
// texture matrix) lets the GUI shaders discard what lies outside the visible rectangle.
class GUIClipState
{
public:
    // At each callback start: the pointer remembered, identity matrix, the root clip pushed.
    void BeginOnGUI(InputEvent& event);
    // Balance check (not for ignored and used events), the root popped and the pointer restored.
    void EndOnGUI(InputEvent& event);
    // A callback that threw: the stack is emptied.
    void EndThroughException() { m_Stack.clear(); }

    void Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset, bool resetOffset);
    void Pop(InputEvent& event);
    // A matrix without inverse is refused with an error; the previous one stays.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }

    // An absolute point in the top clip's local coordinates; (0, 0) with an empty stack.
    Vector2f Unclip(Vector2f absolute) const;

    const dynamic_array<GUIClip>& GetStack() const { return m_Stack; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInsideClip() const { return m_MouseInsideClip != 0; }
    Vector2f GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }

private:
    void Apply(InputEvent& event);
    void UpdateEventPosition(InputEvent& event);
    void ApplyDeviceState(const GUIClip& top);
    // inverse × (p, 0, 1), divided by w (0 when w is within 1e-7 of zero).
    Vector2f InverseProject(Vector2f point) const;

    dynamic_array<GUIClip> m_Stack{kMemUtility};
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition = Vector2f(0.0f, 0.0f);
    Vector2f m_AbsoluteLastMousePosition = Vector2f(0.0f, 0.0f);
    Rectf m_VisibleRect;
    int32_t m_MouseInsideClip = 0; // all bits set when inside
};

// The texture matrix that maps the rectangle's corners to 1/16 and 15/16 of the clip texture,
// written into the device's built-in "_GUIClipTextureMatrix".
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect);
void SetGUIClipTextureMatrix(const Rectf& rect);
// The clip texture "OrlenGUIClip" (bound as "_GUIClipTexture") and the material of the built-in
// "Internal-GUITextureClip.shader", each made once on first use and never destroyed; the material
// is null without that shader.
class Texture2D* GetGUIClipTexture();
Orlen::Material* GetGUITextureClipMaterial();
// The process forgets both (they are destroyed with every other object).
void ForgetGUIClipResources();
// A clip material for processes without the built-in resources (benchmarks); null: the built-in one.
Orlen::Material* GetGUITextureClipMaterialOverride();
void SetGUITextureClipMaterialOverrideForTesting(Orlen::Material* material);
