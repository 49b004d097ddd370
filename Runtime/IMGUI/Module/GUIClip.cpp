/*
 * Keeps the nested clip rectangles of the GUI and makes the event's pointer, the visible rectangle
 * and, for a repaint, the device's projection follow the top one. BeginOnGUI has to come first: it
 * stores the absolute pointer and pushes the root clip that Push and Pop build on. Changes made by
 * Push, Pop or SetMatrix are passed on by Apply, which works from the stored absolute pointer, so
 * mapping errors don't add up. EndOnGUI gives the event its absolute pointer back. The clip
 * texture and its material are made on demand and kept in file-wide pointers.
 */
#include "Runtime/IMGUI/Module/GUIClip.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Player/Input/InputEvent.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// The root clip spans -10000 to 30000 on both axes, so ordinary GUI coordinates lie well inside
// it, negative ones included.
constexpr float kRootOrigin = -10000.0f;
constexpr float kRootSize = 40000.0f;

Texture2D* gClipTexture = nullptr;

// The clip stack's complaints name no source file.
void ClipError(const char* message) { LogMessageSink(message, 0, "", 0, kLogModeError, 0, 0, 0); }
Orlen::Material* gClipMaterial = nullptr;

// m × (x, y, z, 1) divided by its w, or (0, 0) when w is within 1e-7 of zero.
Vector2f ProjectPoint(const Matrix4x4f& m, float x, float y, float z)
{
    const float px = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3);
    const float py = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3);
    const float pw = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3);
    // Guards the division below; the caller gets the origin instead of infinities or NaN.
    if (std::fabs(pw) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(px / pw, py / pw);
}
} // namespace

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    // Both positions are saved before Apply overwrites the event's pointer with local coordinates.
    m_AbsoluteMousePosition = event.mousePosition;
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    // Drops whatever an unbalanced earlier event left behind.
    m_Stack.clear();
    GUIClip root;
    root.physicalRect = root.screenRect = Rectf(kRootOrigin, kRootOrigin, kRootSize, kRootSize);
    // The scroll cancels the root's origin, so local and absolute coordinates agree: Unclip gives
    // p - 10000 + 10000 = p.
    root.scrollOffset = Vector2f(-kRootOrigin, -kRootOrigin);
    m_Stack.push_back(root);
    Apply(event);
}

void GUIClipState::Push(InputEvent& event, const Rectf& r, Vector2f s, Vector2f ro, bool resetOffset)
{
    if (m_Stack.empty())
    {
        ClipError("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClip& parent = m_Stack.back();
    const Rectf& pr = parent.physicalRect;
    // The requested rectangle is relative to the parent's content, so the parent's position and
    // scroll are both added. This is the reverse of the subtraction in Unclip.
    const float x0 = r.x + pr.x + parent.scrollOffset.x;
    const float y0 = r.y + pr.y + parent.scrollOffset.y;
    const float x1 = x0 + r.width;
    const float y1 = y0 + r.height;
    float left = x0;
    float top = y0;
    // A child reaching past the parent's left or top edge keeps its local coordinates: its scroll
    // absorbs what was cut off.
    if (x0 < pr.x)
    {
        // With the parent at 100 and an unscrolled child at -5 of width 50, x0 is 95: left becomes
        // 100, the scroll -5 and the width 45. The absolute point 100 is then still 5 in the
        // child.
        s.x += x0 - pr.x;
        left = pr.x;
    }
    if (y0 < pr.y)
    {
        s.y += y0 - pr.y;
        top = pr.y;
    }
    // The outer max keeps the size from going negative. A child at 250 to 300 in a parent ending
    // at 200 gets right = left = 250, an empty clip.
    const float right = std::max(std::min(x1, pr.x + pr.width), left);
    const float bottom = std::max(std::min(y1, pr.y + pr.height), top);

    GUIClip clip;
    clip.physicalRect = Rectf(left, top, right - left, bottom - top);
    clip.screenRect = r;
    clip.scrollOffset = s;
    // Uses s after the cut above, so the sum includes what the clipping absorbed.
    clip.globalScrollOffset = s + parent.globalScrollOffset;
    // A reset starts the render offset from this clip's own position and scroll; otherwise it
    // builds on the parent's.
    clip.renderOffset = resetOffset ? s + Vector2f(left, top) + ro : parent.renderOffset + ro;
    // The references parent and pr point into the stack, so they must not be used after this call,
    // which may move the entries.
    m_Stack.push_back(clip);
    Apply(event);
}

void GUIClipState::Pop(InputEvent& event)
{
    // The root can't be popped here; only EndOnGUI takes it off.
    if (m_Stack.size() <= 1)
    {
        ClipError("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    // Ignored and used events may end with an unbalanced stack without an error.
    if (event.type != InputEvent::kIgnore && event.type != InputEvent::kUsed)
    {
        if (m_Stack.empty())
        {
            ClipError("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        if (m_Stack.size() > 1)
            ClipError("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // Removes a single entry; anything still below it stays until BeginOnGUI clears the stack.
    if (!m_Stack.empty())
        m_Stack.pop_back();
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // The inverse goes into a local first, so a refused matrix leaves both members untouched and
    // still matching each other.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix, inverse))
    {
        ClipError("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty())
        Apply(event);
}

Vector2f GUIClipState::InverseProject(Vector2f point) const { return ProjectPoint(m_InverseMatrix, point.x, point.y, 0.0f); }

Vector2f GUIClipState::Unclip(Vector2f absolute) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClip& top = m_Stack.back();
    // The matrix is undone first because the clip's position and scroll are in coordinates before
    // the matrix. With a scale of 2, a clip at 100 and a scroll of -5, the absolute 300 becomes
    // 150 + 5 - 100 = 55.
    return InverseProject(absolute) - top.scrollOffset - Vector2f(top.physicalRect.x, top.physicalRect.y);
}

void GUIClipState::UpdateEventPosition(InputEvent& event)
{
    // Needs a non-empty stack, which Apply checks before calling.
    const GUIClip& top = m_Stack.back();
    event.mousePosition = Unclip(m_AbsoluteMousePosition);
    const Vector2f inverse = InverseProject(m_AbsoluteMousePosition);
    // physicalRect is absolute, so the test takes the point with only the matrix undone, not the
    // local one.
    m_MouseInsideClip = top.physicalRect.Contains(inverse.x, inverse.y) ? -1 : 0;
    // A scroll event's delta is the scroll amount, not pointer travel.
    if (event.type != InputEvent::kScrollWheel)
        event.delta = Unclip(m_AbsoluteMousePosition) - Unclip(m_AbsoluteLastMousePosition);
}

void GUIClipState::Apply(InputEvent& event)
{
    if (m_Stack.empty())
        return;
    UpdateEventPosition(event);
    const GUIClip& top = m_Stack.back();
    // The visible part in local coordinates: a scroll of -5 and a width of 45 give 5 to 50. It has
    // to be set before ApplyDeviceState, which passes it on to the clip texture matrix.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height);
    if (event.type == InputEvent::kRepaint)
        ApplyDeviceState(top);
}

void GUIClipState::ApplyDeviceState(const GUIClip& top)
{
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    const float width = std::max(top.physicalRect.width, 0.0f);
    const float height = std::max(top.physicalRect.height, 0.0f);
    const Vector2f position(top.physicalRect.x - top.renderOffset.x, top.physicalRect.y - top.renderOffset.y);

    float targetWidth = float(GetCameraScreenWidth());
    float targetHeight = float(GetCameraScreenHeight());
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        targetWidth = float(active->GetWidth());
        targetHeight = float(active->GetHeight());
    }
    // Both sizes are divisors below.
    if (targetWidth <= 0.0f || targetHeight <= 0.0f)
        return;

    // The clip's share of the target. With an identity matrix and no render offset, the width
    // cancels against that of the projection below, and a local x lands at (x + scroll + clip
    // position) / targetWidth: 20 in an unscrolled clip at 100 on an 800 wide target is 120 / 800
    // = 0.15.
    const Vector3f scale(width / targetWidth, height / targetHeight, 1.0f);
    const Vector2f q = ProjectPoint(m_Matrix, position.x, position.y, 0.0f);
    Matrix4x4f placement;
    placement.SetScale(scale);
    placement.SetPosition(Vector3f(scale.x * q.x, scale.y * q.y, 0.0f));
    // The viewport stays the whole target, since the clipping is left to the texture.
    device.SetViewport(RectInt{0, 0, int(targetWidth), int(targetHeight)});

    const Vector2f u = ProjectPoint(m_Matrix, -top.scrollOffset.x, -top.scrollOffset.y, 0.0f);
    const Vector2f origin(scale.x * u.x, scale.y * u.y);
    const Matrix4x4f placed = placement * m_Matrix;

    // The pixel projection of the clip, y growing downwards. A point is one pixel here: the GUI
    // state sets pixels per point to 1 for every event.
    const float pixelsPerPoint = 1.0f;
    const float left = origin.x;
    const float right = origin.x + top.physicalRect.width / pixelsPerPoint;
    const float topEdge = origin.y;
    const float bottom = origin.y + top.physicalRect.height / pixelsPerPoint;
    Matrix4x4f ortho;
    BuildPixelOrthoMatrix(Rectf(left, bottom, right - left, topEdge - bottom), ortho);
    Matrix4x4f projection = ortho * placed;
    AddHalfTexelOffset(RenderTexture::GetActive() != nullptr, projection);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
    SetGUIClipTextureMatrix(m_VisibleRect);
}

Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect)
{
    // An empty side clips everything: every point maps onto the texture's transparent corner
    // (an infinite scale would turn the points on the edge into NaN).
    const bool empty = !(rect.width > 0.0f) || !(rect.height > 0.0f);
    Matrix4x4f matrix;
    matrix.Get(2, 2) = 0.0f;
    if (empty)
    {
        matrix.Get(0, 0) = 0.0f;
        matrix.Get(1, 1) = 0.0f;
        return matrix;
    }
    // The rectangle covers 14 of 16 texels, starting after the first. For x = 100 and width 200,
    // 100 maps to 0.0625 and 300 to 0.9375, the inner edges of the transparent border drawn in
    // GetGUIClipTexture.
    const float scaleX = 0.875f / rect.width;
    const float scaleY = 0.875f / rect.height;
    matrix.Get(0, 0) = scaleX;
    matrix.Get(1, 1) = scaleY;
    matrix.Get(0, 3) = 0.0625f - rect.x * scaleX;
    matrix.Get(1, 3) = 0.0625f - rect.y * scaleY;
    return matrix;
}

void SetGUIClipTextureMatrix(const Rectf& rect)
{
    if (!IsGfxDeviceCreated())
        return;
    int id = 0;
    // Without such a built-in matrix nothing is written.
    if (FindBuiltinMatrix("_GUIClipTextureMatrix", &id))
        GetGfxDevice().GetBuiltinParamValues().GetMatrix(id) = MakeGUIClipTextureMatrix(rect);
}

Texture2D* GetGUIClipTexture()
{
    if (gClipTexture != nullptr)
        return gClipTexture;
    gClipTexture = CreateFilledTexture2D(
        "OrlenGUIClip", 16, 16, kTextureFormatAlpha8,
        [](uint8_t* pixel, int x, int y, int width, int height) {
            // One transparent texel all round leaves 14 x 14 opaque ones. The width of this border
            // and the 1/16 in MakeGUIClipTextureMatrix must change together.
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            pixel[0] = border ? 0 : 255;
        },
        0, false);
    // A failure isn't remembered, so the next call tries again.
    if (gClipTexture == nullptr)
        return nullptr;
    gClipTexture->SetFilterMode(0);
    gClipTexture->SetWrapMode(1);
    Pipeform::GlobalShaderState& shaderState = Pipeform::GetGlobalShaderState();
    if (shaderState.properties != nullptr)
    {
        const TextureInfo info = gClipTexture->GetTextureInfo();
        shaderState.properties->SetTexture(FastPropertyName::Init("_GUIClipTexture"), &info);
    }
    return gClipTexture;
}

ORLEN_DEFINE_TEST_HOOK(Orlen::Material*, GUITextureClipMaterialOverride)

Orlen::Material* GetGUITextureClipMaterial()
{
    // The override is asked on each call and never stored in gClipMaterial, so removing it brings
    // the built-in material back.
    if (Orlen::Material* material = GetGUITextureClipMaterialOverride())
        return material;
    if (gClipMaterial != nullptr)
        return gClipMaterial;
    Object* found = GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-GUITextureClip.shader");
    // The cast gives null both for a missing resource and for one that isn't a shader.
    Shader* shader = dynamic_cast<Shader*>(found);
    if (shader == nullptr)
        return nullptr;
    gClipMaterial = Orlen::Material::CreateMaterial(shader, kGUIResourceHideFlags);
    // Called for its side effect: the texture is created, if it wasn't yet, before the material is
    // first handed out.
    GetGUIClipTexture();
    return gClipMaterial;
}

void ForgetGUIClipResources()
{
    // Only the pointers are cleared. Otherwise the getters would go on returning objects that have
    // been destroyed; now the next call makes new ones.
    gClipTexture = nullptr;
    gClipMaterial = nullptr;
}

