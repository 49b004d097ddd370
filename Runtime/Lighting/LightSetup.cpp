/*
 * Writes light colours, positions, cones, matrices and keywords into the device's built-in
 * parameter block and the shader keyword sets before draw calls. Vertex-lit passes go through
 * CollectVertexLights, which refreshes and fades the records, into SetupVertexLights, which moves
 * them to view space; forward passes use SetupForwardBaseLights for the base and SetupLightForPass
 * for each added light, both in world space. The writes share one parameter block, so a later call
 * replaces the slots of an earlier one. The scissor, falloff and mesh-user functions stand apart
 * and work only on their arguments.
 */
#include "Runtime/Lighting/LightSetup.h"
#include <cmath>
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
constexpr float kLightSetupPi = 3.14159265358979323846f;

void SetLightPositionAndMatrix(const Light& light, BuiltinParamBlock& params)
{
    Matrix4x4f& lightMatrix = params.GetMatrix(kShaderMatLightMatrix0);
    light.ComputeLightMatrix(light.GetWorldToLightMatrix(), lightMatrix);
}

void ClearLightKeywords(ShaderKeywordSet& keywords)
{
    // Relies on the light keywords being numbered without gaps from kSpot to kPointCookie; a
    // keyword placed between them would be cleared here too.
    for (int bit = ShaderKeyword::kSpot; bit <= ShaderKeyword::kPointCookie; ++bit)
        keywords.Disable(bit);
}
} // namespace

void SetupVertexLights(int count, const VertexLightRecord* records, ShaderKeywordSet& keywords)
{
    count = count < 0 ? 0 : (count > kMaxVertexLights ? kMaxVertexLights : count);
    BuiltinParamBlock& params = GetGfxDevice().GetBuiltinParamValues();
    // The view matrix is read from the same block that receives the results, so it has to be set
    // for the current camera before this call.
    const Matrix4x4f& view = params.GetMatrix(kShaderMatLightView);
    bool anySpot = false;
    bool anyNonDirectional = false;
    for (int i = 0; i < count; ++i)
    {
        const VertexLightRecord& record = records[i];
        const ColorRGBAf& color = record.color;
        params.GetVector(kShaderVecLightColorSlot0 + i) = Vector4f(color.r, color.g, color.b, color.a);
        const Vector3f position(record.position.x, record.position.y, record.position.z);
        // A directional record keeps the direction its light travels in position; negating it
        // gives the direction towards the light, and w 0 marks a direction where w 1 marks a
        // point.
        if (record.type == kLightDirectional)
            params.GetVector(kShaderVecLightPositionSlot0 + i) = Vector4f(-view.MultiplyVector3(position), 0.0f);
        else
        {
            params.GetVector(kShaderVecLightPositionSlot0 + i) = Vector4f(view.MultiplyPoint3(position), 1.0f);
            anyNonDirectional = true;
        }
        // A spot angle of zero or less means the light has no cone.
        if (record.spotAngle > 0.0f)
        {
            const Vector3f direction(record.spotDirection.x, record.spotDirection.y, record.spotDirection.z);
            params.GetVector(kShaderVecSpotDirectionSlot0 + i) = Vector4f(-view.MultiplyVector3(direction), 0.0f);
            const float theta = record.spotAngle * kLightSetupPi / 180.0f;
            // The cone fades between a quarter and a half of the full angle. For 60 degrees
            // cosHalf is cos 30 = 0.866 and cosQuarter is cos 15 = 0.966, so falloff is 1 /
            // 0.0999, about 10.
            const float cosHalf = std::cos(theta * 0.5f);
            const float cosQuarter = std::cos(theta * 0.25f);
            // Cones so narrow that both cosines round to one value get no falloff band.
            const float falloff = cosQuarter == cosHalf ? 1.0f : 1.0f / (cosQuarter - cosHalf);
            params.GetVector(kShaderVecLightAttenSlot0 + i) =
                Vector4f(cosHalf, falloff, record.quadraticAttenuation, record.range * record.range);
            anySpot = true;
        }
        else
        {
            // Without a cone the cosine limit is -1, the cosine of 180 degrees, which no direction
            // falls below.
            params.GetVector(kShaderVecSpotDirectionSlot0 + i) = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
            params.GetVector(kShaderVecLightAttenSlot0 + i) =
                Vector4f(-1.0f, 1.0f, record.quadraticAttenuation, record.range * record.range);
        }
    }
    // Slots past the count turn black, so lights from an earlier call do not linger; their spot
    // direction and attenuation are not rewritten.
    for (int i = count; i < kMaxVertexLights; ++i)
    {
        params.GetVector(kShaderVecLightColorSlot0 + i) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        params.GetVector(kShaderVecLightPositionSlot0 + i) = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    }
    params.GetVector(kShaderVecVertexLightParams) = Vector4f(static_cast<float>(count), 0.0f, 1.0f, 0.0f);
    ClearLightKeywords(keywords);
    // One spot is enough to choose the spot keyword for the whole set, since the slots of the
    // other lights carry cone values that suit it as well.
    if (anySpot)
        keywords.Enable(ShaderKeyword::kSpot);
    else if (anyNonDirectional)
        keywords.Enable(ShaderKeyword::kPoint);
}

void CollectVertexLights(int count, const VisibleLight* const* lights, ShaderKeywordSet& keywords)
{
    // Clamped here as well as in SetupVertexLights, because the local array holds only
    // kMaxVertexLights records.
    const int used = count < 0 ? 0 : (count > kMaxVertexLights ? kMaxVertexLights : count);
    VertexLightRecord records[kMaxVertexLights];
    for (int i = 0; i < used; ++i)
    {
        const VisibleLight& visible = *lights[i];
        Light& light = *visible.light;
        if (light.IsVertexLightDirty())
        {
            light.UpdateVertexLightData();
            light.SetVertexLightDirty(false);
        }
        records[i] = light.GetVertexLightRecord();
        // The fade goes into the local copy, so the light's own record stays at full strength for
        // the next object. Colour (1, 0.5, 0) at fade 0.5 becomes (0.5, 0.25, 0, 1).
        records[i].color = ColorRGBAf(records[i].color.r * visible.fade, records[i].color.g * visible.fade,
                                      records[i].color.b * visible.fade, 1.0f);
    }
    SetupVertexLights(used, records, keywords);
}

void SetupForwardBaseLights(const ForwardLightsBlock& block)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinParamBlock& params = device.GetBuiltinParamValues();
    ShaderKeywordSet& keywords = Pipeform::GetGlobalShaderState().keywords;
    const int vertexCount = block.vertexLightCount < kMaxForwardVertexLights ? block.vertexLightCount : kMaxForwardVertexLights;
    if (vertexCount > 0)
    {
        const VisibleLight* const* vertexLights = block.GetVertexLights();
        // The positions are stored by axis: one vector holds the x of all four lights, the next
        // the y, then the z. Unused lanes stay at the origin with attenuation 1 and a black
        // colour.
        float positionX[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float positionY[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float positionZ[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float attenuation[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int j = 0; j < kMaxForwardVertexLights; ++j)
            params.GetVector(kShaderVecLightColorSlot0 + j) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        for (int j = 0; j < vertexCount; ++j)
        {
            const Light& light = *vertexLights[j]->light;
            float weight = 1.0f;
            // The first vertex light takes the share that the last pixel light gives up: a pixel
            // fade of 0.7 leaves 0.3 here. This test comes first, so a single vertex light with
            // such a fade ignores lastVertexLightFade.
            if (j == 0 && block.lastPixelLightFade != 1.0f)
                weight = 1.0f - block.lastPixelLightFade;
            else if (j == block.vertexLightCount - 1)
                weight = block.lastVertexLightFade;
            const ColorRGBAf& color = light.GetFinalColor();
            params.GetVector(kShaderVecLightColorSlot0 + j) =
                Vector4f(color.r * weight, color.g * weight, color.b * weight, color.a * weight);
            const Vector3f& position = light.GetWorldPosition();
            positionX[j] = position.x;
            positionY[j] = position.y;
            positionZ[j] = position.z;
            attenuation[j] = 25.0f / (light.GetRange() * light.GetRange());
        }
        params.GetVector(kShaderVec4LightPosX0) = Vector4f(positionX);
        params.GetVector(kShaderVec4LightPosY0) = Vector4f(positionY);
        params.GetVector(kShaderVec4LightPosZ0) = Vector4f(positionZ);
        params.GetVector(kShaderVec4LightAtten0) = Vector4f(attenuation);
        keywords.Enable(ShaderKeyword::kVertexLightOn);
    }
    else
        keywords.Disable(ShaderKeyword::kVertexLightOn);

    // Without a main light only its colour is cleared; position, matrix, light keyword and texture
    // keep their earlier values.
    if (block.mainLight == nullptr)
    {
        params.GetVector(kShaderVecLightColor0) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const Light& main = *block.mainLight->light;
    params.GetVector(kShaderVecWorldSpaceLightPos0) = Vector4f(main.GetDirectionTowardsLight(), 0.0f);
    SetLightPositionAndMatrix(main, params);
    main.SetLightKeyword();
    main.SetColorAndLightTexture(1.0f);
}

void SetupLightForPass(const Light& light, float multiplier)
{
    BuiltinParamBlock& params = GetGfxDevice().GetBuiltinParamValues();
    // The shader gets a direction with w 0 for directional lights and a world position with w 1
    // for the others.
    if (light.GetType() == kLightDirectional)
        params.GetVector(kShaderVecWorldSpaceLightPos0) = Vector4f(light.GetDirectionTowardsLight(), 0.0f);
    else
        params.GetVector(kShaderVecWorldSpaceLightPos0) = Vector4f(light.GetWorldPosition(), 1.0f);
    SetLightPositionAndMatrix(light, params);
    light.SetLightKeyword();
    light.SetColorAndLightTexture(multiplier);
}

// The rectangle scales with the viewport's size. Rect (0.25, 0.5, 0.5, 0.25) in viewport (100, 50,
// 800, 600) gives 400 by 150 pixels at (200, 300), or at (300, 350) once the origin is added.
void SetScissorToLightRect(const float rect[4], const float viewport[4], uint32_t flags, GfxDevice& device)
{
    Rectf pixels;
    pixels.x = rect[0] * viewport[2];
    pixels.y = rect[1] * viewport[3];
    pixels.width = rect[2] * viewport[2];
    pixels.height = rect[3] * viewport[3];
    if ((flags & 1) == 0)
    {
        pixels.x += viewport[0];
        pixels.y += viewport[1];
    }
    device.SetScissorRect(RectfToRectIntRounded(pixels));
}

// Puts back the scissor state the caller saved before narrowing it; rect is not read when enabled
// is false.
void RestoreScissor(bool enabled, const RectInt& rect, GfxDevice& device)
{
    if (enabled)
        device.SetScissorRect(rect);
    else
        device.DisableScissor();
}

float ComputeQuadraticAttenuation(float range)
{
    return 25.0f / (range * range);
}

float ComputeAttenuationFalloff(float x)
{
    const float a = 1.0f / (25.0f * x + 1.0f);
    if (x < 0.64f)
        return a;
    if (x > 1.0f)
        return 0.0f;
    // From 0.64 to 1 the curve is multiplied by a ramp from 1 down to 0, so the light ends at its
    // range without a visible edge. At 0.82 the ramp is 0.5 and a is 1/21.5, giving about 0.023.
    return a * ((x - 0.64000005f) / -0.35999995f + 1.0f);
}

void NotifyIntermediateRendererUsers(MeshIntermediateNode& users, int kind)
{
    if (kind != kIntermediateRendererReleaseResources && kind != kIntermediateRendererMeshChanged)
        return;
    MeshIntermediateNode* node = users.next;
    // The list is a ring closed by the head, which is not a user itself; a null link also ends the
    // walk.
    while (node != nullptr && node != &users)
    {
        // A release may unlink the node it is told through.
        MeshIntermediateNode* next = node->next;
        if (kind == kIntermediateRendererReleaseResources)
            node->user->ReleaseResources();
        else
            node->user->MeshBoundsChanged();
        node = next;
    }
}
