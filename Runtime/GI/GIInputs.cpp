/*
 * Translates scene lighting into the GI solver's input: lights become input-light records, and the
 * ambient setting becomes six cube faces of linear float colour. CaptureEnvironment picks the
 * source from the render settings; skybox and trilight both pass through an alpha-first image into
 * ConvertEnvironmentFace, while the flat colour is written straight to the buffer. Faces lie one
 * after another in that buffer, N × N texels of four floats each, and a writer finds its place
 * from the face index alone.
 */
#include "Runtime/GI/GIInputs.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Camera/Core/CameraStandaloneRender.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSpotFalloffTangentScale = 0.71875;
constexpr int kRenderTextureFormatARGBFloat = 2;
constexpr int kRenderTextureFormatARGB32 = 0;

// The view rotation rows of each cube face, in face order: x row, y row, z row.
constexpr float kFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};
// The pass of a six-pass skybox each face shows.
constexpr int kSkyboxPassOfFace[6] = {2, 3, 4, 5, 0, 1};

// Faces are packed without gaps: with n = 4, face 2 begins at float 2 × 16 × 4 = 128.
void FillFace(float* buffer, int32_t n, int face, const float colour[4])
{
    float* texel = buffer + size_t(face) * size_t(n) * size_t(n) * 4;
    for (int32_t i = 0; i < n * n; ++i, texel += 4)
        std::memcpy(texel, colour, sizeof(float) * 4);
}

// Six faces of the skybox material from the origin, read back and converted.
bool RenderSkyboxFaces(Orlen::Material& skybox, int32_t n, float intensity, float* buffer)
{
    if (!RenderTexturesSupported() || !IsGfxDeviceCreated())
        return false;
    GfxDevice& device = GetGfxDevice();
    // Only a frame begun here is ended here; when the caller is already inside one, it stays open
    // on every path.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            return false;
        }
    }
    TempTexturePool* pool = GetTempTexturePool();
    const bool floats = gGraphicsCaps.supportsRenderTextureFormat[kRenderTextureFormatARGBFloat];
    RenderTexture* target = pool != nullptr ? pool->GetTemporary(n, n, 0, floats ? kRenderTextureFormatARGBFloat : kRenderTextureFormatARGB32, 0, 0, 1)
                                            : nullptr;
    if (target == nullptr)
    {
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    SavedRenderState saved;
    saved.Save();
    const int format = floats ? kImageTextureARGBFloat : kImageTextureARGB32;
    const int32_t texelBytes = floats ? 16 : 4;
    // One image serves all six faces, so each face has to be converted before the next is read
    // back.
    std::vector<uint8_t> pixels(size_t(n) * size_t(n) * size_t(texelBytes));
    ImageReference image(n, n, n * texelBytes, format, pixels.data());
    RenderTexture::SetActive(target);
    device.SetRevertBackfacing(true);
    Matrix4x4f projection;
    // Ninety degrees at aspect 1 makes the six views meet at their edges and together cover the
    // whole sphere.
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device.SetProjectionMatrix(projection);

    // Points towards the sun, hence the negated light direction; without a sun it stays at (0, 0,
    // -1). The w of 0 below marks a direction instead of a position.
    Vector3f sunDirection(0.0f, 0.0f, -1.0f);
    if (const RenderSettings* settings = GetRenderSettings())
        if (const Light* sun = settings->GetSun())
            sunDirection = -sun->GetForwardDirection();
    BuiltinParamBlock& block = device.GetBuiltinParamValues();
    static const int lightPosition = GetBuiltinVectorID("_WorldSpaceLightPos0");
    static const int lightColour = GetBuiltinVectorID("_LightColor0");
    if (lightPosition >= 0)
        block.GetVector(lightPosition) = Vector4f(sunDirection.x, sunDirection.y, sunDirection.z, 0.0f);
    if (lightColour >= 0)
        block.GetVector(lightColour) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);

    for (int face = 0; face < 6; ++face)
    {
        // The view looks down its negative z axis, so the z row is the opposite of the viewing
        // direction: face 2 has (0, -1, 0) and looks up, face 3 has (0, 1, 0) and looks down,
        // which agrees with the trilight's sky at 2 and ground at 3.
        const float (&rows)[3][3] = kFaceRows[face];
        Matrix4x4f view;
        view.SetBasisTransposed(Vector3f(rows[0][0], rows[0][1], rows[0][2]), Vector3f(rows[1][0], rows[1][1], rows[1][2]),
                                Vector3f(rows[2][0], rows[2][1], rows[2][2]));
        device.SetViewMatrix(view);
        device.SetWorldMatrix(Matrix4x4f());
        device.Clear(7, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
        // A skybox with six passes has one pass per face; with any other pass count the sphere is
        // drawn again for each view.
        if (skybox.GetPassCount() == 6)
            DrawSkyboxFace(&skybox, kSkyboxPassOfFace[face]);
        else
            DrawSkyboxSphere(&skybox);
        device.ReadbackImage(image, 0, 0, n, n, 0, 0);
        ConvertEnvironmentFace(buffer, intensity, image, face);
    }
    device.SetRevertBackfacing(false);
    saved.Restore(Pipeform::GetGlobalShaderState());
    pool->ReleaseTemporary(target);
    if (beganFrame)
        device.EndFrame();
    return true;
}
} // namespace

int32_t GetKitLightType(int32_t lightType)
{
    switch (lightType)
    {
    case kLightSpot: return Enlighten::kInputLightSpot;
    case kLightDirectional: return Enlighten::kInputLightDirectional;
    case kLightPoint: return Enlighten::kInputLightPoint;
    default: return -1;
    }
}

bool ConvertLightToInputLight(const Light& light, Enlighten::InputLight& out, const float* falloffTable)
{
    // The type is written before either rejection, so a caller has to go by the return value and
    // not by the record.
    out.type = GetKitLightType(light.GetType());
    if (out.type < 0)
        return false;
    const float bounce = light.GetBounceIntensity();
    if (bounce == 0.0f)
        return false;
    const Vector3f position = light.GetWorldPosition();
    out.position[0] = position.x;
    out.position[1] = position.y;
    out.position[2] = position.z;
    out.position[3] = 1.0f;
    const Vector3f forward = out.type == Enlighten::kInputLightPoint ? Vector3f(0.0f, 0.0f, 0.0f) : light.GetForwardDirection();
    out.direction[0] = forward.x;
    out.direction[1] = forward.y;
    out.direction[2] = forward.z;
    out.direction[3] = 0.0f;
    const ColorRGBAf& colour = light.GetColor();
    // Intensity and bounce multiply the gamma colour before it is converted, so doubling the scale
    // more than doubles the linear colour. Alpha is scaled but not converted.
    const float scale = light.GetIntensity() * bounce;
    out.colour[0] = GammaToLinearComponent(colour.r * scale);
    out.colour[1] = GammaToLinearComponent(colour.g * scale);
    out.colour[2] = GammaToLinearComponent(colour.b * scale);
    out.colour[3] = colour.a * scale;
    out.reserved = 0;
    out.range = light.GetRange();
    const bool spot = light.GetType() == kLightSpot;
    out.spotAngle = spot ? float(double(light.GetSpotAngle()) / 360.0 * kTwoPi) : 0.0f;
    // The tangent of the half angle is scaled, not the angle itself: 90 degrees has tan 45° = 1,
    // so the falloff's half angle is atan 0.71875, about 35.7°, and the full angle about 71.4°,
    // stored as 1.25 radians.
    out.spotFalloffAngle =
        spot ? float(2.0 * std::atan(std::tan(double(light.GetSpotAngle()) * 0.5 / 360.0 * kTwoPi) * kSpotFalloffTangentScale)) : 0.0f;
    // Kept as a pointer, so the table has to live as long as the record is used.
    out.falloffTable = falloffTable;
    return true;
}

void ConvertEnvironmentFace(float* buffer, float intensity, const ImageReference& image, int face)
{
    const int format = image.GetFormat();
    if (buffer == nullptr || !image.IsValid() || (format != kImageTextureARGB32 && format != kImageTextureARGBFloat))
        return;
    // The intensity goes through the same curve as the colours, because it is applied after they
    // are linear; 1 stays 1.
    const float k = GammaToLinearComponent(intensity);
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    const int32_t n = image.GetWidth();
    float* out = buffer + size_t(face) * size_t(n) * size_t(n) * 4;
    for (int32_t row = 0; row < image.GetHeight() && row < n; ++row)
    {
        const uint8_t* line = image.GetImageData() + size_t(row) * size_t(image.GetRowBytes());
        for (int32_t column = 0; column < n; ++column, out += 4)
        {
            float channels[3];
            // Both branches skip the leading alpha. Float texels are taken as linear when the
            // active colour space is linear and as gamma otherwise; byte texels are taken as gamma
            // in either case.
            if (format == kImageTextureARGBFloat)
            {
                float argb[4];
                std::memcpy(argb, line + size_t(column) * 16, sizeof(argb));
                for (int c = 0; c < 3; ++c)
                    channels[c] = linear ? argb[c + 1] : GammaToLinearComponent(argb[c + 1]);
            }
            else
                for (int c = 0; c < 3; ++c)
                    channels[c] = GammaToLinearComponent(float(line[size_t(column) * 4 + size_t(c) + 1]) / 255.0f);
            for (int c = 0; c < 3; ++c)
                out[c] = k * channels[c];
            out[3] = 1.0f;
        }
    }
}

bool CaptureEnvironment(int32_t resolution, float* buffer)
{
    if (buffer == nullptr || resolution <= 0)
        return false;
    const RenderSettings* settings = GetRenderSettings();
    if (settings == nullptr)
        return false;
    const float intensity = settings->m_AmbientIntensity;
    // Skybox mode without a resolvable material falls through to the flat sky colour at the end. A
    // failed render does not: its false goes straight to the caller.
    if (settings->m_AmbientMode == kAmbientModeSkybox)
        if (Orlen::Material* skybox = settings->m_SkyboxMaterial.Resolve())
            return RenderSkyboxFaces(*skybox, resolution, intensity, buffer);

    if (settings->m_AmbientMode == kAmbientModeTrilight)
    {
        const ColorRGBAf sky = settings->m_AmbientSkyColor * intensity;
        const ColorRGBAf equator = settings->m_AmbientEquatorColor * intensity;
        const ColorRGBAf ground = settings->m_AmbientGroundColor * intensity;
        const ColorRGBAf* faces[6] = {&equator, &equator, &sky, &ground, &equator, &equator};
        std::vector<ColorRGBA32> pixels(size_t(resolution) * size_t(resolution));
        for (int face = 0; face < 6; ++face)
        {
            const ColorRGBA32 rgba = ToColorRGBA32(*faces[face]);
            // The image's texels are alpha, red, green, blue.
            std::fill(pixels.begin(), pixels.end(), ColorRGBA32(rgba.a, rgba.r, rgba.g, rgba.b));
            ImageReference image(resolution, resolution, resolution * 4, kImageTextureARGB32, pixels.data());
            // The intensity is already multiplied into the three colours above, so 1 is passed to
            // keep it from counting twice.
            ConvertEnvironmentFace(buffer, 1.0f, image, face);
        }
        return true;
    }

    const ColorRGBAf flat = settings->m_AmbientSkyColor * intensity;
    // No byte image lies in between here, so the flat colour keeps its float precision, and alpha
    // is the scaled colour's own instead of 1.
    const float colour[4] = {GammaToLinearComponent(flat.r), GammaToLinearComponent(flat.g), GammaToLinearComponent(flat.b), flat.a};
    for (int face = 0; face < 6; ++face)
        FillFace(buffer, resolution, face, colour);
    return true;
}
